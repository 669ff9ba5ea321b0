// A filter chain of two members against the same two filters run directly
// on the same blocks. Each member is a stereo one-pole low-pass in double
// whose coefficient is ramped every block, so every block carries
// variations: the host side prepares them (the chain's set with both
// coefficients, or each filter's own set for the floor) and flips them
// after the block. Stereo at 44100 Hz, blocks of 32, 64 and 512 frames. Both
// report the time per stereo frame ("time/frame"); at the end a table gives
// the chain's nanoseconds per frame (real time), the floor's at the same
// block size, and their ratio: what the chain adds.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/RatioReporter.h"
#include "bench/support/StereoBlocks.h"
#include "core/containers/DynamicCollection.h"
#include "dsp/composite/FilterChain.h"
#include "dsp/descriptions/ProcessInfo.h"
#include "dsp/filters/BaseCoreDSPFilter.h"
#include "dsp/filters/FilterPropertiesVariations.h"
#include "dsp/streams/AudioStreams.h"

namespace {

using namespace Pollux::Audio::DSP;
using Pollux::Containers::IConstValueVector;
using Pollux::Containers::IConstVector;
using Pollux::Containers::IVector;

const double kRate = Bench::kSignalRate;

// A stereo one-pole low-pass, y += a * (x - y) per sample in double, whose
// coefficient "Smoothing" follows a block's ramp.
class COnePole : public CBaseCoreDSPFilter {
 public:
  COnePole() : m_info(2, 2, nullptr, nullptr) {
    TInfoCollection<Pollux::DataModel::Objects::CParamInfo, Pollux::DataModel::Objects::IConstParamInfo> params(1);
    params.GetItem(0) = Pollux::DataModel::Objects::CParamInfo(2, 0.0, 1.0, 0.1, "Smoothing", "", "", nullptr, nullptr);
    AddInputParamsInfo(params);
  }
  IFilter* Clone() const override { return new COnePole(*this); }
  const IConstFilterProductInfo& GetProductInfo() const override {
    static const CFilterProductInfo s_info("Bench", "One-pole", "1.0", "", "", 7, "");
    return s_info;
  }
  const IProcessInfo* GetProcessInfo() const override { return &m_info; }

  double GetState() const { return m_y[0] + m_y[1]; }

 protected:
  void OnInputParamsChanged(const IConstValueVector<double>& values) override { m_a = values.GetValue(0); }
  void OnProcess(const IConstVector<IAudioStream>& inputs, IVector<IAudioStream>& outputs, int n,
                 const IConstFilterPropertiesVariations* variations) override {
    double a = m_a;
    double step = 0.0;
    if (variations != nullptr) {
      a = variations->GetStartProperties().GetParamsValues().GetValue(0);
      const IConstFilterPropertiesVariations::IChangeList& ramps = variations->GetChanges(kParamsGroup);
      if (ramps.GetCount() > 0) step = ramps.GetAt(0)->GetValue(0);
    }
    for (int c = 0; c < 2; ++c) {
      const IAudioStream& in = *inputs.GetAt(c);
      IAudioStream& out = *outputs.GetAt(c);
      const float* x = in.GetData();
      float* target = out.GetData();
      double y = m_y[c];
      double coefficient = a;
      for (int i = 0; i < n; ++i) {
        coefficient += step;
        y += coefficient * (double(x[i]) - y);
        target[i] = float(y);
      }
      m_y[c] = y;
    }
    m_a = a + step * n;
  }

 private:
  CProcessInfo m_info;
  double m_a = 0.1;
  double m_y[2] = {0.0, 0.0};
};

void Initialize(IFilter& filter, int block) {
  CFilterSetup setup;
  setup.maxBlockSize = block;
  filter.Initialize(kRate, setup);
}

// A host's variations for a filter: start and end at the defaults, room for
// a ramp.
void PrepareHostVariations(CFilterPropertiesVariations& variations, const IFilter& filter) {
  variations.SizeForFilter(filter, 1);
  CFilterProperties defaults;
  CopyFilterProperties(defaults, filter);
  defaults.ClearChanges();
  variations.GetStart().CopyFrom(defaults);
  variations.GetEnd().CopyFrom(defaults);
}

// The host's change of one parameter for the coming block.
void Change(CFilterPropertiesVariations& variations, int index, double value) {
  variations.GetEnd().GetParamsValues().SetValue(index, value);
  variations.GetEnd().GetChanges(kParamsGroup).GetAt(index)->SetDirty();
}

// The coefficient of the block after block number count: a slow triangle.
double Coefficient(int count, int member) { return 0.05 + 0.001 * ((count + 37 * member) % 100); }

void BM_Chain(benchmark::State& state) {
  const int block = int(state.range(0));
  COnePole first, second;
  CFilterChain chain(2);
  chain.AddFilter(&first, false);
  chain.MapAllInputParams();
  chain.AddFilter(&second, false);
  chain.MapAllInputParams("B ");
  Initialize(chain, block);
  CFilterPropertiesVariations variations;
  PrepareHostVariations(variations, chain);
  Bench::CStereoBlocks buffers(block);

  int count = 0;
  for (auto _ : state) {
    buffers.Advance(block);
    Change(variations, 0, Coefficient(count, 0));
    Change(variations, 1, Coefficient(count, 1));
    variations.PrepareRamps(block);
    chain.Process(buffers.Block(block, &variations));
    variations.Flip();
    ++count;
  }
  benchmark::DoNotOptimize(first.GetState() + second.GetState());
  Bench::ReportPerFrame(state, block);
}

void BM_Floor(benchmark::State& state) {
  const int block = int(state.range(0));
  COnePole first, second;
  Initialize(first, block);
  Initialize(second, block);
  CFilterPropertiesVariations firstVariations, secondVariations;
  PrepareHostVariations(firstVariations, first);
  PrepareHostVariations(secondVariations, second);
  Bench::CStereoBlocks buffers(block);

  int count = 0;
  for (auto _ : state) {
    buffers.Advance(block);
    Change(firstVariations, 0, Coefficient(count, 0));
    Change(secondVariations, 0, Coefficient(count, 1));
    firstVariations.PrepareRamps(block);
    secondVariations.PrepareRamps(block);
    first.Process(buffers.Block(block, &firstVariations));
    CProcessBlock inPlace = buffers.Block(block, &secondVariations);
    inPlace.inputs = &buffers.outputs;
    second.Process(inPlace);
    firstVariations.Flip();
    secondVariations.Flip();
    ++count;
  }
  benchmark::DoNotOptimize(first.GetState() + second.GetState());
  Bench::ReportPerFrame(state, block);
}

BENCHMARK(BM_Chain)->Arg(32)->Arg(64)->Arg(512)->ArgName("block");
BENCHMARK(BM_Floor)->Arg(32)->Arg(64)->Arg(512)->ArgName("block");

}  // namespace

// The console output, then the chain's cost per frame as a ratio to the
// floor's at the same block size.
int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv, {{"BM_Chain", "BM_Floor"}}, "frame"); }
