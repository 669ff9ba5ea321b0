// The multiband split of stereo mixer channels (7 bands, slope 4, the
// default crossovers, every band at unity) against the work it cannot do
// without: the same six crossover sections and five all-passes per channel,
// each run over the whole block with the library's block operations (the
// crossover's block Split, the all-pass cascade's block Process, their state
// in locals across the block), without band channels, switches or faders.
// Stereo at 44.1 kHz in blocks of 512 frames. A second run ramps every
// crossover frequency in every block (the host's variations prepared and
// flipped per block); it is shown against the same floor, without a goal. At
// the end a table gives the nanoseconds per stereo frame of both sides and
// their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "bench/support/StereoBlocks.h"
#include "dsp/filters/FilterPropertiesVariations.h"
#include "dsp/multiband/StereoMixerMultiband.h"
#include "dsp/streams/AudioStreams.h"

namespace {

using namespace Pollux::Audio::DSP;
using PluginsFilters::CStereoMixerChannel;

const double kRate = Bench::kSignalRate;
const int kBands = 7;
const int kOrder = 4;
// The default crossovers of seven bands.
const double kCrossovers[kBands - 1] = {80, 400, 2000, 3900, 7800, 16000};
// "Freq" of crossover k with the channel's four parameters.
int FreqIndex(int k) { return k * 9 + 8; }

class CMultiband : public TMultibandFromFilterBase<CStereoMixerChannel> {
 public:
  CMultiband() : TMultibandFromFilterBase<CStereoMixerChannel>(Setup()) {}
  IFilter* Clone() const override { return new CMultiband(*this); }

 private:
  static CMultibandSetup Setup() {
    CMultibandSetup setup;
    setup.maxSlope = 16;
    setup.defaultSlope = kOrder;
    setup.bandCount = kBands;
    return setup;
  }
};

// The multiband, initialised with its defaults and all seven bands on.
void Prepare(CMultiband& multiband, CFilterPropertiesVariations& variations, int block) {
  CFilterSetup setup;
  setup.maxBlockSize = block;
  multiband.Initialize(kRate, setup);
  CFilterProperties values;
  CopyFilterProperties(values, multiband);
  values.GetParamsValues().SetValue(0, kBands);
  multiband.UpdateInputs(values);
  values.ClearChanges();
  variations.SizeForFilter(multiband, 1);
  variations.GetStart().CopyFrom(values);
  variations.GetEnd().CopyFrom(values);
}

void Run(benchmark::State& state, bool ramps) {
  const int block = int(state.range(0));
  CMultiband multiband;
  CFilterPropertiesVariations variations;
  Prepare(multiband, variations, block);
  Bench::CStereoBlocks buffers(block);

  int count = 0;
  for (auto _ : state) {
    buffers.Advance(block);
    if (ramps) {
      // Each crossover moves within a third of an octave around its default.
      const double factor = 1.0 + 0.26 * double((count % 16) < 8 ? count % 8 : 8 - count % 8) / 8.0;
      for (int k = 0; k < kBands - 1; ++k) {
        variations.GetEnd().GetParamsValues().SetValue(FreqIndex(k), kCrossovers[k] * factor * 0.9);
        variations.GetEnd().GetChanges(kParamsGroup).GetAt(FreqIndex(k))->SetDirty();
      }
      variations.PrepareRamps(block);
    }
    multiband.Process(buffers.Block(block, ramps ? &variations : nullptr));
    if (ramps) variations.Flip();
    ++count;
  }
  benchmark::DoNotOptimize(buffers.left[0] + buffers.right[std::size_t(block) - 1]);
  Bench::ReportPerFrame(state, block);
}

void BM_Multiband(benchmark::State& state) { Run(state, false); }
void BM_MultibandFreqRamp(benchmark::State& state) { Run(state, true); }

// Six sections and five all-passes per channel, designed as the multiband
// designs them, each run over the block: the sections split what is left
// above the crossovers before them into a band and the rest, the all-passes
// align the sum of the bands below theirs before the next band is added.
void BM_Floor(benchmark::State& state) {
  const int block = int(state.range(0));
  typedef Algorithm::TButterworthCrossoverBank<float> CBank;
  std::vector<CBank> banks(2, CBank(16, kBands));
  for (CBank& bank : banks) {
    for (int k = 0; k < kBands - 1; ++k) {
      Algorithm::TButterworthCrossover<float>& section = bank.GetSection(k);
      section.GetLowPass().SetOrder(kOrder);
      section.GetLowPassCopy().SetOrder(kOrder);
      section.GetAllPass().SetOrder(kOrder);
      section.Design(2.0 * M_PI * kCrossovers[k] / kRate);
      if (k > 0) {
        bank.GetAllPass(k - 1).SetOrder(kOrder);
        bank.GetAllPass(k - 1).CopyCoefficients(section.GetAllPass());
      }
    }
  }
  Bench::CStereoBlocks buffers(block);
  std::vector<std::vector<float>> bands(kBands, std::vector<float>(std::size_t(block)));
  for (auto _ : state) {
    buffers.Advance(block);
    for (int c = 0; c < 2; ++c) {
      CBank& bank = banks[std::size_t(c)];
      // The rest above each crossover goes into the last band's buffer.
      float* rest = bands[kBands - 1].data();
      const float* in = buffers.in[c];
      for (int k = 0; k < kBands - 1; ++k) {
        bank.GetSection(k).Split(in, bands[std::size_t(k)].data(), rest, block);
        in = rest;
      }
      float* sum = buffers.out[c];
      std::copy(bands[0].begin(), bands[0].end(), sum);
      for (int k = 1; k < kBands - 1; ++k) {
        bank.GetAllPass(k - 1).Process(sum, sum, block);
        const float* band = bands[std::size_t(k)].data();
        for (int i = 0; i < block; ++i) sum[i] += band[i];
      }
      for (int i = 0; i < block; ++i) sum[i] += rest[i];
    }
  }
  benchmark::DoNotOptimize(buffers.left[0] + buffers.right[std::size_t(block) - 1]);
  Bench::ReportPerFrame(state, block);
}

BENCHMARK(BM_Multiband)->Arg(512)->ArgName("block");
BENCHMARK(BM_MultibandFreqRamp)->Arg(512)->ArgName("block");
BENCHMARK(BM_Floor)->Arg(512)->ArgName("block");

}  // namespace

// The console output, then each multiband run's cost per frame as a ratio to
// the floor's.
int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_Multiband", "BM_Floor"}, {"BM_MultibandFreqRamp", "BM_Floor"}},
                              "frame");
}
