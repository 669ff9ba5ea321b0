/*
 * Checks gain curves against closed-form Butterworth values. A cascade response multiplies the
 * gains of its biquads and of an optional first-order stage, and must survive a round trip through
 * a stream. The band responses take their coefficients from a crossover bank in Build: each active
 * section yields one cascade response, and the bands combine the squares of these gains. A curve
 * therefore shows the bank as it was at the last Build, so the tests design first, build next and
 * read last.
 */
#include "dsp/algorithms/ButterworthCrossover.h"
#include "dsp/algorithms/CrossoverBandResponses.h"
#include "dsp/algorithms/FilterCascadeGainResponse.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Pollux::Audio::DSP::Algorithm;
using Tests::CTestDataStream;

namespace {

typedef TButterworthCrossoverBank<float> CBank;

const double kRate = 44100.0;

// Angle in radians per sample, the unit Design takes: 1000 Hz gives about 0.1425.
double Omega(double hz) { return 2.0 * M_PI * hz / kRate; }
double dB(double gain) { return 20.0 * std::log10(gain); }

// A bank of `bands` bands of one order, every section designed.
std::unique_ptr<CBank> DesignedBank(int order, int bands, const std::vector<double>& hz) {
  std::unique_ptr<CBank> bank(new CBank(order, bands));
  // A bank has one section fewer than bands, so hz needs at least bands - 1 entries; the index is
  // not checked.
  for (int i = 0; i < bank->GetSectionCapacity(); ++i) bank->GetSection(i).Design(Omega(hz[std::size_t(i)]));
  return bank;
}

CFilterCascadeGainResponse TwoSections() {
  CFilterCascadeGainResponse response;
  response.GetBiquads().SetSize(2, true);
  response.GetBiquads()[0].SetCoefficients(0.5, 0.1, 0.0, 0.2, 0.0);
  response.GetBiquads()[1].SetCoefficients(2.0, 0.0, 0.3, 0.0, -0.1);
  response.GetOddFilter().SetCoefficients(0.7, 0.1, 0.05);
  response.SetUseOddStage(true);
  response.SetSampleRate(kRate);
  return response;
}

}  // namespace

TEST(FilterCascadeGainResponse, IsTheProductOfItsSections) {
  CFilterCascadeGainResponse response;
  // With no biquads and the odd stage off the product is empty, hence exactly 1 and not 0.
  EXPECT_EQ(response.Evaluate(1000.0), 1.0);
  response.SetUseOddStage(true);
  EXPECT_EQ(response.Evaluate(1000.0), 0.0);  // a default first-order gain is 0

  const CFilterCascadeGainResponse two = TwoSections();
  for (double hz : {0.0, 700.0, 15000.0}) {
    const double expected =
        two.GetOddFilter().Evaluate(hz) * two.GetBiquads()[0].Evaluate(hz) * two.GetBiquads()[1].Evaluate(hz);
    EXPECT_DOUBLE_EQ(two.Evaluate(hz), expected) << hz;
  }
  EXPECT_EQ(two.GetBiquads()[1].GetInvSampleRate(), 1.0 / kRate);
  // 30 kHz lies above half the rate (22050 Hz), where the cascade reads 0.
  EXPECT_EQ(two.Evaluate(30000.0), 0.0);

  std::unique_ptr<Pollux::Math::IFunction> clone(two.Clone());
  EXPECT_EQ(clone->Evaluate(700.0), two.Evaluate(700.0));
  CFilterCascadeGainResponse rateless = two;
  rateless.SetSampleRate(0.0);
  // A rate of 0 is stored as an inverse of 0, so no infinity enters the gain formulas.
  EXPECT_EQ(rateless.GetOddFilter().GetInvSampleRate(), 0.0);
  EXPECT_EQ(rateless.GetBiquads()[0].GetInvSampleRate(), 0.0);
}

TEST(FilterCascadeGainResponse, LowPassDesignsAtOneKilohertz) {
  // The low-pass of a 2-band bank's section, read through the band responses.
  const double at2k[] = {-7.025, -12.388, -18.260, -24.276};
  for (int order = 1; order <= 4; ++order) {
    SCOPED_TRACE(order);
    std::unique_ptr<CBank> bank = DesignedBank(order, 2, {1000.0});
    CCrossoverBandResponses responses;
    responses.Build(*bank, kRate);
    const CFilterCascadeGainResponse& response = responses.GetResponse(0);
    EXPECT_EQ(response.GetUseOddStage(), order % 2 == 1);
    EXPECT_EQ(response.GetBiquads().GetSize(), order / 2);
    EXPECT_NEAR(response.Evaluate(1000.0), 0.707107, 5e-7);
    EXPECT_NEAR(dB(response.Evaluate(1000.0)), -3.010, 5e-4);
    // The bilinear design warps frequency: the gain is 1/sqrt(1 + r^(2 * order)) with r = tan(pi *
    // 2000 / 44100) / tan(pi * 1000 / 44100), about 2.0102. Order 1 gives -10 * log10(1 + 4.041) =
    // -7.025 dB.
    EXPECT_NEAR(dB(response.Evaluate(2000.0)), at2k[order - 1], 5e-4);
  }
}

TEST(FilterCascadeGainResponse, SavesItsSectionsAsAList) {
  CTestDataStream stream;
  ASSERT_TRUE(TwoSections().Serialize(stream));
  EXPECT_EQ(stream.Names(), (std::vector<std::string>{"biquads", "oddFilter", "useOddStage"}));
  CTestDataStream* list = stream.Child("biquads");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Names(), (std::vector<std::string>{"filter0", "filter1", "filterCount"}));
  EXPECT_EQ(list->Find("filterCount")->i, 2);
  EXPECT_TRUE(list->Child("filter1")->Has("outputCoeff2"));
  EXPECT_TRUE(stream.Child("oddFilter")->Has("outputCoeff1"));

  CFilterCascadeGainResponse read;
  ASSERT_TRUE(read.DeSerialize(stream));
  // `read` is never given a rate here, so equal gains also need its sections to end up with the
  // same inverse rate as the source.
  for (double hz : {0.0, 700.0, 15000.0}) EXPECT_EQ(read.Evaluate(hz), TwoSections().Evaluate(hz));
}

TEST(FilterCascadeGainResponse, SectionCountsAreBoundedAndAnEmptyListEmpties) {
  const struct {
    int count;
    bool accepted;
    // A refused count leaves the 2 sections that TwoSections() put there; 64 is the largest count
    // accepted.
    int sections;  // afterwards
  } cases[] = {{0, true, 0}, {1, true, 1}, {64, true, 64}, {65, false, 2}, {1 << 20, false, 2}, {-1, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    CTestDataStream stream;
    CFilterCascadeGainResponse source;
    // Accepted counts need a real child for each section. For refused ones the source stays empty
    // and only the count written below is out of range.
    source.GetBiquads().SetSize(c.accepted ? c.count : 0, true);
    source.Serialize(stream);
    stream.Child("biquads")->WriteInt("filterCount", c.count);
    // The target starts with the odd stage on, so this false tells whether reading went on past
    // the list.
    stream.WriteBool("useOddStage", false);

    CFilterCascadeGainResponse response = TwoSections();
    const double before = response.Evaluate(700.0);
    EXPECT_EQ(response.DeSerialize(stream), c.accepted);
    EXPECT_EQ(response.GetBiquads().GetSize(), c.sections);
    EXPECT_EQ(response.GetUseOddStage(), !c.accepted);  // a refused list reads nothing
    if (!c.accepted) {
      EXPECT_EQ(response.Evaluate(700.0), before);
    }
  }
}

TEST(FilterCascadeGainResponse, MissingItemsDependOnTheStreamKind) {
  for (bool incremental : {false, true}) {
    SCOPED_TRACE(incremental);
    CTestDataStream stream(incremental);
    TwoSections().Serialize(stream);
    stream.Remove("useOddStage");
    stream.Child("biquads")->Remove("filterCount");
    CFilterCascadeGainResponse response = TwoSections();
    // 9.0 differs from the 0.5 in the stream, so the coefficient shows whether the section was
    // read.
    response.GetBiquads()[0].SetCoefficients(9.0, 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(response.DeSerialize(stream), incremental);
    // The flag starts true. An incremental stream leaves a missing item alone, while a full one
    // turns it to false. Unlike a count out of range, a missing count does not stop the items
    // after the list from being handled.
    EXPECT_EQ(response.GetUseOddStage(), incremental);
    // Without a count only an incremental stream reads the sections held.
    EXPECT_EQ(response.GetBiquads()[0].GetInputCoeff0(), incremental ? 0.5 : 9.0);
  }
}

TEST(CrossoverBandResponses, TwoBandsMeetAtMinusSixDecibels) {
  const double band0At10k[] = {-43.375, -86.633, -129.948, -173.265};
  for (int order : {1, 2, 3, 4, 8}) {
    SCOPED_TRACE(order);
    std::unique_ptr<CBank> bank = DesignedBank(order, 2, {1000.0});
    CCrossoverBandResponses responses;
    responses.Build(*bank, kRate);
    ASSERT_EQ(responses.GetBandCount(), 2);
    // A band's gain is the low-pass gain squared: 0.7071 squared is 0.5, or -6.021 dB, twice the
    // -3.010 dB of the single low-pass.
    EXPECT_NEAR(dB(responses.GetBand(0).Evaluate(1000.0)), -6.021, 5e-4);
    EXPECT_NEAR(dB(responses.GetBand(1).Evaluate(1000.0)), -6.021, 5e-4);
    // The table ends at order 4; order 8 would index past it.
    if (order <= 4) {
      EXPECT_NEAR(dB(responses.GetBand(0).Evaluate(10000.0)), band0At10k[order - 1], 5e-4);
    }
    for (double hz : {10.0, 1000.0, 20000.0})
      EXPECT_NEAR(responses.GetBand(0).Evaluate(hz) + responses.GetBand(1).Evaluate(hz), 1.0, 1e-12) << hz;
  }
}

TEST(CrossoverBandResponses, BandsFollowTheActiveSections) {
  std::unique_ptr<CBank> bank = DesignedBank(4, 4, {200.0, 1000.0, 5000.0});
  CCrossoverBandResponses responses;
  responses.Build(*bank, kRate);
  ASSERT_EQ(responses.GetBandCount(), 4);
  // Holds `responses` by reference, so after a later Build it gives the new gains.
  auto low = [&](int i, double hz) { return std::pow(responses.GetResponse(i).Evaluate(hz), 2.0); };
  for (double hz : {50.0, 600.0, 3000.0, 12000.0}) {
    SCOPED_TRACE(hz);
    EXPECT_NEAR(responses.GetBand(0).Evaluate(hz), low(0, hz), 1e-12);
    // An inner band is what the section below leaves over, times what its own section lets
    // through. The first band lacks the first factor and the last band the second.
    EXPECT_NEAR(responses.GetBand(1).Evaluate(hz), (1.0 - low(0, hz)) * low(1, hz), 1e-12);
    EXPECT_NEAR(responses.GetBand(2).Evaluate(hz), (1.0 - low(1, hz)) * low(2, hz), 1e-12);
    EXPECT_NEAR(responses.GetBand(3).Evaluate(hz), 1.0 - low(2, hz), 1e-12);
  }
  std::vector<const Pollux::Math::IFunction*> addresses;
  for (int b = 0; b < 4; ++b) addresses.push_back(&responses.GetBand(b));

  // Fewer active sections: the bands above read 0; a redesign shows at the
  // next Build, through the same curves.
  bank->SetActiveSections(1);
  bank->GetSection(0).Design(Omega(400.0));
  // Read after the redesign but before Build, this is still the 200 Hz curve, about 0.004 at 400
  // Hz; after Build it is 0.5.
  const double before = responses.GetBand(0).Evaluate(400.0);
  responses.Build(*bank, kRate);
  // The band count is unchanged, so pointers to the curves stay valid across Build.
  for (int b = 0; b < 4; ++b) EXPECT_EQ(&responses.GetBand(b), addresses[std::size_t(b)]);
  EXPECT_NE(responses.GetBand(0).Evaluate(400.0), before);
  EXPECT_NEAR(dB(responses.GetBand(0).Evaluate(400.0)), -6.021, 5e-4);
  for (double hz : {10.0, 1000.0, 20000.0}) {
    EXPECT_NEAR(responses.GetBand(0).Evaluate(hz) + responses.GetBand(1).Evaluate(hz), 1.0, 1e-12);
    EXPECT_EQ(responses.GetBand(2).Evaluate(hz), 0.0);
    EXPECT_EQ(responses.GetBand(3).Evaluate(hz), 0.0);
  }

  // Back to every section: all four bands again.
  bank->SetActiveSections(3);
  responses.Build(*bank, kRate);
  EXPECT_NEAR(responses.GetBand(3).Evaluate(12000.0), 1.0 - low(2, 12000.0), 1e-12);
  // About 0.99 here, which rules out a band still stuck at the 0 it had while inactive.
  EXPECT_GT(responses.GetBand(2).Evaluate(3000.0), 0.1);

  // Going down and up again, and to lower orders and back, allocates
  // nothing: the storage of the first Build is kept.
  TestSupport::CAllocationCounter counter;
  for (int active : {1, 0, 3}) {
    bank->SetActiveSections(active);
    responses.Build(*bank, kRate);
  }
  // Biquad counts go 1, 0, 2 with the odd stage on only for order 1. Order 4 is what the bank was
  // made with, so no filter has to grow.
  for (int order : {2, 1, 4}) {
    bank->GetSection(1).GetLowPass().SetOrder(order);
    responses.Build(*bank, kRate);
  }
  EXPECT_EQ(counter.GetCount(), 0);
}

TEST(CrossoverBandResponses, WithoutSectionsOneBandPassesEverything) {
  for (int bands : {0, 1}) {
    CBank bank(4, bands);
    CCrossoverBandResponses responses;
    EXPECT_EQ(responses.GetBandCount(), 0);
    responses.Build(bank, kRate);
    ASSERT_EQ(responses.GetBandCount(), 1);
    // Even 30 kHz reads 1: with no section there is no cascade to cut off above half the rate.
    for (double hz : {0.0, 1000.0, 30000.0}) EXPECT_EQ(responses.GetBand(0).Evaluate(hz), 1.0);
  }

  // A bank of another capacity resizes the bands; no section active reads 1.
  std::unique_ptr<CBank> bank = DesignedBank(2, 3, {500.0, 5000.0});
  CCrossoverBandResponses responses;
  responses.Build(*bank, kRate);
  CBank wider(2, 5);
  // With none of its 4 sections active, the undesigned filters of this bank have no effect on the
  // bands.
  wider.SetActiveSections(0);
  responses.Build(wider, kRate);
  ASSERT_EQ(responses.GetBandCount(), 5);
  EXPECT_EQ(responses.GetBand(0).Evaluate(700.0), 1.0);
  for (int b = 1; b < 5; ++b) EXPECT_EQ(responses.GetBand(b).Evaluate(700.0), 0.0);
}

TEST(CrossoverBandResponses, ARateOfZeroKeepsTheRatesHeld) {
  // Order 3 gives one biquad and the first-order stage, so both kinds of section are checked for
  // the rate they hold.
  std::unique_ptr<CBank> bank = DesignedBank(3, 2, {1000.0});
  CCrossoverBandResponses responses;
  responses.Build(*bank, 0.0);
  // Never given a rate: every frequency reads as DC.
  EXPECT_NEAR(responses.GetBand(0).Evaluate(10000.0), 1.0, 1e-12);
  responses.Build(*bank, kRate);
  // Build skips a rate of 0, whereas SetSampleRate(0.0) on a cascade response clears the inverse
  // rate.
  responses.Build(*bank, 0.0);
  EXPECT_EQ(responses.GetResponse(0).GetOddFilter().GetInvSampleRate(), 1.0 / kRate);
  EXPECT_EQ(responses.GetResponse(0).GetBiquads()[0].GetInvSampleRate(), 1.0 / kRate);
  EXPECT_NEAR(dB(responses.GetBand(0).Evaluate(1000.0)), -6.021, 5e-4);
}
