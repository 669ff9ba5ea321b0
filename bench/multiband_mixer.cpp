// The seven-band stereo mixer (multiband core, global mixer channel and
// two-channel spectrum analyzer in one chain) against its multiband core
// alone, both at their defaults with all seven bands on: what the global
// channel, the analyzer and the chain add to the band split. Stereo at
// 44.1 kHz in blocks of 512 frames; as a host does, both update and sync
// their outputs every 1,024 frames. Each run reports the time per stereo
// frame and the real-time factor ("rt factor", shown as a rate: seconds of
// audio per second of processing); at the end a table gives the mixer's
// nanoseconds per frame as a ratio to the core's.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"
#include "bench/support/StereoBlocks.h"
#include "dsp/filters/FilterProperties.h"
#include "dsp/multiband/StereoMBMixer.h"

namespace {

using namespace Pollux::Audio::DSP;
using PluginsFilters::CStereoMBMixer;

const double kRate = Bench::kSignalRate;
const int kBands = 7;
const int kSyncFrames = 1024;

// Initialised with its defaults, then all seven bands on.
void Prepare(IFilter& filter, int block) {
  CFilterSetup setup;
  setup.maxBlockSize = block;
  filter.Initialize(kRate, setup);
  CFilterProperties values;
  CopyFilterProperties(values, filter);
  values.GetParamsValues().SetValue(0, kBands);
  filter.UpdateInputs(values);
}

void Run(benchmark::State& state, IFilter& filter) {
  const int block = int(state.range(0));
  Prepare(filter, block);
  Bench::CStereoBlocks buffers(block);
  int frames = 0;
  for (auto _ : state) {
    buffers.Advance(block);
    filter.Process(buffers.Block(block, nullptr));
    frames += block;
    if (frames >= kSyncFrames) {
      frames = 0;
      filter.UpdateOutputs();
      filter.SyncOutputs();
    }
  }
  benchmark::DoNotOptimize(buffers.left[0] + buffers.right[std::size_t(block) - 1]);
  Bench::ReportPerFrame(state, block);
  state.counters["rt factor"] =
      benchmark::Counter(double(state.iterations()) * block / kRate, benchmark::Counter::kIsRate);
}

void BM_Mixer(benchmark::State& state) {
  CStereoMBMixer mixer;
  Run(state, mixer);
}

void BM_Core(benchmark::State& state) {
  CStereoMBMixer::CCore core(CStereoMBMixer::CoreSetup());
  Run(state, core);
}

BENCHMARK(BM_Mixer)->Arg(512)->ArgName("block");
BENCHMARK(BM_Core)->Arg(512)->ArgName("block");

}  // namespace

// The console output, then the mixer's cost per frame as a ratio to the
// core's.
int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv, {{"BM_Mixer", "BM_Core"}}, "frame"); }
