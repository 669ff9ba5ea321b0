/*
 * Runs a seven-band crossover filter made of mixer channels on tones, silence and parameter ramps,
 * and checks its sound, its crossover coefficients and the state it reports. CFixture holds an
 * initialized CTestMultiband with all bands on, the input values that steer it and a tone source.
 * A test changes a parameter through values.Set, which takes effect at once, then runs blocks and
 * examines `in` and `out`. The crossovers carry state from block to block, so tests that measure
 * levels first play blocks until the transients have died away.
 */
#include "dsp/multiband/MultibandFromFilterBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dsp/multiband/StereoMixerChannel.h"
#include "dsp/multiband/StereoMixerMultiband.h"
#include "tests/dsp/support/MultibandWorkout.h"
#include "tests/dsp/support/ScopeTestSupport.h"
#include "tests/support/AllocationCounter.h"

using namespace Pollux::Audio::DSP;
using PluginsFilters::CStereoMixerChannel;
using TestSupport::CBlockVariations;
using TestSupport::CChannelBuffers;
using TestSupport::CInputValues;
using TestSupport::MakeBlock;

namespace {

const double kRate = 44100.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The mixer core's setup: 20 ... 22000 Hz, 16 slopes, default 4, 7 bands.
CMultibandSetup MixerSetup(int bands = 7) {
  // The crossover defaults are not set here. For seven bands they come out as 80, 400, 2000, 3900,
  // 7800 and 16000 Hz, and the tones and limits used below depend on them.
  CMultibandSetup setup;
  setup.minFrequency = 20.0;
  setup.maxFrequency = 22000.0;
  setup.maxSlope = 16;
  setup.defaultSlope = 4;
  setup.bandCount = bands;
  return setup;
}

// The template with the Clone it leaves to derived classes, and its split
// open to the tests.
class CTestMultiband : public TMultibandFromFilterBase<CStereoMixerChannel> {
 public:
  explicit CTestMultiband(const CMultibandSetup& setup) : TMultibandFromFilterBase<CStereoMixerChannel>(setup) {}
  // The caller owns the copy and has to delete it; the copying test keeps it in a unique_ptr.
  IFilter* Clone() const override { return new CTestMultiband(*this); }
  using TMultibandFromFilterBase<CStereoMixerChannel>::SplitBand;
};

// Value positions with the channel's four parameters.
enum { kBypass = 0, kMute = 1, kSolo = 2 };
// A band block is 9 rows: three switches, four channel parameters, then the frequency and slope of
// the crossover above. Bands count from 0 here, so Switch(3, kSolo) is row 30, the solo of B4.
int Switch(int band, int which) { return band * 9 + 1 + which; }
int BandParam(int band, int param) { return band * 9 + 4 + param; }
// Crossover k separates bands k and k + 1: Freq(2) is row 26, named "Freq 3-4", and its slope
// follows at row 27.
int Freq(int crossover) { return crossover * 9 + 8; }
int Slope(int crossover) { return (crossover + 1) * 9; }

// Converts an amplitude ratio: 0.5 gives -6.02, and 0 gives minus infinity.
double dB(double x) { return 20.0 * std::log10(x); }

// A 7-band multiband at 44.1 kHz with its defaults, its input values and
// blocks of a stereo tone (the right channel a quarter period later).
struct CFixture : TestSupport::CStereoTone {
  // Initialize applies the defaults, among them four active bands, so the band count can be raised
  // to seven only afterwards.
  explicit CFixture(int blockSize = 512) : CStereoTone(blockSize), multiband(MixerSetup()), values(multiband) {
    TestSupport::InitializeFilter(multiband, blockSize);
    values.Set(0, 7.0);
  }

  // One block of the tone; the left output is appended to record when given.
  CChannelBuffers& Tone(double hz, double amplitude, std::vector<float>* record = nullptr) {
    Run(multiband, hz, amplitude);
    // The buffers hold one block, so a longer stretch of output has to be collected here.
    if (record != nullptr) record->insert(record->end(), out->Channel(0).begin(), out->Channel(0).end());
    return *out;
  }
  void Tones(double hz, double amplitude, int blocks) {
    for (int b = 0; b < blocks; ++b) Tone(hz, amplitude);
  }
  bool Silent(CChannelBuffers& output) {
    // The output is filled with -3 first, so that zeros found afterwards must have been written by
    // the multiband. The result is true as long as the tail still rings.
    output.Fill(-3.0f);
    CEmptyStreams silence(2, block);
    return multiband.ProcessSilentInput(MakeBlock(&silence, &output.Streams(), block));
  }

  // Must stay declared before values, which is constructed from it: members are initialized in the
  // order of their declaration.
  CTestMultiband multiband;
  CInputValues values;
};

// Needs at least one sample, as it divides by the count. The squares are summed in double to keep
// rounding small over long recordings.
double Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float x : samples) sum += double(x) * x;
  return std::sqrt(sum / double(samples.size()));
}

// Gives 0 for an empty vector. fmax returns its other argument when one is NaN, so a NaN sample
// does not count towards the peak.
double Peak(const std::vector<float>& samples) {
  double peak = 0.0;
  for (float x : samples) peak = std::fmax(peak, std::fabs(x));
  return peak;
}

// Whether every section and all-pass of every bank has bank 0's
// coefficients.
bool BanksAgree(const CTestMultiband& multiband) {
  // Coefficients are compared exactly, so a bank whose design differs only by rounding does not
  // pass.
  auto same = [](const Algorithm::TButterworthFilter<float>& a, const Algorithm::TButterworthFilter<float>& b) {
    if (a.GetActiveStages() != b.GetActiveStages()) return false;
    for (int k = 0; k < a.GetActiveStages(); ++k) {
      const Algorithm::CSecondOrderStage& x = a.GetStage(k);
      const Algorithm::CSecondOrderStage& y = b.GetStage(k);
      if (x.c0 != y.c0 || x.c1 != y.c1 || x.c2 != y.c2 || x.c3 != y.c3 || x.c4 != y.c4) return false;
    }
    return true;
  };
  const auto& first = multiband.GetBank(0);
  for (int c = 1; c < multiband.GetBankCount(); ++c) {
    const auto& bank = multiband.GetBank(c);
    // Runs over the capacity instead of the active count, so sections and all-passes left idle by
    // the present band count must agree too.
    for (int i = 0; i < first.GetSectionCapacity(); ++i) {
      if (!same(bank.GetSection(i).GetLowPass(), first.GetSection(i).GetLowPass())) return false;
      if (!same(bank.GetSection(i).GetLowPassCopy(), first.GetSection(i).GetLowPassCopy())) return false;
      if (!same(bank.GetSection(i).GetAllPass(), first.GetSection(i).GetAllPass())) return false;
    }
    for (int i = 0; i < first.GetAllPassCapacity(); ++i)
      if (!same(bank.GetAllPass(i), first.GetAllPass(i))) return false;
  }
  return true;
}

// A section of the given order designed at hz, for comparisons.
Algorithm::TButterworthCrossover<float> Section(int order, double hz) {
  // The order is the number the slope parameter holds, and order / 2 second-order stages are
  // reserved: two for order 4. Capacity and order have to be set before Design, which takes the
  // angular frequency per sample.
  Algorithm::TButterworthCrossover<float> section(0, 1);
  for (auto* filter : {&section.GetLowPass(), &section.GetLowPassCopy(), &section.GetAllPass()}) {
    filter->SetCapacity(order / 2);
    filter->SetOrder(order);
  }
  section.Design(2.0 * M_PI * hz / kRate);
  return section;
}

}  // namespace

// The description is complete before Initialize: 1 + 7 * 7 + 6 * 2 = 62 inputs and 7 * 6 = 42
// outputs. The product info is band 0's own object, hence the comparison of addresses.
TEST(MultibandSplit, DescribesTheBandsAndAnswersForBandZero) {
  CTestMultiband multiband(MixerSetup());
  EXPECT_EQ(multiband.GetBandCount(), 7);
  EXPECT_EQ(multiband.GetInputParamsInfo().GetCount(), 62);
  EXPECT_STREQ(multiband.GetInputParamsInfo().GetAt(Freq(2))->GetName(), "Freq 3-4");
  EXPECT_EQ(multiband.GetOutputParamsInfo().GetCount(), 42);
  EXPECT_EQ(multiband.GetOutputParamsValues().GetCount(), 42);
  EXPECT_EQ(multiband.GetPrivateOutputParamsInfo().GetCount(), 0);
  EXPECT_EQ(multiband.GetOutputCurvesInfo().GetCount(), 0);
  EXPECT_EQ(&multiband.GetProductInfo(), &multiband.GetBand(0).GetProductInfo());
  EXPECT_EQ(multiband.GetProcessInfo()->GetInputs().GetCount(), 2);
  EXPECT_EQ(multiband.GetCurrentIOConfiguration()->GetOutputs().GetCount(), 2);
  // One bank of crossovers for each of the two channels.
  EXPECT_EQ(multiband.GetBankCount(), 2);
  EXPECT_EQ(multiband.GetOutputDataSync(), nullptr);
  EXPECT_EQ(multiband.GetLegacyPresets().GetCount(), 0);

  CFixture f;
  EXPECT_EQ(f.multiband.GetTailLength(), 189630);
  EXPECT_EQ(f.multiband.GetLatency(), 0);
  EXPECT_EQ(f.multiband.GetBandParamCount(), 4);
  // Initialize applied the defaults: 4 bands of 7, crossovers designed.
  CTestMultiband fresh(MixerSetup());
  TestSupport::InitializeFilter(fresh);
  EXPECT_EQ(fresh.GetActiveBands(), 4);
  EXPECT_DOUBLE_EQ(fresh.GetOmega(0, 1), 2.0 * M_PI * 400.0 / kRate);
  // Four bands need three splits but only two all-passes, because the lowest crossover needs none:
  // all-pass i goes with crossover i + 1.
  EXPECT_EQ(fresh.GetBank(1).GetActiveSections(), 3);
  EXPECT_EQ(fresh.GetBank(1).GetActiveAllPasses(), 2);
}

// An all-pass sum keeps the input's level but not its phase, so RMS values are compared instead of
// samples. Three is the smallest band count that uses an all-pass.
TEST(MultibandSplit, UnityBandsSumToAnAllPass) {
  for (int bands : {3, 4, 7}) {
    for (double hz : {50.0, 1000.0, 10000.0}) {
      CFixture f;
      f.values.Set(0, bands);
      // 40 * 512 = 20480 samples, nearly half a second, let the filters settle before anything is
      // measured.
      f.Tones(hz, 0.5, 40);
      std::vector<float> output;
      std::vector<float> input;
      // Seven blocks give 3584 samples, enough for the 3528 kept below. A stretch of 882 samples
      // is 20 ms: one period at 50 Hz, 20 at 1 kHz and 200 at 10 kHz.
      for (int b = 0; b < 7; ++b) {
        f.Tone(hz, 0.5, &output);
        input.insert(input.end(), f.in->Channel(0).begin(), f.in->Channel(0).end());
      }
      // Whole periods of every tone: 882 samples.
      output.resize(4 * 882);
      input.resize(4 * 882);
      EXPECT_NEAR(dB(Rms(output) / Rms(input)), 0.0, 0.01) << bands << " bands, " << hz << " Hz";
    }
  }
}

TEST(MultibandSplit, OneOrTwoBandsNeedNoAllPass) {
  CFixture f;
  f.values.Set(0, 1.0);
  f.values.Set(BandParam(0, CStereoMixerChannel::kGainParam), 6.0);
  // Has no effect while only one band is on; it counts once the band count goes to two.
  f.values.Set(BandParam(1, CStereoMixerChannel::kGainParam), -6.0);
  EXPECT_EQ(f.multiband.GetActiveBands(), 1);
  f.Tone(300.0, 0.5);
  // +6 dB is a factor of 10^(6/20) = 10^0.3, about 1.995.
  for (int i = 0; i < f.block; i += 37) EXPECT_FLOAT_EQ(f.out->At(0, i), float(f.in->At(0, i) * std::pow(10.0, 0.3)));

  // Two bands: band 1 + band 0 of one crossover at 80 Hz, slope 4.
  f.values.Set(0, 2.0);
  // Clears the crossovers, so that the multiband starts from the same zero state as the separate
  // section it is compared with.
  f.multiband.Reset();
  Algorithm::TButterworthCrossover<float> section = Section(4, 80.0);
  const float g0 = float(std::pow(10.0, 0.3)), g1 = float(std::pow(10.0, -0.3));
  f.Tone(300.0, 0.5);
  for (int i = 0; i < f.block; ++i) {
    // Split advances the filters' state, so every sample has to pass through it in order; this
    // loop cannot skip samples as the one above does.
    const Algorithm::TCrossoverBands<float> bands = section.Split(f.in->At(0, i));
    const float expected = float(g1 * bands.high) + float(g0 * bands.low);
    ASSERT_NEAR(f.out->At(0, i), expected, 1e-6) << i;
  }
}

TEST(MultibandSplit, MuteFadesABandOutAfterSwitchingItToItsDryOutput) {
  // Two bands, so that no all-pass delays the fade: 200 Hz lies in B2,
  // above the crossover at 80 Hz.
  CFixture muted(441), reference(441);
  // Both get the same history, so any later difference comes from the mute alone. A block of 441
  // samples is 10 ms at 44.1 kHz, exactly one fade.
  for (CFixture* f : {&muted, &reference}) {
    f->values.Set(0, 2.0);
    f->Tones(200.0, 0.5, 100);
  }
  muted.values.Set(Switch(1, kMute), 1.0);
  // Bypassed at once, faded in 10 ms.
  EXPECT_FALSE(muted.multiband.GetBypassManager(1).IsActive());
  // A fader state of true means that the band is being silenced or already is. B1 is untouched, so
  // its bypass manager stays active.
  EXPECT_TRUE(muted.multiband.GetFader(1).GetState());
  EXPECT_TRUE(muted.multiband.GetBypassManager(0).IsActive());

  muted.Tone(200.0, 0.5);
  reference.Tone(200.0, 0.5);
  // Sample i should carry 1 - i / 441 of the reference: all of it at 0, about half at 220. The low
  // band is not faded, and the tolerance covers its small share.
  for (int i = 0; i < 441; ++i)
    ASSERT_NEAR(muted.out->At(0, i), (1.0 - i / 441.0) * reference.out->At(0, i), 0.001) << i;
  std::vector<float> after;
  muted.Tone(200.0, 0.5, &after);
  EXPECT_FALSE(muted.multiband.GetFader(1).IsFading());
  EXPECT_LT(Peak(after), 0.001);  // what the low band lets through
}

TEST(MultibandSplit, SoloSilencesTheOtherBandsAndMuteWinsOverIt) {
  // The fades reach the output through the all-passes of the bands above:
  // a block later.
  CFixture f(441);
  f.values.Set(Switch(3, kSolo), 1.0);
  // A solo acts through the faders of the six other bands, although their own mute switches stay
  // off.
  for (int b = 0; b < 7; ++b) EXPECT_EQ(f.multiband.GetFader(b).GetState(), b != 3) << b;
  std::vector<float> low, inside;
  // 200 Hz lies in B2, between 80 and 400 Hz, so next to nothing of it should remain once the
  // fades are through.
  f.Tones(200.0, 0.5, 2);
  f.Tone(200.0, 0.5, &low);
  EXPECT_LT(Peak(low), 0.001);
  f.Tones(3000.0, 0.5, 4);
  f.Tone(3000.0, 0.5, &inside);
  EXPECT_GT(Peak(inside), 0.3);  // B4: 2000 ... 3900 Hz

  // B4 still has its solo on, so the other bands stay silent, and muting it leaves no band
  // sounding.
  f.values.Set(Switch(3, kMute), 1.0);
  EXPECT_TRUE(f.multiband.GetFader(3).GetState());
  EXPECT_FALSE(f.multiband.GetBypassManager(3).IsActive());
  std::vector<float> none;
  f.Tones(3000.0, 0.5, 2);
  f.Tone(3000.0, 0.5, &none);
  EXPECT_LT(Peak(none), 1e-4);
}

// One band means no crossover in the path, so the bypassed output must equal the input to the bit.
// The 6 dB gain is there to make a late or faded switch visible.
TEST(MultibandSplit, BypassSwitchesAtOnce) {
  CFixture f;
  f.values.Set(0, 1.0);
  f.values.Set(BandParam(0, CStereoMixerChannel::kGainParam), 6.0);
  f.Tone(300.0, 0.5);
  f.values.Set(Switch(0, kBypass), 1.0);
  f.Tone(300.0, 0.5);
  EXPECT_EQ(f.out->Channel(0), f.in->Channel(0));
  EXPECT_EQ(f.out->Channel(1), f.in->Channel(1));
  f.values.Set(Switch(0, kBypass), 0.0);
  f.Tone(300.0, 0.5);
  // Sample 0 of the next block already has the full gain, so leaving the bypass is not faded
  // either.
  EXPECT_FLOAT_EQ(f.out->At(0, 0), float(f.in->At(0, 0) * std::pow(10.0, 0.3)));
}

TEST(MultibandSplit, BandsAboveTheBandCountStopAndKeepTheirMeters) {
  CFixture f;
  f.Tones(1000.0, 0.5, 10);
  f.multiband.UpdateOutputs();
  std::vector<double> before;
  for (int i = 0; i < 42; ++i) before.push_back(f.multiband.GetOutputParamsValues().GetValue(i));
  // The gathered values are the bands' own, band after band.
  for (int b = 0; b < 7; ++b)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(before[std::size_t(6 * b + j)], f.multiband.GetBand(b).GetOutputParamsValues().GetValue(j));

  // Bands stop from the top: B1 to B3 go on, B4 to B7 stand still. With six meters per band, the
  // values that must not move start at 3 * 6 = 18.
  f.values.Set(0, 3.0);
  EXPECT_EQ(f.multiband.GetActiveBands(), 3);
  EXPECT_EQ(f.multiband.GetBank(0).GetActiveSections(), 2);
  // 60 Hz lies below the first crossover, and this tone is twice as loud as the one before, so
  // B1's meters have to move.
  f.Tones(60.0, 1.0, 20);
  f.multiband.UpdateOutputs();
  for (int i = 0; i < 42; ++i) {
    const double now = f.multiband.GetOutputParamsValues().GetValue(i);
    if (i >= 18) {
      EXPECT_EQ(now, before[std::size_t(i)]) << i;  // B4 ... B7
    }
  }
  EXPECT_NE(f.multiband.GetOutputParamsValues().GetValue(0), before[0]);  // B1 Peak(L)
}

TEST(MultibandSplit, SilentInputRingsOutThroughTheBandsThenClearsTheOutput) {
  CFixture f;
  // Nothing has been played yet, so there is no tail to ring out.
  EXPECT_FALSE(f.multiband.IsActive());
  f.Tones(1000.0, 0.5, 20);
  EXPECT_TRUE(f.multiband.IsActive());

  CChannelBuffers output(2, f.block);
  int blocks = 0;
  while (f.Silent(output)) ++blocks;
  // Every band's silent path plays out its tail of 189630 samples.
  EXPECT_GE(blocks * f.block, 189630);
  // Together the two limits allow 371 to 374 blocks of 512 samples; 370 blocks would end 190
  // samples short of the tail.
  EXPECT_LE(blocks * f.block, 189630 + 4 * f.block);
  EXPECT_FALSE(f.multiband.IsActive());
  EXPECT_EQ(output.Channel(0), std::vector<float>(std::size_t(f.block), 0.0f));
  EXPECT_EQ(output.Channel(1), std::vector<float>(std::size_t(f.block), 0.0f));
  // Later silent blocks stay cleared; music makes the multiband active again.
  EXPECT_FALSE(f.Silent(output));
  EXPECT_EQ(output.Channel(0), std::vector<float>(std::size_t(f.block), 0.0f));
  f.Tone(1000.0, 0.5);
  EXPECT_TRUE(f.multiband.IsActive());
  EXPECT_TRUE(f.Silent(output));
}

TEST(MultibandSplit, FreqRampsRedesignEverySecondSampleOnTheFirstBank) {
  CFixture f;
  CBlockVariations variations(f.multiband);
  variations.SetStart(0, 7.0);
  variations.Change(Freq(2), 2200.0);  // from 2000 Hz, 40 Hz per sample over 5
  const IConstFilterPropertiesVariations& ramp = variations.Prepare(5);
  // Preparing the ramp leaves the filter alone: crossover 2 still has the design for its start
  // value.
  EXPECT_EQ(f.multiband.GetBank(0).GetSection(2).GetLowPass().GetStage(0).c0,
            Section(4, 2000.0).GetLowPass().GetStage(0).c0);

  // Five samples: designs after samples 1 and 3, the last at 2000 + 4 * 40.
  f.multiband.SplitBand(2, 5, &ramp);
  // Samples count from 0, so the design made after sample 3 is the one for sample 4, at 2160 Hz.
  // The end value of 2200 Hz is not reached within the split.
  const Algorithm::TButterworthCrossover<float> expected = Section(4, 2160.0);
  const auto& designed = f.multiband.GetBank(0).GetSection(2);
  // Order 4 has two stages. The small tolerance leaves room for rounding in the ramp's way to 2160
  // Hz.
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(designed.GetLowPass().GetStage(k).c3, expected.GetLowPass().GetStage(k).c3, 1e-12) << k;
    EXPECT_NEAR(designed.GetAllPass().GetStage(k).c0, expected.GetAllPass().GetStage(k).c0, 1e-12) << k;
  }
  EXPECT_TRUE(BanksAgree(f.multiband));

  // A whole block ramping every crossover ends on the end values, every bank
  // with the first bank's coefficients.
  CBlockVariations all(f.multiband);
  all.SetStart(0, 7.0);
  // Ascending, and each different from its crossover's default, so that every crossover really
  // moves.
  const double ends[6] = {100, 500, 1500, 5000, 9000, 14000};
  for (int k = 0; k < 6; ++k) all.Change(Freq(k), ends[k]);
  CChannelBuffers in(2, 512, 0.25f), out(2, 512);
  f.multiband.Process(MakeBlock(&in.Streams(), &out.Streams(), 512, &all.Prepare(512)));
  EXPECT_TRUE(BanksAgree(f.multiband));
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(f.multiband.GetOmega(0, k), 2.0 * M_PI * ends[k] / kRate) << k;
  for (float x : out.Channel(0)) ASSERT_TRUE(std::isfinite(x));
}

TEST(MultibandSplit, BandControlsAreHeldToWhatTheBanksCanDo) {
  struct CCase {
    double value;
    int bands;
  };
  // The fixture has already set seven bands, so NaN giving 4 means a return to the default, not
  // keeping the last value. Fractions are cut off, 3.9 to 3. 1e300 does not fit an int, so it has
  // to be limited before it is converted.
  for (const CCase& c : {CCase{0, 1}, CCase{-3, 1}, CCase{kNaN, 4}, CCase{3.9, 3}, CCase{9, 7}, CCase{1e300, 7}}) {
    CFixture f;
    f.values.Set(0, c.value);
    EXPECT_EQ(f.multiband.GetActiveBands(), c.bands) << c.value;
  }

  struct CSlope {
    double value;
    int order;
  };
  // Slopes are rounded to the nearest, 2.6 to 3, unlike the band count. They are held to 1 ... 16,
  // and NaN gives the default 4.
  for (const CSlope& c : {CSlope{40, 16}, CSlope{0, 1}, CSlope{kNaN, 4}, CSlope{2.6, 3}}) {
    CFixture f;
    f.values.Set(Slope(1), c.value);
    const auto& section = f.multiband.GetBank(1).GetSection(1);
    // The order is read back from the filters: the pole angle step is pi / order, and the all-pass
    // has order / 2 stages, so 16 gives 8, 3 gives 1 and 1 gives none. Using bank 1 shows that the
    // change reaches the second channel too.
    EXPECT_DOUBLE_EQ(section.GetLowPass().GetPoleAngleStep(), M_PI / c.order) << c.value;
    EXPECT_EQ(f.multiband.GetBank(1).GetAllPass(0).GetActiveStages(), c.order / 2) << c.value;
  }

  struct CFreq {
    double value;
    double hz;
  };
  // 30000 Hz ends at 21609, which is 0.49 * 44100: at this rate the limit below half the sampling
  // rate is tighter than the parameter's maximum of 22000. NaN gives this crossover's default,
  // 2000 Hz.
  for (const CFreq& c : {CFreq{30000, 21609}, CFreq{5, 20}, CFreq{kNaN, 2000}, CFreq{1234.5, 1234.5}}) {
    CFixture f;
    f.values.Set(Freq(2), c.value);
    EXPECT_NEAR(f.multiband.GetOmega(0, 2), 2.0 * M_PI * c.hz / kRate, 1e-12) << c.value;
  }
}

TEST(MultibandSplit, TooFewStreamsClearTheOutputs) {
  CFixture f;
  // The outputs start at 0.7, so zeros afterwards must have been written. A stream is missing
  // first on the output side, then on the input side.
  CChannelBuffers stereo(2, 64, 0.5f), mono(1, 64, 0.5f), out(2, 64, 0.7f), oneOut(1, 64, 0.7f);
  f.multiband.Process(MakeBlock(&stereo.Streams(), &oneOut.Streams(), 64));
  EXPECT_EQ(oneOut.Channel(0), std::vector<float>(64, 0.0f));
  f.multiband.Process(MakeBlock(&mono.Streams(), &out.Streams(), 64));
  EXPECT_EQ(out.Channel(1), std::vector<float>(64, 0.0f));
  EXPECT_FALSE(f.multiband.IsActive());
}

TEST(MultibandSplit, CopiesAndResetsStartFromCleanCrossovers) {
  CFixture f;
  f.Tones(1000.0, 0.5, 4);
  std::unique_ptr<IFilter> clone(f.multiband.Clone());
  // The cast to a reference throws if Clone returns another type, which ends the test here.
  CTestMultiband& copy = dynamic_cast<CTestMultiband&>(*clone);
  EXPECT_EQ(copy.GetActiveBands(), 7);
  EXPECT_TRUE(copy.IsActive());
  EXPECT_EQ(copy.GetInputParamsInfo().GetCount(), 62);
  // A copied manager that still pointed to the source's band would run the source's filter, so
  // each one must point into its own object.
  for (int b = 0; b < 7; ++b) EXPECT_EQ(copy.GetBypassManager(b).GetFilter(), &copy.GetBand(b)) << b;
  EXPECT_EQ(copy.GetBand(2).GetPeakFollower().maxima[0], f.multiband.GetBand(2).GetPeakFollower().maxima[0]);

  // Undesigned until its first parameter change: silence.
  CChannelBuffers out(2, f.block, 1.0f);
  copy.Process(MakeBlock(&f.in->Streams(), &out.Streams(), f.block));
  EXPECT_EQ(Peak(out.Channel(0)), 0.0);
  // Changing a value designs the copy's crossovers; only then can the tone come through.
  CInputValues copyValues(copy);
  copyValues.Set(0, 7.0);
  copy.Reset();
  copy.Process(MakeBlock(&f.in->Streams(), &out.Streams(), f.block));
  EXPECT_GT(Peak(out.Channel(0)), 0.4);

  // Reset clears every crossover: silence in, silence out.
  f.multiband.Reset();
  // The output starts at 1, so exact zeros show both that it was written and that no crossover
  // kept any state.
  CChannelBuffers zeros(2, 512), after(2, 512, 1.0f);
  f.multiband.Process(MakeBlock(&zeros.Streams(), &after.Streams(), 512));
  EXPECT_EQ(Peak(after.Channel(0)), 0.0);
  EXPECT_EQ(Peak(after.Channel(1)), 0.0);

  // Released buffers grow again with the next block.
  f.multiband.Uninitialize();
  f.Tone(1000.0, 0.5);
  EXPECT_GT(Peak(f.out->Channel(0)), 0.4);
}

TEST(MultibandSplit, SyncOutputsRebuildsTheBandResponsesOnlyAfterAChange) {
  CFixture f;
  EXPECT_TRUE(f.multiband.AreResponsesDirty());
  f.multiband.SyncOutputs();
  EXPECT_FALSE(f.multiband.AreResponsesDirty());
  // This reference stays in use after the next SyncOutputs: the responses are rebuilt in place,
  // and it then shows the moved crossover.
  const auto& responses = f.multiband.GetResponses();
  ASSERT_EQ(responses.GetBandCount(), 7);
  EXPECT_NEAR(responses.GetBand(0).Evaluate(20.0), 1.0, 1e-3);
  // At the crossover frequency the band passes half the amplitude: 20 * log10(0.5) = -6.02 dB.
  EXPECT_NEAR(dB(responses.GetBand(1).Evaluate(80.0)), -6.02, 0.01);
  EXPECT_NEAR(responses.GetBand(6).Evaluate(20000.0), 1.0, 1e-3);
  // The band channels' curves are current too.
  EXPECT_EQ(f.multiband.GetBand(4).GetResponse(0).GetValue(), 1.0);

  // Moving a crossover only marks the responses as out of date; SyncOutputs rebuilds them.
  f.values.Set(Freq(0), 160.0);
  EXPECT_TRUE(f.multiband.AreResponsesDirty());
  f.multiband.SyncOutputs();
  EXPECT_NEAR(dB(responses.GetBand(1).Evaluate(160.0)), -6.02, 0.01);
}

// After Initialize with a largest block, a long run of blocks with band
// count changes, switch flips, "Freq" ramps, silent stretches and output
// syncs every 1,024 samples allocates nothing.
TEST(MultibandSplit, ProcessingAllocatesNothingAfterInitialize) {
  CTestMultiband multiband(MixerSetup());
  TestSupport::InitializeFilter(multiband, TestSupport::CMultibandWorkout::kBlock);
  TestSupport::CMultibandWorkout workout(multiband);
  // Created after the multiband and the workout, so that their own setup allocations are not
  // counted.
  TestSupport::CAllocationCounter counter;
  workout.Run(10000);
  EXPECT_EQ(counter.GetCount(), 0);
}
