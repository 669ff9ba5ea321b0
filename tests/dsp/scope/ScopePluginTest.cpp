/*
 * Drives the plug-in through its public functions and its DSP object, checking product data,
 * parameter and curve lists, and the curves drawn for known signals. CHost creates the filter,
 * sends blocks through the bypass manager and publishes curves whenever the output sync is ready.
 * A signal test sets parameter values, feeds samples, calls Publish and reads points with Curve.
 * That explicit Publish matters, since samples fed after the latest automatic publication would
 * otherwise be absent from the curves.
 */
#include "dsp/scope/ScopePluginDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dsp/streams/AudioStreamFunctions.h"
#include "dsp/filters/FilterBypassManager.h"
#include "dsp/scope/ScopeTables.h"
#include "tests/support/AllocationCounter.h"
#include "tests/dsp/support/ScopeTestSupport.h"

using namespace Pollux;
using namespace Pollux::Audio::DSP;
using TestSupport::CAllocationCounter;
using TestSupport::CBlockVariations;
using TestSupport::CChannelBuffers;
using TestSupport::CInputValues;
using TestSupport::MakeBlock;

namespace {

const double kRate = 44100.0;
const int kSecond = 44100;
// Parameter indices of the product: "Stereo Mode", then the oscilloscope's.
const int kStereoMode = 0;
const int kViewMode = 1 + PluginsFilters::kViewModeParam;
const int kDelay = 1 + PluginsFilters::kDelayParam;
enum { kWaveform1, kHistogram1, kWaveform2, kHistogram2 };

// The product's DSP object driven as the host adapter drives it: behind the
// bypass manager, silent blocks on the silent path, outputs updated and
// published whenever the output data sync is ready.
struct CHost {
  explicit CHost(int maxBlock = 512) : dsp(CreatePluginDSP()), values(*dsp) {
    CFilterSetup setup;
    setup.maxBlockSize = maxBlock;
    setup.mode = 1;
    dsp->Initialize(kRate, setup);
    sync = dsp->GetOutputDataSync();
    sync->SetRefreshRate(GetPluginDefaultRefreshRate());
    bypass.Initialize(dsp.get(), kRate, maxBlock);
    bypass.SetFadeTime(10.0);
  }

  // Feeds channel data from sample `from` on in blocks of n.
  void Feed(const std::vector<float>& left, const std::vector<float>& right, int n) {
    CChannelBuffers block(2, n);
    // Samples that do not fill a whole block at the end are left out. The right channel must be at
    // least as long as the left, whose size alone ends the loop.
    for (std::size_t from = 0; from + std::size_t(n) <= left.size(); from += std::size_t(n)) {
      std::copy(left.begin() + long(from), left.begin() + long(from) + n, block.Channel(0).begin());
      std::copy(right.begin() + long(from), right.begin() + long(from) + n, block.Channel(1).begin());
      RunBlock(block, n, nullptr);
    }
  }
  void RunBlock(CChannelBuffers& block, int n, const IConstFilterPropertiesVariations* variations) {
    const CProcessBlock b = MakeBlock(&block.Streams(), nullptr, n, variations);
    // The answer of the silent path is kept for the tests; other blocks leave the previous answer
    // as it was.
    if (AreStreamsSilent(block.Streams(), 1e-10f))
      lastSilentAnswer = bypass.ProcessSilentInput(b);
    else
      bypass.Process(b);
    if (sync->IsReady()) {
      sync->Reset();
      dsp->UpdateOutputs();
      dsp->SyncOutputs();
    }
  }
  // Publishes without asking the sync, so that the curves include the last block fed.
  void Publish() {
    dsp->UpdateOutputs();
    dsp->SyncOutputs();
  }
  double Curve(int index, double x) const { return dsp->GetOutputCurvesValues().GetValue(index).Evaluate(x); }

  // Declared ahead of values and bypass, which are set up with this object: members are
  // constructed in this order and destroyed in reverse, so the filter outlives both.
  std::unique_ptr<IFilter> dsp;
  CInputValues values;
  CFilterBypassManager bypass;
  IOutputDataSync* sync = nullptr;
  // Starts as true, so that a false found by a test must come from a silent block that was really
  // processed.
  bool lastSilentAnswer = true;
};

std::vector<std::string> Names(const IFilter::IParamsInfo& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetAt(i)->GetName());
  return names;
}

// The abscissa of the display sample k places before the newest one.
double Back(int k) { return -double(k) / double(kSecond - 1); }

}  // namespace

TEST(ScopePlugin, DescribesTheProduct) {
  const auto& product = GetPluginProductInfo();
  EXPECT_STREQ(product.GetManufacturer(), "Tessaly Audio");
  EXPECT_STREQ(product.GetName(), "Tessaly's Tracewell 2");
  EXPECT_STREQ(product.GetVersion(), "2.0");
  EXPECT_STREQ(product.GetShortName(), "TQ Tracewell 2");
  EXPECT_STREQ(product.GetDescription(), "");
  EXPECT_EQ(product.GetKind(), 0);
  EXPECT_STRNE(product.GetCopyright(), "");
  EXPECT_STREQ(GetPluginPackageInfo().GetCompanyName(), "Tessaly Audio");
  EXPECT_STREQ(GetPluginPackageInfo().GetProductName(), "Tessaly's Tracewell 2");
  EXPECT_STREQ(GetPluginPackageInfo().GetExtraName(), "");

  EXPECT_TRUE(GetPluginGroupOption());
  EXPECT_EQ(GetPluginProductCode(), 0x3535396Du);
  EXPECT_EQ(GetPluginDefaultRefreshRate(), 50.0);
  EXPECT_NE(GetPluginMakerCode(), 0u);

  // The first two entries start opposite to the expected results, so a function that wrote nothing
  // would fail here.
  bool options[4] = {true, false, true, true};
  EXPECT_EQ(GetPluginOptions(options), options);
  EXPECT_FALSE(options[0]);
  EXPECT_TRUE(options[1]);
  EXPECT_TRUE(options[2]);  // only two flags are written
  EXPECT_TRUE(options[3]);

  // The 17th byte is a guard: it still has to hold 0xAA after both 16-byte identifiers have been
  // written into the same buffer.
  unsigned char id[17];
  id[16] = 0xAA;
  GetPluginComponentId(id);
  const unsigned char component[16] = {0x06, 0x0A, 0xB7, 0x52, 0xB0, 0x07, 0xA4, 0x40,
                                       0xBE, 0xC5, 0x24, 0xE6, 0xD9, 0xE0, 0x1B, 0x77};
  EXPECT_EQ(std::memcmp(id, component, 16), 0);
  GetPluginControllerId(id);
  const unsigned char controller[16] = {0x64, 0xE4, 0x74, 0xC0, 0x19, 0x40, 0x25, 0x43,
                                        0xB4, 0xF2, 0xB3, 0x10, 0x6A, 0xEF, 0x19, 0x61};
  EXPECT_EQ(std::memcmp(id, controller, 16), 0);
  EXPECT_EQ(id[16], 0xAA);
}

TEST(ScopePlugin, DspObjectHasTheProductsParametersAndCurves) {
  std::unique_ptr<IFilter> dsp(CreatePluginDSP());
  ASSERT_NE(dsp, nullptr);
  EXPECT_EQ(Names(dsp->GetInputParamsInfo()), (std::vector<std::string>{"Stereo Mode", "View Mode", "Sync", "Delay",
                                                                        "Trigger Value", "Trigger Direction"}));
  std::vector<std::string> curves;
  for (int i = 0; i < dsp->GetOutputCurvesInfo().GetCount(); ++i)
    curves.push_back(dsp->GetOutputCurvesInfo().GetAt(i)->GetName());
  EXPECT_EQ(curves, (std::vector<std::string>{"Waveform (1)", "Histogram (1)", "Waveform (2)", "Histogram (2)"}));
  EXPECT_EQ(dsp->GetProcessInfo()->GetInputs().GetCount(), 2);
  EXPECT_EQ(dsp->GetProcessInfo()->GetOutputs().GetCount(), 0);
  std::unique_ptr<IFilter> other(CreatePluginDSP());
  EXPECT_NE(other.get(), dsp.get());
}

TEST(ScopePlugin, DelayedImpulseIsDrawnWhereItBelongs) {
  CHost host;
  host.values.Set(kDelay, 10.0);  // 441 samples
  std::vector<float> left(3200, 0.0f), right(3200, 0.0f);
  left[1000] = 1.0f;
  // The impulse leaves the delay at sample 1441, in a block whose input is all zeros, so the delay
  // has to go on running on the silent path.
  host.Feed(left, right, 32);
  host.Publish();
  // Here k is 3199 - 1441 = 1758, which Back turns into -1758 / 44099, about -0.0399 s.
  const int k = 3199 - (1000 + 441);  // places before the newest display sample
  EXPECT_NEAR(host.Curve(kWaveform1, Back(k)), 1.0, 1e-3);
  for (int other : {k - 3, k - 1, k + 1, k + 3, 0})
    EXPECT_NEAR(host.Curve(kWaveform1, Back(other)), 0.0, 1e-3) << other;
  EXPECT_NEAR(host.Curve(kWaveform2, Back(k)), 0.0, 1e-6);
}

TEST(ScopePlugin, TriggerUpEndsThePictureAtTheLatestRisingCrossing) {
  CHost host;
  host.values.Set(kViewMode, 2.0);  // Trigger, level 0, Up
  const int total = 22050;
  std::vector<float> left(total), right(total);
  for (int t = 0; t < total; ++t) {
    // One period is 441 samples, and the phase of 0.3 puts the rising crossing about 21.06 samples
    // ahead of each period's start, so no sample falls exactly on zero.
    left[std::size_t(t)] = float(0.8 * std::sin(2.0 * M_PI * 100.0 * t / kRate + 0.3));
    right[std::size_t(t)] = 0.5f * left[std::size_t(t)];
  }
  host.Feed(left, right, 64);
  host.Publish();
  // The search starts at total - 2 because each step also reads the following sample.
  int last = total - 2;
  while (!(left[std::size_t(last)] <= 0.0f && left[std::size_t(last) + 1] > 0.0f)) --last;
  ASSERT_LT(total - 1 - last, 441);  // within the last period
  // Abscissa 0 shows the sample just before the crossing, the last one not above the trigger
  // value, rather than the first one above it.
  EXPECT_NEAR(host.Curve(kWaveform1, 0.0), left[std::size_t(last)], 1e-6);
  EXPECT_LE(host.Curve(kWaveform1, 0.0), 0.0);
  EXPECT_NEAR(host.Curve(kWaveform1, Back(1)), left[std::size_t(last) - 1], 1e-5);
  EXPECT_NEAR(host.Curve(kWaveform2, 0.0), right[std::size_t(last)], 1e-6);
}

TEST(ScopePlugin, ConstantInMidSideGivesOneHistogramPeakPerChannel) {
  CHost host;
  host.values.Set(kStereoMode, 1.0);
  // About 1.5 seconds of signal, so the one-second picture holds nothing but the constant. With
  // equal channels, mid is 0.5 and side is 0.
  const std::vector<float> half(66150, 0.5f);
  host.Feed(half, half, 32);
  host.Publish();
  const double bin113 = -1.0 + 113.0 / 75.0;  // the bin nearest to 0.5
  EXPECT_DOUBLE_EQ(host.Curve(kHistogram1, bin113), 1.0);
  // Bins lie 1/75 apart. The abscissa 0.5 falls at 112.5 bins and reads the full peak of bin 113,
  // while 0.49 falls at 111.75 and reads 0, so the histogram is evaluated in steps, without linear
  // interpolation.
  EXPECT_DOUBLE_EQ(host.Curve(kHistogram1, 0.5), 1.0);
  EXPECT_DOUBLE_EQ(host.Curve(kHistogram1, 0.49), 0.0);
  EXPECT_DOUBLE_EQ(host.Curve(kHistogram1, 0.0), 0.0);
  EXPECT_DOUBLE_EQ(host.Curve(kHistogram2, 0.0), 1.0);  // no side signal
  EXPECT_DOUBLE_EQ(host.Curve(kHistogram2, 0.5), 0.0);
  for (double x : {-1.0, -0.5, 0.0}) {
    EXPECT_FLOAT_EQ(float(host.Curve(kWaveform1, x)), 0.5f) << x;
    EXPECT_FLOAT_EQ(float(host.Curve(kWaveform2, x)), 0.0f) << x;
  }
}

TEST(ScopePlugin, SilenceAfterSignalFillsThePictureWithZerosThenRests) {
  CHost host;
  // 1.2 seconds of signal, then 2.5 seconds of silence: more than the one second shown, so nothing
  // of the signal may remain in the picture.
  const std::vector<float> signal(52920, 0.5f), silence(110250, 0.0f);
  host.Feed(signal, signal, 32);
  host.Feed(silence, silence, 32);
  EXPECT_FALSE(host.lastSilentAnswer);  // the tail is over: the cheap path
  for (int curve : {kWaveform1, kWaveform2})
    for (double x : {-1.0, -0.5, -0.001, 0.0}) EXPECT_EQ(host.Curve(curve, x), 0.0) << curve << " " << x;
  EXPECT_DOUBLE_EQ(host.Curve(kHistogram1, 0.0), 1.0);
  EXPECT_DOUBLE_EQ(host.Curve(kHistogram1, 0.5), 0.0);
}

// The same input cut into blocks of other sizes, in each stereo mode and with
// a delay, ends in the same published curves, value for value.
TEST(ScopePlugin, PublishedCurvesDoNotDependOnTheBlockSize) {
  const int total = 70000;
  std::vector<float> left(total), right(total);
  for (int t = 0; t < total; ++t) {
    left[std::size_t(t)] = float(0.8 * std::sin(2.0 * M_PI * 220.0 * t / kRate));
    right[std::size_t(t)] = float(0.5 * std::sin(2.0 * M_PI * 331.0 * t / kRate + 1.0) + 0.3 * std::sin(0.002 * t));
  }
  for (double mode : {0.0, 1.0}) {
    std::vector<std::vector<double>> curves;
    // The run with blocks of 32 is the reference for the others. Blocks of 1000 are larger than
    // the maximum of 512 given to the host.
    for (int n : {32, 512, 7, 1000}) {
      CHost host(512);
      host.values.Set(kStereoMode, mode);
      host.values.Set(kDelay, 3.0);
      host.Feed(left, right, n);
      // Feed stops before a partial block: the rest goes one sample at a time.
      const int fed = total / n * n;
      // With n = 512, Feed takes 69632 samples and 368 follow singly; 7 and 1000 divide 70000 and
      // leave none.
      CChannelBuffers one(2, 1);
      for (int t = fed; t < total; ++t) {
        one.At(0, 0) = left[std::size_t(t)];
        one.At(1, 0) = right[std::size_t(t)];
        host.RunBlock(one, 1, nullptr);
      }
      // Automatic publications fall on different samples for different block sizes; this one puts
      // each run at its last sample.
      host.Publish();
      std::vector<double> values;
      for (int curve : {kWaveform1, kHistogram1, kWaveform2, kHistogram2})
        for (int k = 0; k <= 4000; ++k) values.push_back(host.Curve(curve, -1.0 + k / 2000.0));
      curves.push_back(values);
    }
    // Guards against a pass with empty curves: more than 8000 of the 16004 values compared must
    // differ from zero.
    ASSERT_GT(std::count_if(curves[0].begin(), curves[0].end(), [](double v) { return v != 0.0; }), 8000);
    for (std::size_t i = 1; i < curves.size(); ++i) EXPECT_EQ(curves[i], curves[0]) << "mode " << mode << ", run " << i;
  }
}

TEST(ScopePlugin, MillionSamplesBehindTheBypassManagerAllocateNothing) {
  CHost host(512);
  CBlockVariations variations(*host.dsp);
  CChannelBuffers sound(2, 700), quiet(2, 700, 0.0f);
  for (int i = 0; i < 700; ++i) {
    sound.At(0, i) = float(std::sin(0.01 * i));
    sound.At(1, i) = float(std::cos(0.013 * i));
  }
  // The five sizes add up to 1309 samples, so a million samples take 3819 blocks.
  const int sizes[] = {32, 64, 512, 700, 1};
  // Created after the host, the variations and the buffers, whose own allocations must not count.
  CAllocationCounter counter;
  long samples = 0;
  for (int block = 0; samples < 1000000; ++block) {
    const int n = sizes[block % 5];
    const IConstFilterPropertiesVariations* changes = nullptr;
    // The periods 5, 7 and 11 share no factor, so block sizes, parameter changes and silent blocks
    // meet in every combination.
    if (block % 7 == 0) {
      variations.Change(kStereoMode, (block / 7) % 2 == 0 ? 1.0 : 0.0);
      variations.Change(kViewMode, double(block % 3));
      changes = &variations.Prepare(n);
    }
    // Bypass is on for blocks 50 to 99 of every 150 and off for the rest, so it is entered and
    // left many times.
    if (block % 50 == 0) host.bypass.SetBypass((block / 50) % 3 == 1);
    host.RunBlock(block % 11 == 0 ? quiet : sound, n, changes);
    if (changes != nullptr) variations.Flip();
    samples += n;
  }
  EXPECT_EQ(counter.GetCount(), 0);
}
