// The scope engine as a host runs it: the product's DSP object behind the
// bypass manager, stereo at 44100 Hz, blocks of 32, 64 and 512 frames, in
// Stereo and in Mid-Side mode, with the outputs updated and published at the
// default refresh rate. Beside it a floor: one plain loop doing only the
// per-sample work the engine must do (delay line, display table write,
// histogram add) for two channels, the left and right signals or, in
// Mid-Side mode, the mid and side signals made from them. Both report the
// time per stereo frame ("time/frame"); at the end a table gives the
// engine's nanoseconds per frame (real time), the floor's at the same block
// size and mode, and their ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dsp/streams/AudioStreams.h"
#include "dsp/streams/EmptyStreams.h"
#include "dsp/filters/FilterBypassManager.h"
#include "dsp/filters/FilterProperties.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/StereoSignal.h"
#include "bench/support/ProductDSP.h"
#include "dsp/scope/ScopePluginDescription.h"

namespace {

using namespace Pollux::Audio::DSP;

using Bench::kSignalLength;
const double kRate = Bench::kSignalRate;

void BM_Engine(benchmark::State& state) {
  const int block = int(state.range(0));
  const bool midSide = state.range(1) != 0;

  Bench::CProductDSP product(kRate, block);
  IFilter* dsp = product.dsp.get();
  CFilterBypassManager& bypass = product.bypass;

  CFilterProperties values;
  CopyFilterProperties(values, *dsp);
  values.GetParamsValues().SetValue(0, midSide ? 1.0 : 0.0);  // "Stereo Mode"
  dsp->UpdateInputs(values);

  const Bench::CStereoSignal& signal = Bench::StereoSignal();
  float* channels[2] = {nullptr, nullptr};
  CAudioStreams inputs(channels, 2);
  CEmptyStreams outputs(0, 0);
  CProcessBlock processBlock;
  processBlock.inputs = &inputs;
  processBlock.outputs = &outputs;
  processBlock.sampleCount = block;

  int position = 0;
  for (auto _ : state) {
    channels[0] = const_cast<float*>(signal.left.data()) + position;
    channels[1] = const_cast<float*>(signal.right.data()) + position;
    inputs.SetStreamChannels(channels, block);
    bypass.Process(processBlock);
    product.PublishWhenDue();
    position += block;
    if (position + block > kSignalLength) position = 0;
  }
  benchmark::DoNotOptimize(dsp->GetOutputCurvesValues().GetValue(0).Evaluate(0.0));
  Bench::ReportPerFrame(state, block);
}

// The per-sample work alone, for one channel: a power-of-two delay ring, a
// one-second display ring with its guard cells, and a moving histogram of
// 151 bins over [-1, 1].
struct CFloorChannel {
  CFloorChannel() : ring(16384, 0.0f), display(kSignalLength + 3, 0.0f), history(65536, -1), bins(151, 0.0f) {}

  void Run(const float* samples, int n) {
    const int ringMask = 16383, historyMask = 65535, count = kSignalLength, window = kSignalLength;
    for (int i = 0; i < n; ++i) {
      ringIndex = (ringIndex + 1) & ringMask;
      ring[std::size_t(ringIndex)] = samples[i];
      const float y = ring[std::size_t((ringIndex - delay) & ringMask)];

      display[std::size_t(current) + 1] = y;
      if (current == count - 1 && current != 0) display[std::size_t(count) + 1] = display[std::size_t(count) + 2] = y;
      if (++current >= count) current -= count;

      const float v = std::isnan(y) ? -1.0f : y > 1.0f ? 1.0f : y < -1.0f ? -1.0f : y;
      const int bin = int((v + 1.0f) * 75.0f + 0.5f);
      bins[std::size_t(bin)] += 1.0f;
      const int leaving = history[std::size_t((historyIndex - window) & historyMask)];
      if (leaving >= 0) bins[std::size_t(leaving)] -= 1.0f;
      historyIndex = (historyIndex + 1) & historyMask;
      history[std::size_t(historyIndex)] = bin;
    }
  }

  std::vector<float> ring;
  std::vector<float> display;
  std::vector<int> history;
  std::vector<float> bins;
  int ringIndex = 0;
  int delay = 0;
  int current = 0;
  int historyIndex = 0;
};

void BM_Floor(benchmark::State& state) {
  const int block = int(state.range(0));
  const bool midSide = state.range(1) != 0;
  const Bench::CStereoSignal& signal = Bench::StereoSignal();
  CFloorChannel left, right;
  std::vector<float> mid(std::size_t(block), 0.0f), side(std::size_t(block), 0.0f);
  int position = 0;
  for (auto _ : state) {
    const float* l = signal.left.data() + position;
    const float* r = signal.right.data() + position;
    if (midSide) {
      // The same two channels' work on the signals Mid-Side mode shows.
      for (int i = 0; i < block; ++i) {
        mid[std::size_t(i)] = (l[i] + r[i]) * 0.5f;
        side[std::size_t(i)] = (r[i] - l[i]) * 0.5f;
      }
      l = mid.data();
      r = side.data();
    }
    left.Run(l, block);
    right.Run(r, block);
    position += block;
    if (position + block > kSignalLength) position = 0;
  }
  benchmark::DoNotOptimize(left.bins.data());
  benchmark::DoNotOptimize(right.bins.data());
  Bench::ReportPerFrame(state, block);
}

BENCHMARK(BM_Engine)->ArgsProduct({{32, 64, 512}, {0, 1}})->ArgNames({"block", "midside"});
BENCHMARK(BM_Floor)->ArgsProduct({{32, 64, 512}, {0, 1}})->ArgNames({"block", "midside"});

}  // namespace

// The console output, then the engine's cost per frame as a ratio to the
// floor's at the same block size and mode.
int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_Engine", "BM_Floor"}}, "frame");
}
