#include "dsp/multiband/MBMixerCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dsp/multiband/StereoMBMixer.h"
#include "tests/dsp/support/ScopeTestSupport.h"

using namespace Pollux::Audio::DSP;
using PluginsFilters::CStereoMixerChannel;
using PluginsFilters::TMBMixerCore;
using TestSupport::CInputValues;

namespace {

typedef TMBMixerCore<CStereoMixerChannel> CCore;

// The mixer's setup: per band the channel's gain curve, totals of its left
// and right gains; 20 ... 22000 Hz, 16 slopes, default 4, 7 bands.
CMultibandCoreSetup MixerSetup() { return PluginsFilters::CStereoMBMixer::CoreSetup(); }

// Value positions with the channel's four parameters.
enum { kBypass = 0, kMute = 1, kSolo = 2 };
int Switch(int band, int which) { return band * 9 + 1 + which; }
int BandParam(int band, int param) { return band * 9 + 4 + param; }

// A core at 44.1 kHz with its input values, all seven bands on, synced once
// with its flags cleared.
struct CFixture {
  explicit CFixture(const CMultibandCoreSetup& setup = MixerSetup()) : core(setup), values(core) {
    TestSupport::InitializeFilter(core, 512);
    values.Set(0, double(core.GetBandCount()));
    Sync();
  }
  double Curve(int position, double hz) const { return core.GetOutputCurvesValues().GetValue(position).Evaluate(hz); }
  // Syncs; the positions flagged, flags cleared.
  std::set<int> Sync() {
    core.SyncOutputs();
    return TestSupport::TakeDirtyCurves(core);
  }

  CCore core;
  CInputValues values;
};

std::set<int> AllPositions(int count) {
  std::set<int> all;
  for (int i = 0; i < count; ++i) all.insert(i);
  return all;
}

}  // namespace

TEST(MBMixerCore, DescribesItsCurvesAndProduct) {
  const CCore core(MixerSetup());
  EXPECT_EQ(core.GetCurveCount(), 9);
  const auto& curves = core.GetOutputCurvesInfo();
  ASSERT_EQ(curves.GetCount(), 9);
  EXPECT_EQ(core.GetOutputCurvesValues().GetCount(), 9);
  EXPECT_EQ(const_cast<CCore&>(core).GetOutputCurvesDirty().GetCount(), 9);
  const char* const names[9] = {"Frequency Response (Gain) 1", "Frequency Response (Gain) 2",
                                "B1 Frequency Response (Gain)", "B2 Frequency Response (Gain)",
                                "B3 Frequency Response (Gain)", "B4 Frequency Response (Gain)",
                                "B5 Frequency Response (Gain)", "B6 Frequency Response (Gain)",
                                "B7 Frequency Response (Gain)"};
  for (int i = 0; i < 9; ++i) {
    const auto& curve = *curves.GetAt(i);
    EXPECT_STREQ(curve.GetName(), names[i]);
    const auto& x = curve.GetXInfo();
    const auto& y = curve.GetYInfo();
    EXPECT_STREQ(x.GetName(), "Frequency");
    EXPECT_STREQ(x.GetUnit(), "Hz");
    EXPECT_EQ(x.GetMin(), 20.0);
    EXPECT_EQ(x.GetDefault(), 20.0);
    EXPECT_EQ(x.GetMax(), 22000.0);
    EXPECT_STREQ(y.GetName(), "Gain");
    EXPECT_STREQ(y.GetUnit(), "dB");
    EXPECT_EQ(y.GetMin(), -60.0);
    EXPECT_EQ(y.GetDefault(), i < 2 ? 0.0 : -60.0) << i;
    EXPECT_EQ(y.GetMax(), 60.0);
  }
  const auto& product = core.GetProductInfo();
  EXPECT_STREQ(product.GetManufacturer(), "Tessaly Audio");
  EXPECT_STREQ(product.GetName(), "MB Mixer Core");
  EXPECT_STREQ(product.GetVersion(), "1.0");
  EXPECT_STREQ(product.GetDescription(), "");
  EXPECT_STREQ(product.GetCopyright(), "Copyright (c) Tessaly Audio. All rights reserved.");
  EXPECT_EQ(product.GetKind(), 7);
  // The split's own description stays as it was.
  EXPECT_EQ(core.GetInputParamsInfo().GetCount(), 62);
  EXPECT_EQ(core.GetOutputParamsInfo().GetCount(), 42);
}

TEST(MBMixerCore, CurvesReadTheBandsGainsThroughTheirCrossovers) {
  // Curves: 0, 1 the totals; 2 + j band j. Band 3 (j = 2) spans 400 ... 2000 Hz.
  struct CCase {
    const char* what;
    int param;  // -1: the defaults
    double value;
    int curve;
    double hz;
    double dB;
    double tolerance;
  };
  const int b3Gain = BandParam(2, CStereoMixerChannel::kGainParam);
  const int b1Pan = BandParam(0, CStereoMixerChannel::kPanParam);
  const CCase cases[] = {
      {"unity", -1, 0, 0, 30.0, 0.0, 0.1},
      {"unity", -1, 0, 0, 1000.0, 0.0, 0.1},
      {"unity", -1, 0, 1, 15000.0, 0.0, 0.1},
      {"unity", -1, 0, 1, 30.0, 0.0, 0.1},
      {"unity", -1, 0, 4, 894.0, 0.0, 0.1},
      {"unity", -1, 0, 4, 100.0, -100.0, 60.0},  // at most -40 dB
      {"unity", -1, 0, 2, 30.0, 0.0, 0.1},
      {"unity", -1, 0, 8, 20000.0, 0.0, 0.1},
      {"B3 +6 dB", b3Gain, 6.0, 4, 894.0, 6.0, 0.1},
      {"B3 +6 dB", b3Gain, 6.0, 0, 894.0, 6.0, 0.1},
      {"B3 +6 dB", b3Gain, 6.0, 1, 894.0, 6.0, 0.1},
      {"B3 +6 dB", b3Gain, 6.0, 0, 30.0, 0.0, 0.1},
      {"B1 pan +100", b1Pan, 100.0, 0, 1.0, -159.0, 1.0},
      {"B1 pan +100", b1Pan, 100.0, 1, 1.0, 0.0, 0.1},
      {"B1 pan +100", b1Pan, 100.0, 0, 1000.0, 0.0, 0.1},
      {"B1 pan +100", b1Pan, 100.0, 2, 1.0, 0.0, 0.1},  // the band's own gain is unpanned
  };
  for (const CCase& c : cases) {
    CFixture f;
    if (c.param >= 0) {
      f.values.Set(c.param, c.value);
      f.Sync();
    }
    EXPECT_NEAR(f.Curve(c.curve, c.hz), c.dB, c.tolerance) << c.what << ", curve " << c.curve << " at " << c.hz;
  }
}

TEST(MBMixerCore, SilencedAndInactiveBandsReadTheFloorUntilTheNextChange) {
  const double frequencies[] = {1.0, 100.0, 300.0, 1000.0, 20000.0};
  CFixture f;
  f.values.Set(Switch(1, kMute), 1.0);
  // Until the next sync the curves are as they were.
  EXPECT_NEAR(f.Curve(3, 200.0), 0.0, 0.1);
  EXPECT_EQ(f.Sync(), AllPositions(9));
  for (int sync = 0; sync < 3; ++sync) {
    for (double hz : frequencies) ASSERT_EQ(f.Curve(3, hz), -200.0) << hz;
    EXPECT_TRUE(f.Sync().empty());
  }
  // The totals leave the muted band out; the others keep theirs.
  EXPECT_LT(f.Curve(0, 200.0), -20.0);
  EXPECT_NEAR(f.Curve(2, 30.0), 0.0, 0.1);
  f.values.Set(Switch(1, kMute), 0.0);
  f.Sync();
  EXPECT_NEAR(f.Curve(3, 200.0), 0.0, 0.1);

  // Solo on B4 silences every other band; mute wins over solo.
  const double soloed = f.Curve(5, 2800.0);
  f.values.Set(Switch(3, kSolo), 1.0);
  f.Sync();
  for (int band = 0; band < 7; ++band) {
    if (band != 3) {
      EXPECT_EQ(f.Curve(2 + band, 2800.0), -200.0) << band;
    }
  }
  EXPECT_EQ(f.Curve(5, 2800.0), soloed);
  EXPECT_EQ(f.Curve(0, 2800.0), soloed);
  f.values.Set(Switch(3, kMute), 1.0);
  f.Sync();
  EXPECT_EQ(f.Curve(5, 2800.0), -200.0);
  EXPECT_EQ(f.Curve(0, 2800.0), -200.0);

  // "Bands" 3: bands 4 ... 7 are out.
  CFixture three;
  three.values.Set(0, 3.0);
  three.Sync();
  for (int curve = 5; curve <= 8; ++curve)
    for (double hz : frequencies) ASSERT_EQ(three.Curve(curve, hz), -200.0) << curve << " at " << hz;
  // The third band now takes everything above 400 Hz.
  EXPECT_NEAR(three.Curve(4, 15000.0), 0.0, 0.1);
  EXPECT_NEAR(three.Curve(0, 15000.0), 0.0, 0.1);
}

TEST(MBMixerCore, ABypassedBandShowsItsCrossoverAlone) {
  CFixture f;
  f.values.Set(BandParam(2, CStereoMixerChannel::kGainParam), -12.0);
  f.values.Set(Switch(2, kBypass), 1.0);
  f.Sync();
  EXPECT_NEAR(f.Curve(4, 894.0), 0.0, 0.1);
  EXPECT_NEAR(f.Curve(0, 894.0), 0.0, 0.1);
  for (double hz : {100.0, 600.0, 1300.0, 5000.0})
    EXPECT_DOUBLE_EQ(f.Curve(4, hz), 20.0 * std::log10(f.core.GetResponses().GetBand(2).Evaluate(hz))) << hz;
  f.values.Set(Switch(2, kBypass), 0.0);
  f.Sync();
  EXPECT_NEAR(f.Curve(4, 894.0), -12.0, 0.1);
}

TEST(MBMixerCore, FlagsFollowParameterChangesAndTheBandCurves) {
  CFixture f;
  EXPECT_TRUE(f.Sync().empty());
  // A band channel's curve changing on its own flags its band and the totals.
  CFilterProperties gain;
  CopyFilterProperties(gain, f.core.GetBand(4));
  gain.ClearChanges();
  gain.GetParamsValues().SetValue(CStereoMixerChannel::kGainParam, -6.0);
  gain.GetChanges(kParamsGroup).GetAt(CStereoMixerChannel::kGainParam)->SetDirty();
  f.core.GetBand(4).UpdateInputs(gain);
  EXPECT_EQ(f.Sync(), (std::set<int>{0, 1, 6}));
  EXPECT_TRUE(f.Sync().empty());
  // Any parameter change flags every curve.
  f.values.Set(BandParam(0, CStereoMixerChannel::kPanParam), 10.0);
  EXPECT_EQ(f.Sync(), AllPositions(9));
  EXPECT_TRUE(f.Sync().empty());
}

TEST(MBMixerCore, PositionsFollowTheSetup) {
  // Three bands; per band the gain and the left gain, one total of the right
  // gains: position 0 the total, 1 + j + 3 m per-band curve m of band j.
  CMultibandCoreSetup setup = MixerSetup();
  setup.perBandCurves = {0, 1};
  setup.globalCurves = {2};
  setup.multiband.bandCount = 3;
  CFixture f(setup);
  ASSERT_EQ(f.core.GetCurveCount(), 7);
  const auto& curves = f.core.GetOutputCurvesInfo();
  EXPECT_STREQ(curves.GetAt(0)->GetName(), "Frequency Response (Gain) 2");
  EXPECT_STREQ(curves.GetAt(3)->GetName(), "B3 Frequency Response (Gain)");
  EXPECT_STREQ(curves.GetAt(5)->GetName(), "B2 Frequency Response (Gain) 1");
  EXPECT_EQ(curves.GetAt(1)->GetYInfo().GetDefault(), -60.0);

  // B2 pans right: its left curve drops, its gain curve and the right total
  // stay. The crossovers of 3 bands: 80 and 3400 Hz.
  f.values.Set(BandParam(1, CStereoMixerChannel::kPanParam), 100.0);
  f.values.Set(BandParam(1, CStereoMixerChannel::kGainParam), 6.0);
  f.Sync();
  EXPECT_NEAR(f.Curve(5, 500.0), -153.0, 1.0);
  EXPECT_NEAR(f.Curve(2, 500.0), 6.0, 0.1);
  EXPECT_NEAR(f.Curve(0, 500.0), 6.0, 0.1);
  EXPECT_NEAR(f.Curve(4, 20.0), 0.0, 0.1);  // B1's left
}

TEST(MBMixerCore, ACopyHasCurvesOfItsOwn) {
  CFixture f;
  f.values.Set(BandParam(2, CStereoMixerChannel::kGainParam), 6.0);
  f.Sync();
  std::unique_ptr<Pollux::Audio::DSP::IFilter> clone(f.core.Clone());
  CCore& copy = dynamic_cast<CCore&>(*clone);
  EXPECT_STREQ(copy.GetOutputCurvesInfo().GetAt(8)->GetName(), "B7 Frequency Response (Gain)");
  for (int i = 0; i < 9; ++i)
    EXPECT_NE(&copy.GetOutputCurvesValues().GetValue(i), &f.core.GetOutputCurvesValues().GetValue(i)) << i;
  EXPECT_STREQ(copy.GetProductInfo().GetName(), "MB Mixer Core");

  // The copy's crossovers wait for its first change; then it reads as the
  // original did, and changes to one leave the other alone.
  CInputValues copyValues(copy);
  copyValues.Set(0, 7.0);
  copyValues.Set(BandParam(2, CStereoMixerChannel::kGainParam), 6.0);
  copy.SyncOutputs();
  EXPECT_NEAR(copy.GetOutputCurvesValues().GetValue(4).Evaluate(894.0), 6.0, 0.1);
  copyValues.Set(BandParam(2, CStereoMixerChannel::kGainParam), -6.0);
  copy.SyncOutputs();
  EXPECT_NEAR(copy.GetOutputCurvesValues().GetValue(4).Evaluate(894.0), -6.0, 0.1);
  EXPECT_NEAR(f.Curve(4, 894.0), 6.0, 0.1);
  clone.reset();
  EXPECT_NEAR(f.Curve(0, 894.0), 6.0, 0.1);
}
