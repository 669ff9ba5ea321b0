/*
 * Builds the parameter tables of a multiband filter from the parameters of one band and compares
 * them with names, ranges, defaults and texts written out by hand. MixerBuilder supplies the
 * settings; the band parameters come either from a real mixer channel or from the two plain ones
 * of TwoParams. Row order is part of what is tested, because values are found by position: "Bands"
 * first, then for each band its switches, its own parameters and the crossover to the next band.
 */
#include "dsp/multiband/MultibandParamsBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dsp/multiband/StereoMixerChannel.h"
#include "dsp/valuetext/LogPositionMapper.h"
#include "tests/dsp/support/ParamText.h"

using namespace Pollux::Audio::DSP;
using Pollux::DataModel::Objects::CLogPositionMapper;
using Pollux::DataModel::Objects::CParamInfo;
using Pollux::DataModel::Objects::IConstParamInfo;
using PluginsFilters::CStereoMixerChannel;
using TestSupport::ParamText;

namespace {

// The mixer core's builder: all switches, 20 ... 22000 Hz, 2 digits, 16
// slopes, default 4.
CMultibandParamsBuilder MixerBuilder() {
  // The three switch flags are left at their defaults, which the table test shows to be on.
  // DisabledSwitchesAreLeftOut sets them itself.
  CMultibandParamsBuilder builder;
  builder.minFrequency = 20.0;
  builder.maxFrequency = 22000.0;
  builder.defaultDigits = 2;
  builder.slopeCount = 16;
  builder.defaultSlope = 4;
  return builder;
}

// Collects the names in row order from index first on, so that rows already present before a build
// can be skipped. A first at or past the count gives an empty list.
std::vector<std::string> Names(const CMultibandParamsBuilder::CParamsCollection& params, int first = 0) {
  std::vector<std::string> names;
  for (int i = first; i < params.GetCount(); ++i) names.push_back(params.GetAt(i)->GetName());
  return names;
}

// Takes the first row whose name matches, or null when none does. The range test dereferences the
// result at once, so it must ask only for names the table holds.
const IConstParamInfo* Find(const CMultibandParamsBuilder::CParamsCollection& params, const std::string& name) {
  for (int i = 0; i < params.GetCount(); ++i)
    if (name == params.GetAt(i)->GetName()) return params.GetAt(i);
  return nullptr;
}

// Two band parameters, for the smaller tables.
CMultibandParamsBuilder::CParamsCollection TwoParams() {
  // Two parameters make a band block of 3 + 2 + 2 = 7 rows with all switches on, against 9 for the
  // mixer channel's four, so a position formula with a fixed block size would not fit both.
  CMultibandParamsBuilder::CParamsCollection params(2);
  params.GetItem(0) = CParamInfo(2, 0, 1, 0.5, "A", "", "", nullptr, nullptr);
  params.GetItem(1) = CParamInfo(1, 0, 3, 1, "B", "", "", nullptr, nullptr);
  return params;
}

}  // namespace

// The totals follow from the channel's four inputs and six outputs: 1 + 7 * (3 + 4) + 6 * 2 = 62
// input rows and 7 * 6 = 42 output rows.
TEST(MultibandParamsBuilder, MixerTableHasSixtyTwoInputsAndFortyTwoOutputs) {
  const CStereoMixerChannel channel;
  const CMultibandParamsBuilder builder = MixerBuilder();
  CMultibandParamsBuilder::CParamsCollection inputs, outputs, privateOutputs;
  builder.BuildInputParams(inputs, channel.GetInputParamsInfo(), 7);
  builder.BuildOutputParams(outputs, channel.GetOutputParamsInfo(), 7);
  builder.BuildOutputParams(privateOutputs, channel.GetPrivateOutputParamsInfo(), 7);

  std::vector<std::string> expected = {"Bands"};
  for (int b = 1; b <= 7; ++b) {
    const std::string prefix = "B" + std::to_string(b) + " ";
    for (const char* name : {"Bypass", "Mute", "Solo", "Gain", "Spread", "Pan", "Reset Max"})
      expected.push_back(prefix + name);
    // Crossover rows follow the band below them, and the top band has none above it, so seven
    // bands give six pairs, 1-2 to 6-7.
    if (b < 7) {
      const std::string pair = std::to_string(b) + "-" + std::to_string(b + 1);
      expected.push_back("Freq " + pair);
      expected.push_back("Slope " + pair);
    }
  }
  EXPECT_EQ(Names(inputs), expected);
  // The count is asked for without handing over a table, so it has to agree with the rows that
  // BuildInputParams really appends.
  EXPECT_EQ(builder.GetInputParamCount(channel.GetInputParamsInfo(), 7), 62);

  std::vector<std::string> expectedOutputs;
  for (int b = 1; b <= 7; ++b)
    for (const char* name : {"Peak(L)", "Peak Hold(L)", "Max Peak(L)", "Peak(R)", "Peak Hold(R)", "Max Peak(R)"})
      expectedOutputs.push_back("B" + std::to_string(b) + " " + name);
  EXPECT_EQ(Names(outputs), expectedOutputs);
  EXPECT_EQ(privateOutputs.GetCount(), 0);

  // The band rows sit where the multiband reads them: band b from
  // 1 + b (P + 5), crossover k's frequency at k (P + 5) + P + 4, its slope at
  // (k + 1)(P + 5).
  const int p = 4;
  // With p = 4 a block is 9 rows. B3 starts at 1 + 2 * 9 = 19, so its Solo is row 21 and its Gain
  // row 22. The last crossover has its frequency at 5 * 9 + 8 = 53 and its slope at 54, just
  // before B7 starts at 55.
  EXPECT_STREQ(inputs.GetAt(1 + 2 * (p + 5) + 2)->GetName(), "B3 Solo");
  EXPECT_STREQ(inputs.GetAt(2 * (p + 5) + 4)->GetName(), "B3 Gain");
  EXPECT_STREQ(inputs.GetAt(5 * (p + 5) + p + 4)->GetName(), "Freq 6-7");
  EXPECT_STREQ(inputs.GetAt(6 * (p + 5))->GetName(), "Slope 6-7");
}

TEST(MultibandParamsBuilder, RowsCarryTheirRangesFormattersAndMappers) {
  const CStereoMixerChannel channel;
  CMultibandParamsBuilder::CParamsCollection inputs;
  MixerBuilder().BuildInputParams(inputs, channel.GetInputParamsInfo(), 7);

  const IConstParamInfo& bands = *Find(inputs, "Bands");
  EXPECT_EQ(bands.GetType(), 1);
  EXPECT_EQ(bands.GetMin(), 1);
  EXPECT_EQ(bands.GetMax(), 7);
  EXPECT_EQ(ParamText(bands, 5), "5");

  const IConstParamInfo& mute = *Find(inputs, "B2 Mute");
  EXPECT_EQ(mute.GetType(), 0);
  EXPECT_EQ(mute.GetMax(), 1);
  EXPECT_EQ(mute.GetDefault(), 0);
  EXPECT_EQ(ParamText(mute, 0), "Off");
  EXPECT_EQ(ParamText(mute, 1), "On");

  // A band parameter is the band filter's, renamed.
  const IConstParamInfo& gain = *Find(inputs, "B3 Gain");
  const IConstParamInfo& own = *channel.GetInputParamsInfo().GetAt(CStereoMixerChannel::kGainParam);
  EXPECT_EQ(gain.GetType(), own.GetType());
  EXPECT_EQ(gain.GetMin(), -60);
  EXPECT_EQ(gain.GetMax(), 60);
  EXPECT_EQ(gain.GetDefault(), 0);
  EXPECT_STREQ(gain.GetUnit(), "dB");
  // Equality with the channel's own text shows that the renamed row kept its formatter; the
  // literal then pins the format to one decimal and an explicit plus sign.
  EXPECT_EQ(ParamText(gain, 3.04), ParamText(own, 3.04));
  EXPECT_EQ(ParamText(gain, 3.04), "+3.0");
  EXPECT_EQ(gain.GetPositionMapper()->ValueToPosition(30), own.GetPositionMapper()->ValueToPosition(30));

  const IConstParamInfo& freq = *Find(inputs, "Freq 3-4");
  EXPECT_EQ(freq.GetType(), 2);
  EXPECT_EQ(freq.GetMin(), 20);
  EXPECT_EQ(freq.GetMax(), 22000);
  EXPECT_STREQ(freq.GetUnit(), "Hz");
  EXPECT_EQ(ParamText(freq, 1234.4), "1234");
  ASSERT_NE(dynamic_cast<const CLogPositionMapper*>(freq.GetPositionMapper()), nullptr);
  // On a logarithmic scale the middle of the range is the geometric mean, about 663 Hz. A linear
  // mapper would put 0.5 at 11010 Hz.
  EXPECT_NEAR(freq.GetPositionMapper()->ValueToPosition(std::sqrt(20.0 * 22000.0)), 0.5, 1e-12);

  const IConstParamInfo& slope = *Find(inputs, "Slope 1-2");
  EXPECT_EQ(slope.GetType(), 1);
  EXPECT_EQ(slope.GetMin(), 1);
  EXPECT_EQ(slope.GetMax(), 16);
  EXPECT_EQ(slope.GetDefault(), 4);
  EXPECT_STREQ(slope.GetUnit(), "");
  // The value counts steps of 6 dB per octave, so 4 reads as 4 * 6 = 24 and the largest, 16, as
  // 96.
  EXPECT_EQ(ParamText(slope, 4), "24 dB/oct");
  EXPECT_EQ(ParamText(slope, 1), "6 dB/oct");
  EXPECT_EQ(ParamText(slope, 16), "96 dB/oct");
}

TEST(MultibandParamsBuilder, BandCountDefaultsAndOneBand) {
  const CMultibandParamsBuilder::CParamsCollection bandParams = TwoParams();
  struct CCase {
    int bands;
    double expectedDefault;
  };
  // The default is half the band count rounded up: 7 gives 4 and 5 gives 3. A single band still
  // gives 1, which keeps the default at or above the row's minimum.
  for (const CCase& c : {CCase{7, 4}, CCase{5, 3}, CCase{2, 1}, CCase{1, 1}}) {
    CMultibandParamsBuilder::CParamsCollection inputs;
    MixerBuilder().BuildInputParams(inputs, bandParams, c.bands);
    EXPECT_EQ(inputs.GetAt(0)->GetMax(), c.bands);
    EXPECT_EQ(inputs.GetAt(0)->GetDefault(), c.expectedDefault) << c.bands;
  }

  CMultibandParamsBuilder::CParamsCollection one;
  MixerBuilder().BuildInputParams(one, bandParams, 1);
  // A single band has no crossover, so the table ends with the band's own parameters: 1 + 3 + 2 =
  // 6 rows.
  EXPECT_EQ(Names(one), (std::vector<std::string>{"Bands", "B1 Bypass", "B1 Mute", "B1 Solo", "B1 A", "B1 B"}));
  EXPECT_EQ(one.GetAt(0)->GetMin(), 1);
  EXPECT_EQ(MixerBuilder().GetInputParamCount(bandParams, 1), 6);
}

TEST(MultibandParamsBuilder, DisabledSwitchesAreLeftOut) {
  const CMultibandParamsBuilder::CParamsCollection bandParams = TwoParams();
  struct CCase {
    bool bypass, mute, solo;
    std::vector<std::string> names;
  };
  // A switch that is on adds one row per band: two bands with two parameters give 1 + 2 * 2 + 2 =
  // 7 rows without switches, 9 with one and 11 with two. The crossover rows stay in each case.
  const CCase cases[] = {
      {false, false, false, {"Bands", "B1 A", "B1 B", "Freq 1-2", "Slope 1-2", "B2 A", "B2 B"}},
      {false, true, false, {"Bands", "B1 Mute", "B1 A", "B1 B", "Freq 1-2", "Slope 1-2", "B2 Mute", "B2 A", "B2 B"}},
      {true,
       false,
       true,
       {"Bands", "B1 Bypass", "B1 Solo", "B1 A", "B1 B", "Freq 1-2", "Slope 1-2", "B2 Bypass", "B2 Solo", "B2 A",
        "B2 B"}},
  };
  for (const CCase& c : cases) {
    CMultibandParamsBuilder builder = MixerBuilder();
    builder.withBypass = c.bypass;
    builder.withMute = c.mute;
    builder.withSolo = c.solo;
    // Rows are appended after what the collection holds.
    CMultibandParamsBuilder::CParamsCollection inputs(1);
    builder.BuildInputParams(inputs, bandParams, 2);
    // Row 0 was there before the build. Names skips it, and GetInputParamCount leaves it out as
    // well, since it counts only the rows to be added.
    EXPECT_EQ(Names(inputs, 1), c.names);
    EXPECT_EQ(builder.GetInputParamCount(bandParams, 2), int(c.names.size()));
  }
}

// The lists run from two bands with one crossover to seven bands with six. The values are rounded
// to two significant digits, and the comparison is exact, so the rounding must land on the very
// double the literal stands for.
TEST(MultibandParamsBuilder, DefaultCrossoversSpreadFromEightyHertz) {
  const CMultibandParamsBuilder::CParamsCollection bandParams = TwoParams();
  const std::vector<std::vector<double>> expected = {
      {80},
      {80, 3400},
      {80, 1300, 5400},
      {80, 760, 2900, 11000},
      {80, 520, 3400, 6300, 12000},
      {80, 400, 2000, 3900, 7800, 16000},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int bands = int(i) + 2;
    CMultibandParamsBuilder::CParamsCollection inputs;
    MixerBuilder().BuildInputParams(inputs, bandParams, bands);
    std::vector<double> defaults;
    // With two band parameters the frequency of crossover k is row 7k + 6: row 6 for the first, 13
    // for the second.
    for (int k = 0; k + 1 < bands; ++k) defaults.push_back(inputs.GetAt(k * (2 + 5) + 2 + 4)->GetDefault());
    EXPECT_EQ(defaults, expected[i]) << bands << " bands";
  }

  // Without rounding; the second half heads for the maximum frequency, the
  // first half for 22000 Hz whatever the maximum.
  CMultibandParamsBuilder plain = MixerBuilder();
  plain.defaultDigits = 0;
  // Crossover 1 of seven bands lies 2/7 of the way from 80 to 22000 Hz on a log scale: 80 *
  // 275^(2/7) is about 398. Two digits would make it 400.
  EXPECT_NEAR(plain.GetDefaultCrossoverFrequency(1, 7), 398.0, 0.5);
  plain.maxFrequency = 16000.0;
  EXPECT_NEAR(plain.GetDefaultCrossoverFrequency(1, 7), 398.0, 0.5);
  // The upper half sets out from f0, 4/7 of the way from 80 Hz to the maximum, here about 1652 Hz.
  // Crossover 5 lies 6/7 of the way from there to 16000 Hz, at about 11570 Hz.
  const double f0 = std::pow(80.0, 3.0 / 7.0) * std::pow(16000.0, 4.0 / 7.0);
  EXPECT_NEAR(plain.GetDefaultCrossoverFrequency(5, 7), std::pow(f0, 1.0 / 7.0) * std::pow(16000.0, 6.0 / 7.0), 1e-9);
}
