/*
 * Runs the complete mixer, seven band channels between crossovers, a global channel on their sum
 * and a spectrum analyzer, and checks its description, sound, meters and curves. CFixture holds an
 * initialized mixer with all bands on; values.Set changes a parameter and Tone runs one block.
 * Sync brings meters and curves up to date, UpdateOutputs before SyncOutputs, and reports which
 * curves changed since the last call. Parameters and meters are reached by position, the bands'
 * first and the global channel's after them.
 */
#include "dsp/multiband/StereoMBMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dsp/valuetext/LogPositionMapper.h"
#include "tests/dsp/support/MultibandWorkout.h"
#include "tests/dsp/support/ParamText.h"
#include "tests/dsp/support/ScopeTestSupport.h"
#include "tests/support/AllocationCounter.h"

using namespace Pollux::Audio::DSP;
using PluginsFilters::CStereoMBMixer;
using PluginsFilters::CStereoMixerChannel;
using TestSupport::CBlockVariations;
using TestSupport::CChannelBuffers;
using TestSupport::CInputValues;
using TestSupport::MakeBlock;
using TestSupport::ParamText;

namespace {

// Value positions of the core's rows.
enum { kBypass = 0, kMute = 1, kSolo = 2 };
// The core's rows come first in the mixer's table, so its band positions hold here unchanged: rows
// 0 to 61 belong to the core, and the global parameters start at 62. BandParam(2,
// CStereoMixerChannel::kGainParam) is row 22, "B3 Gain".
int Switch(int band, int which) { return band * 9 + 1 + which; }
int BandParam(int band, int param) { return band * 9 + 4 + param; }

double dB(double x) { return 20.0 * std::log10(x); }

double Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float x : samples) sum += double(x) * x;
  return std::sqrt(sum / double(samples.size()));
}

// A mixer at 44.1 kHz with all seven bands on, its input values, and blocks
// of a stereo tone (the right channel a quarter period later).
struct CFixture : TestSupport::CStereoTone {
  // The band count is set after initializing, because initializing applies the default of four
  // bands.
  explicit CFixture(int blockSize = 512) : CStereoTone(blockSize), values(mixer) {
    TestSupport::InitializeFilter(mixer, blockSize);
    values.Set(0, 7.0);
  }

  // One block of the tone; its output (the input in `in`).
  CChannelBuffers& Tone(double hz, double amplitude) { return Run(mixer, hz, amplitude); }
  // Positions 0 and 1 are the totals of the left and right channel, 2 to 8 the bands B1 to B7, and
  // 9 and 10 the two spectra.
  double Curve(int position, double hz) const {
    return mixer.GetOutputCurvesValues().GetValue(position).Evaluate(hz);
  }
  // Updates and syncs the outputs; the curve positions flagged, flags
  // cleared.
  std::set<int> Sync() {
    mixer.UpdateOutputs();
    mixer.SyncOutputs();
    return TestSupport::TakeDirtyCurves(mixer);
  }

  // Must stay declared before values, which is constructed from it.
  CStereoMBMixer mixer;
  CInputValues values;
};

}  // namespace

TEST(StereoMBMixer, DescribesItsParametersMetersAndCurves) {
  CStereoMBMixer mixer;
  const auto& inputs = mixer.GetInputParamsInfo();
  ASSERT_EQ(inputs.GetCount(), 66);
  struct CInput {
    int index;
    const char* name;
    int type;
    double min, max, value;
    const char* unit;
    double shown;       // a value ...
    const char* text;   // ... and its text
  };
  // The texts pin the formatting as well. 1.25 lies exactly halfway between 1.2 and 1.3 and shows
  // as "+1.2". A band's spread has one decimal and goes to +100, while the global spread has two
  // and ends at 0.
  const CInput rows[] = {
      {0, "Bands", 1, 1, 7, 4, "", 3, "3"},
      {1, "B1 Bypass", 0, 0, 1, 0, "", 1, "On"},
      {2, "B1 Mute", 0, 0, 1, 0, "", 0, "Off"},
      {4, "B1 Gain", 2, -60, 60, 0, "dB", 1.25, "+1.2"},
      {5, "B1 Spread", 2, -100, 100, 0, "%", 50, "+50.0"},
      {8, "Freq 1-2", 2, 20, 22000, 80, "Hz", 1234.4, "1234"},
      {9, "Slope 1-2", 1, 1, 16, 4, "", 4, "24 dB/oct"},
      {17, "Freq 2-3", 2, 20, 22000, 400, "Hz", 400, "400"},
      {53, "Freq 6-7", 2, 20, 22000, 16000, "Hz", 16000, "16000"},
      {61, "B7 Reset Max", 3, 0, 1, 0, "", 0, "0"},
      {62, "Gain", 2, -60, 60, 0, "dB", -6, "-6.0"},
      {63, "Spread", 2, -100, 0, 0, "%", -20, "-20.00"},
      {64, "Reset Max", 3, 0, 1, 0, "", 0, "0"},
      {65, "Analysis", 0, 0, 1, 1, "", 0, "Off"},
  };
  for (const CInput& row : rows) {
    const auto& info = *inputs.GetAt(row.index);
    EXPECT_STREQ(info.GetName(), row.name) << row.index;
    EXPECT_EQ(info.GetType(), row.type) << row.name;
    EXPECT_EQ(info.GetMin(), row.min) << row.name;
    EXPECT_EQ(info.GetMax(), row.max) << row.name;
    EXPECT_EQ(info.GetDefault(), row.value) << row.name;
    EXPECT_STREQ(info.GetUnit(), row.unit) << row.name;
    EXPECT_EQ(ParamText(info, row.shown), row.text) << row.name;
  }
  const auto* freq = inputs.GetAt(8);
  ASSERT_NE(dynamic_cast<const Pollux::DataModel::Objects::CLogPositionMapper*>(freq->GetPositionMapper()), nullptr);
  EXPECT_NEAR(freq->GetPositionMapper()->ValueToPosition(std::sqrt(20.0 * 22000.0)), 0.5, 1e-12);
  EXPECT_STREQ(inputs.GetAt(63)->GetDescription(), "");
  // The global spread's own range, on the default linear mapping.
  EXPECT_DOUBLE_EQ(inputs.GetAt(63)->GetPositionMapper()->ValueToPosition(-50.0), 0.5);

  const auto& outputs = mixer.GetOutputParamsInfo();
  // Six meters for each of the seven bands, then the same six for the global channel: 42 + 6 = 48.
  ASSERT_EQ(outputs.GetCount(), 48);
  EXPECT_EQ(mixer.GetOutputParamsValues().GetCount(), 48);
  const char* const meters[] = {"Peak(L)", "Peak Hold(L)", "Max Peak(L)", "Peak(R)", "Peak Hold(R)", "Max Peak(R)"};
  // B7's meters start at 6 * 6 = 36. The global ones carry no prefix, so their names are the bare
  // meter names.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(outputs.GetAt(k)->GetName(), std::string("B1 ") + meters[k]);
    EXPECT_EQ(outputs.GetAt(36 + k)->GetName(), std::string("B7 ") + meters[k]);
    EXPECT_STREQ(outputs.GetAt(42 + k)->GetName(), meters[k]);
  }

  const auto& curves = mixer.GetOutputCurvesInfo();
  // Two totals, seven bands and two spectra make 11 curves. The names below cover the first and
  // last of each group.
  ASSERT_EQ(curves.GetCount(), 11);
  EXPECT_EQ(mixer.GetOutputCurvesValues().GetCount(), 11);
  const char* const names[] = {"Frequency Response (Gain) 1", "Frequency Response (Gain) 2", "B1 Frequency Response (Gain)",
                               "B7 Frequency Response (Gain)", "Instant Spectrum(0)", "Instant Spectrum(1)"};
  const int positions[] = {0, 1, 2, 8, 9, 10};
  for (int k = 0; k < 6; ++k) EXPECT_STREQ(curves.GetAt(positions[k])->GetName(), names[k]);
  EXPECT_STREQ(curves.GetAt(4)->GetYInfo().GetUnit(), "dB");

  const auto& product = mixer.GetProductInfo();
  EXPECT_STREQ(product.GetManufacturer(), "Tessaly Audio");
  EXPECT_STREQ(product.GetName(), "Varnholm");
  EXPECT_STREQ(product.GetVersion(), "1.0");
  EXPECT_STREQ(product.GetDescription(), "Spectrum Shaper");
  EXPECT_STREQ(product.GetCopyright(), "Copyright (c) Tessaly Audio. All rights reserved.");
  EXPECT_EQ(product.GetKind(), 7);
  EXPECT_EQ(mixer.GetProcessInfo()->GetInputs().GetCount(), 2);
  EXPECT_EQ(mixer.GetProcessInfo()->GetOutputs().GetCount(), 2);
  EXPECT_EQ(mixer.GetCurrentIOConfiguration()->GetOutputs().GetCount(), 2);
  EXPECT_EQ(mixer.GetOutputDataSync(), nullptr);

  TestSupport::InitializeFilter(mixer, 512);
  EXPECT_EQ(mixer.GetLatency(), 0);
  // The longest member's (the channels'), not the chain's sum of 515,656.
  EXPECT_EQ(mixer.GetAnalyzer().GetTailLength(), 136396);
  // The sum named above is 2 * 189630 + 136396: the bands, the global channel and the analyzer one
  // after the other. The mixer reports the largest of the three instead.
  EXPECT_EQ(mixer.GetTailLength(), 189630);
}

// The crossovers turn the phase, so the levels are compared and not the samples. With every gain
// at its default of 0 dB, the bands, their sum and the global channel together must leave the
// level alone.
TEST(StereoMBMixer, UnityBandsKeepASinesAmplitude) {
  for (double hz : {50.0, 1000.0, 10000.0}) {
    CFixture f;
    // Lets the crossovers settle: 40 * 512 = 20480 samples, nearly half a second.
    for (int b = 0; b < 40; ++b) f.Tone(hz, 0.5);
    std::vector<float> input, output;
    // Seven blocks give 3584 samples, of which 4 * 882 = 3528 are kept.
    for (int b = 0; b < 7; ++b) {
      f.Tone(hz, 0.5);
      input.insert(input.end(), f.in->Channel(1).begin(), f.in->Channel(1).end());
      output.insert(output.end(), f.out->Channel(1).begin(), f.out->Channel(1).end());
    }
    // Whole periods of every tone: 882 samples.
    input.resize(4 * 882);
    output.resize(4 * 882);
    EXPECT_NEAR(dB(Rms(output) / Rms(input)), 0.0, 0.01) << hz;
  }
}

TEST(StereoMBMixer, TheGlobalChannelWorksOnTheSum) {
  CFixture f;
  f.values.Set(BandParam(2, CStereoMixerChannel::kGainParam), 6.0);
  f.values.Set(CStereoMBMixer::kGainParam, -6.0);
  f.values.Set(CStereoMBMixer::kSpreadParam, -100.0);
  // 894 Hz is the middle of B3 on a log scale, sqrt(400 * 2000), where the neighbouring bands add
  // little and B3's gain can be read off almost alone.
  for (int b = 0; b < 40; ++b) f.Tone(894.0, 0.5);
  // Mono: both sides the same, at the band's +6 dB and the global -6 dB.
  for (int i = 0; i < f.block; ++i) ASSERT_NEAR(f.out->At(0, i), f.out->At(1, i), 1e-6) << i;
  f.Sync();
  // Value 42 is the global Peak(L), right after the 7 * 6 band meters; value 12 = 2 * 6 is B3's
  // Peak(L).
  const double left = f.mixer.GetOutputParamsValues().GetValue(42);
  const double band3 = f.mixer.GetOutputParamsValues().GetValue(12);
  // B3 meters +6 dB on a -6 dB tone; the sum of L and R a quarter period
  // apart, halved, is sqrt(2)/2 of it; then -6 dB.
  EXPECT_NEAR(band3, 0.0, 0.2);
  // 0.5 * sqrt(0.5) is about 0.354, or -9.03 dB. The band's +6 dB and the global -6 dB cancel, so
  // only the mono sum lowers the level.
  EXPECT_NEAR(left, dB(0.5 * std::sqrt(0.5)), 0.3);
  // The curves show the bands and totals, not the global channel.
  EXPECT_NEAR(f.Curve(0, 894.0), 6.0, 0.1);
}

TEST(StereoMBMixer, CurvesFollowTheSwitchesAndFlagOnlyChanges) {
  CFixture f;
  // The first sync takes up what the setup left pending, so that the second, with nothing changed
  // in between, has to come back empty.
  f.Sync();
  EXPECT_TRUE(f.Sync().empty());
  f.values.Set(Switch(1, kMute), 1.0);
  // Band curves start at position 2, so B2, the band just muted, is curve 3.
  EXPECT_EQ(f.Sync().count(3), 1u);
  // Audio and further syncs: the muted band stays at the floor, unflagged.
  for (int round = 0; round < 4; ++round) {
    f.Tone(200.0, 0.5);
    f.Tone(200.0, 0.5);
    // Curves 0 to 8 depend on parameters and not on the audio, so here only the spectra at 9 and
    // 10 may be flagged.
    const std::set<int> flagged = f.Sync();
    for (int curve = 0; curve < 9; ++curve) EXPECT_EQ(flagged.count(curve), 0u) << curve;
    for (double hz : {1.0, 200.0, 5000.0}) ASSERT_EQ(f.Curve(3, hz), -200.0) << hz;
  }
  // Leaves B4 to B7 off, whose curves 5 to 8 must then lie at the same floor of -200 dB as a muted
  // band's.
  f.values.Set(0, 3.0);
  f.Sync();
  for (int curve = 5; curve <= 8; ++curve) EXPECT_EQ(f.Curve(curve, 3000.0), -200.0) << curve;
  f.values.Set(BandParam(0, CStereoMixerChannel::kPanParam), 100.0);
  f.Sync();
  // 1 Hz lies in B1. With that band panned fully right, the left total falls to about -159 dB,
  // while the right one stays at 0 dB: the pan does not raise the side it moves to.
  EXPECT_NEAR(f.Curve(0, 1.0), -159.0, 1.0);
  EXPECT_NEAR(f.Curve(1, 1.0), 0.0, 0.1);
}

// Both mixers get the same tones and differ only in the "Analysis" switch. Their outputs are
// compared to the bit, so the analyzer must not touch the sound in either position.
TEST(StereoMBMixer, AnalysisOffLeavesTheAudioAndLetsTheSpectraSettle) {
  CFixture on, off;
  off.values.Set(CStereoMBMixer::kAnalysisParam, 0.0);
  std::set<int> onFlagged;
  // Past the analyzer's tail of 136,396 samples, syncing every 1,024.
  const int blocks = 136396 / 512 + 8;
  // 266 + 8 = 274 blocks make 140288 samples. The tone rises by 1 Hz with each block, so the
  // spectrum keeps moving in the mixer that analyzes it.
  for (int b = 0; b < blocks; ++b) {
    on.Tone(700.0 + b, 0.5);
    off.Tone(700.0 + b, 0.5);
    ASSERT_EQ(on.out->Channel(0), off.out->Channel(0)) << b;
    ASSERT_EQ(on.out->Channel(1), off.out->Channel(1)) << b;
    // Skips every other block, which gives the 1,024 samples between syncs. The second mixer's
    // flags are dropped in this loop, since its spectra may still be falling.
    if (b % 2 == 0) continue;
    for (int curve : on.Sync()) onFlagged.insert(curve);
    off.Sync();
  }
  EXPECT_EQ(onFlagged.count(9), 1u);
  EXPECT_EQ(onFlagged.count(10), 1u);
  // The analyzer's tail has run out by now, so more sound at the input must not flag the spectra
  // again.
  for (int b = 0; b < 40; ++b) {
    off.Tone(700.0, 0.5);
    const std::set<int> flagged = off.Sync();
    EXPECT_EQ(flagged.count(9), 0u) << b;
    EXPECT_EQ(flagged.count(10), 0u) << b;
  }
  // Decayed to the floor while the analyzer ran silent.
  EXPECT_LE(off.Curve(9, 700.0), -120.0);
  // This mixer last heard tones rising to 973 Hz, so its spectrum still stands well above the
  // floor around 900 Hz.
  EXPECT_GT(on.Curve(9, 900.0), -60.0);

  // Back on, the analyzer measures the audio again.
  off.values.Set(CStereoMBMixer::kAnalysisParam, 1.0);
  std::set<int> flagged;
  for (int b = 0; b < 40; ++b) {
    off.Tone(700.0, 0.5);
    // Each Sync clears the flags it reports, so they have to be gathered over all the blocks.
    for (int curve : off.Sync()) flagged.insert(curve);
  }
  EXPECT_EQ(flagged.count(9), 1u);
  EXPECT_GT(off.Curve(9, 700.0), -60.0);
}

TEST(StereoMBMixer, ACloneHasTheSameDescriptionAndStateOfItsOwn) {
  // Two mixers alike; a clone of the first is changed and run; the first
  // must then still match the second.
  CFixture first, second;
  // The same changes and blocks in the same order make the two mixers equal to the bit, so a later
  // difference can only come from the clone.
  for (CFixture* f : {&first, &second}) {
    f->values.Set(BandParam(2, CStereoMixerChannel::kGainParam), 6.0);
    for (int b = 0; b < 10; ++b) f->Tone(1000.0, 0.5);
  }
  std::unique_ptr<IFilter> clone(first.mixer.Clone());
  CStereoMBMixer& copy = dynamic_cast<CStereoMBMixer&>(*clone);
  ASSERT_EQ(copy.GetInputParamsInfo().GetCount(), 66);
  for (int i = 0; i < 66; ++i)
    EXPECT_STREQ(copy.GetInputParamsInfo().GetAt(i)->GetName(), first.mixer.GetInputParamsInfo().GetAt(i)->GetName());
  ASSERT_EQ(copy.GetOutputParamsInfo().GetCount(), 48);
  for (int i = 0; i < 48; ++i)
    EXPECT_STREQ(copy.GetOutputParamsInfo().GetAt(i)->GetName(), first.mixer.GetOutputParamsInfo().GetAt(i)->GetName());
  ASSERT_EQ(copy.GetOutputCurvesInfo().GetCount(), 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_STREQ(copy.GetOutputCurvesInfo().GetAt(i)->GetName(), first.mixer.GetOutputCurvesInfo().GetAt(i)->GetName());
    // The names are equal but the curve objects must be distinct, or syncing the clone would
    // overwrite the first mixer's curves.
    EXPECT_NE(&copy.GetOutputCurvesValues().GetValue(i), &first.mixer.GetOutputCurvesValues().GetValue(i)) << i;
  }
  EXPECT_STREQ(copy.GetProductInfo().GetName(), "Varnholm");
  EXPECT_EQ(copy.GetTailLength(), 189630);
  // The meters' maxima come along.
  EXPECT_EQ(copy.GetCore().GetBand(2).GetPeakFollower().maxima[0],
            first.mixer.GetCore().GetBand(2).GetPeakFollower().maxima[0]);

  CInputValues copyValues(copy);
  copyValues.Set(0, 7.0);
  // Far from the first mixer's +6 dB in this band and 0 dB overall, so that any state the two
  // shared would show.
  copyValues.Set(BandParam(2, CStereoMixerChannel::kGainParam), -20.0);
  copyValues.Set(CStereoMBMixer::kGainParam, -10.0);
  CChannelBuffers copyOut(2, 512);
  for (int b = 0; b < 10; ++b) copy.Process(MakeBlock(&first.in->Streams(), &copyOut.Streams(), 512));
  copy.UpdateOutputs();
  copy.SyncOutputs();
  // Curve 4 is B3. It shows the band's own -20 dB and leaves out the global -10 dB.
  EXPECT_NEAR(copy.GetOutputCurvesValues().GetValue(4).Evaluate(894.0), -20.0, 0.1);
  // A tone of amplitude 0.5 has an RMS of 0.354. At -20 - 10 = -30 dB about 0.011 of it is left,
  // plus a little from the neighbouring bands, well under the limit.
  EXPECT_LT(Rms(copyOut.Channel(0)), 0.1);

  // Both are synced, not just the first, so that their histories stay alike for the exact
  // comparison.
  first.Sync();
  second.Sync();
  for (int b = 0; b < 10; ++b) {
    first.Tone(1000.0, 0.5);
    second.Tone(1000.0, 0.5);
    ASSERT_EQ(first.out->Channel(0), second.out->Channel(0)) << b;
    ASSERT_EQ(first.out->Channel(1), second.out->Channel(1)) << b;
  }
  EXPECT_NEAR(first.Curve(4, 894.0), 6.0, 0.1);
  first.mixer.UpdateOutputs();
  second.mixer.UpdateOutputs();
  for (int i = 0; i < 48; ++i)
    EXPECT_EQ(first.mixer.GetOutputParamsValues().GetValue(i), second.mixer.GetOutputParamsValues().GetValue(i)) << i;
  // The first mixer has to go on working once the clone is destroyed, so it may hold nothing that
  // belonged to the clone.
  clone.reset();
  first.Tone(1000.0, 0.5);
  EXPECT_NEAR(first.Curve(4, 894.0), 6.0, 0.1);
}

// After Initialize with a largest block and the first sync, a long run of
// blocks with ramps, band-count changes, mute and solo, "Analysis" flips
// and silent stretches, updating and syncing the outputs every 1,024
// samples, allocates nothing.
TEST(StereoMBMixer, ProcessingAllocatesNothingAfterTheFirstSync) {
  CStereoMBMixer mixer;
  TestSupport::InitializeFilter(mixer, TestSupport::CMultibandWorkout::kBlock);
  TestSupport::CMultibandWorkout workout(mixer);
  workout.extraChanges = [&workout](int n) {
    // The pattern repeats every 800: "Analysis" goes off at 90 and on again at 490, and the global
    // spread goes to -50 at 110 and back to 0 at 510.
    const bool first = n % 800 < 400;
    if (n % 400 == 90) workout.Change(CStereoMBMixer::kAnalysisParam, first ? 0.0 : 1.0);
    if (n % 400 == 110) workout.Change(CStereoMBMixer::kSpreadParam, first ? -50.0 : 0.0);
  };
  double gain = 0.0;
  workout.extraRamps = [&gain](CBlockVariations& variations) {
    // The gain climbs in steps of 1 up to 7 and then drops back to -6, so each ramp has a new end
    // value. The global gain runs the opposite way, which makes both channels ramp in the same
    // block.
    gain = gain > 6.0 ? -6.0 : gain + 1.0;
    variations.Change(BandParam(3, CStereoMixerChannel::kGainParam), gain);
    variations.Change(CStereoMBMixer::kGainParam, -gain);
  };
  // Comes after the mixer and the workout with its two callbacks, so that what they allocate while
  // being set up is not counted.
  TestSupport::CAllocationCounter counter;
  workout.Run(10000);
  EXPECT_EQ(counter.GetCount(), 0);
}
