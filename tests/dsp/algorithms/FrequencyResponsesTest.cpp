/*
 * Checks the gain and phase curves of second-order and first-order sections against a transfer
 * function computed here with complex numbers. The helpers build a curve from a set of
 * coefficients and a reciprocal sample rate, so the expected value and the curve under test start
 * from the same numbers. Gains are compared directly, while phases are compared as fractions of a
 * turn, because a curve may report a phase that is a whole turn away from the expected one. The
 * remaining tests cover defaults, saving and reading through a stream, and creation by class id.
 */
#include "core/serialization/ObjectsFactory.h"
#include "dsp/algorithms/FiltersCascade.h"
#include "dsp/algorithms/FrequencyResponses.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

using namespace Pollux::Audio::DSP::Algorithm;
using Pollux::Math::IFunction;
using Tests::CTestDataStream;

namespace {

const double kRate = 44100.0;

// a1 and a2 carry the sign with which they are added back into the output, so the denominator
// subtracts them: a1 = 0.5 gives 1 - 0.5 z^-1.
struct CCoefficients {
  double b0, b1, b2, a1, a2;
};

// The transfer function at e^{jw}, written out independently of the curves.
std::complex<double> Transfer(const CCoefficients& c, double w) {
  // Delays of one and two samples, hence the negative angles. With positive ones the gain would
  // stay the same but the phase would change sign.
  const std::complex<double> z1 = std::polar(1.0, -w), z2 = std::polar(1.0, -2.0 * w);
  return (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 - c.a1 * z1 - c.a2 * z2);
}

template <class Curve>
Curve Biquad(const CCoefficients& c, double invSampleRate) {
  Curve curve;
  curve.SetCoefficients(c.b0, c.b1, c.b2, c.a1, c.a2);
  curve.SetInvSampleRate(invSampleRate);
  return curve;
}

// Drops b2 and a2, so the curve can be compared with Transfer only where both are 0.
template <class Curve>
Curve FirstOrder(const CCoefficients& c, double invSampleRate) {
  Curve curve;
  curve.SetCoefficients(c.b0, c.b1, c.a1);
  curve.SetInvSampleRate(invSampleRate);
  return curve;
}

// Phases in turns agree when they differ by a whole number of turns.
double TurnsApart(double a, double b) {
  // fmod keeps the sign of a - b, so d lies between -1 and 1 and the shorter way round is taken.
  // For 0.95 and -0.03, d is 0.98 and the result 0.02; it is at most 0.5.
  const double d = std::fmod(a - b, 1.0);
  return std::min(std::fabs(d), 1.0 - std::fabs(d));
}

}  // namespace

// Half the sample rate itself still belongs to the range: a fresh biquad passes its input
// unchanged at 22050 Hz and reads 0 from 22050.01 Hz on.
TEST(FrequencyResponses, DefaultsUpToAndPastHalfTheSampleRate) {
  const struct {
    double hz;
    double biquadGain;
  } cases[] = {{0.0, 1.0}, {1000.0, 1.0}, {22049.99, 1.0}, {22050.0, 1.0}, {22050.01, 0.0}, {1e9, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hz);
    CBiquadGain biquad;
    biquad.SetInvSampleRate(1.0 / kRate);
    EXPECT_EQ(biquad.Evaluate(c.hz), c.biquadGain);
    CBiquadPhaseShift phase;
    phase.SetInvSampleRate(1.0 / kRate);
    EXPECT_EQ(phase.Evaluate(c.hz), 0.0);
    CMonoQuadGain mono;
    mono.SetInvSampleRate(1.0 / kRate);
    EXPECT_EQ(mono.Evaluate(c.hz), 0.0);  // a fresh first-order section has no numerator
  }
  // Past half the sample rate even a live section reads 0, gain and phase.
  const CCoefficients lively = {0.3, -0.2, 0.1, 0.5, -0.25};
  EXPECT_EQ(Biquad<CBiquadGain>(lively, 1.0 / kRate).Evaluate(22051.0), 0.0);
  EXPECT_EQ(Biquad<CBiquadPhaseShift>(lively, 1.0 / kRate).Evaluate(22051.0), 0.0);
  EXPECT_EQ(FirstOrder<CMonoQuadGain>(lively, 1.0 / kRate).Evaluate(22051.0), 0.0);
  EXPECT_EQ(FirstOrder<CMonoQuadPhaseShift>(lively, 1.0 / kRate).Evaluate(22051.0), 0.0);
}

TEST(FrequencyResponses, GainAndPhaseFollowTheTransferFunction) {
  // A designed low-pass and all-pass stage, and arbitrary sections.
  CSecondOrderStage lowPass, allPass;
  const double w0 = 2.0 * M_PI * 3000.0 / kRate;
  const Butterworth::CPoleTerms terms = Butterworth::PoleTerms(0, M_PI / 2.0, std::sin(w0));
  Butterworth::DesignLowPass(lowPass, terms, std::cos(w0));
  Butterworth::DesignAllPass(allPass, terms, std::cos(w0));
  // The stages keep their coefficients in the order b0, b1, b2, a1, a2 and with the same feedback
  // sign, so they can be used as they are. The last row has b2 and a2 at 0 and therefore also runs
  // through the first-order curves.
  const CCoefficients sections[] = {{lowPass.c0, lowPass.c1, lowPass.c2, lowPass.c3, lowPass.c4},
                                    {allPass.c0, allPass.c1, allPass.c2, allPass.c3, allPass.c4},
                                    {0.3, -0.2, 0.1, 0.5, -0.25},
                                    {-1.0, 0.4, 0.0, -0.7, 0.0}};
  for (const CCoefficients& c : sections) {
    for (double hz : {10.0, 440.0, 3000.0, 9000.0, 21000.0}) {
      SCOPED_TRACE(testing::Message() << c.b0 << " at " << hz);
      const std::complex<double> h = Transfer(c, 2.0 * M_PI * hz / kRate);
      // The curves count a delay as positive and in turns: an argument of -pi/2 becomes a lag of
      // 0.25.
      const double lag = -std::arg(h) / (2.0 * M_PI);
      EXPECT_NEAR(Biquad<CBiquadGain>(c, 1.0 / kRate).Evaluate(hz), std::abs(h), 1e-12);
      const double phase = Biquad<CBiquadPhaseShift>(c, 1.0 / kRate).Evaluate(hz);
      // The phase is the difference of two angles, each at least 0 and below one turn. It stays
      // strictly between -1 and 1 but is not reduced to the shortest angle, so the lag is compared
      // through TurnsApart.
      EXPECT_GT(phase, -1.0);
      EXPECT_LT(phase, 1.0);
      EXPECT_NEAR(TurnsApart(phase, lag), 0.0, 1e-9);  // acos is coarse near small angles

      if (c.b2 == 0.0 && c.a2 == 0.0) {
        EXPECT_NEAR(FirstOrder<CMonoQuadGain>(c, 1.0 / kRate).Evaluate(hz), std::abs(h), 1e-12);
        EXPECT_NEAR(TurnsApart(FirstOrder<CMonoQuadPhaseShift>(c, 1.0 / kRate).Evaluate(hz), lag), 0.0, 1e-9);
      }
    }
  }
  // The low-pass was designed for 3000 Hz, where a Butterworth response is down to 1/sqrt(2),
  // about -3 dB.
  EXPECT_NEAR(Biquad<CBiquadGain>(sections[0], 1.0 / kRate).Evaluate(3000.0), M_SQRT1_2, 1e-12);
}

// A reciprocal rate of 0 makes the angle 0 at any frequency, so both delay terms become 1. The
// limit at half the sample rate is not reached either, which is why 1e6 Hz gives the same values.
TEST(FrequencyResponses, WithoutASampleRateEveryFrequencyIsDC) {
  // Gain |b0 + b1 + b2| / |1 - a1 - a2|; the phase is 0 or half a turn per sign.
  const struct {
    CCoefficients c;
    double gain;
    double phase;
  } cases[] = {
      {{1.0, 0.5, 0.25, 0.5, 0.2}, 1.75 / 0.3, 0.0},  // both positive
      {{-1.0, 0.0, 0.0, 0.0, 0.0}, 1.0, 0.5},         // negative numerator
      {{1.0, 0.0, 0.0, 2.0, 0.0}, 1.0, -0.5},         // negative denominator
      {{-1.0, -1.0, 0.0, 1.5, 0.5}, 2.0, 0.0},        // both negative
      {{0.0, 0.0, 0.0, 2.0, 0.0}, 0.0, -0.5},         // no numerator: minus turns(D)
  };
  // In the fourth row the numerator is -1 - 1 = -2 and the denominator 1 - 1.5 - 0.5 = -1: the
  // gain is 2 and the half turns cancel, 0.5 - 0.5 = 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c.b0);
    for (double hz : {0.0, 5000.0, 1e6}) {
      EXPECT_DOUBLE_EQ(Biquad<CBiquadGain>(c.c, 0.0).Evaluate(hz), c.gain);
      EXPECT_EQ(Biquad<CBiquadPhaseShift>(c.c, 0.0).Evaluate(hz), c.phase);
    }
    if (c.c.b2 == 0.0 && c.c.a2 == 0.0) {
      EXPECT_DOUBLE_EQ(FirstOrder<CMonoQuadGain>(c.c, 0.0).Evaluate(300.0), c.gain);
      EXPECT_EQ(FirstOrder<CMonoQuadPhaseShift>(c.c, 0.0).Evaluate(300.0), c.phase);
    }
  }
  // A zero numerator at a real frequency: minus the turns of D.
  const CCoefficients silent = {0.0, 0.0, 0.0, 0.5, -0.3};
  const double w = 2.0 * M_PI * 5000.0 / kRate;
  // The conjugate of the denominator at w, because the curves count lag as positive.
  const std::complex<double> d(1.0 - 0.5 * std::cos(w) + 0.3 * std::cos(2 * w),
                               -0.5 * std::sin(w) + 0.3 * std::sin(2 * w));
  double turnsD = std::arg(d) / (2.0 * M_PI);
  // The angle must lie in [0, 1) before it is negated. The check below compares plain numbers, so
  // a result one whole turn off would fail.
  if (turnsD < 0.0) turnsD += 1.0;
  EXPECT_NEAR(Biquad<CBiquadPhaseShift>(silent, 1.0 / kRate).Evaluate(5000.0), -turnsD, 1e-12);
}

// A gain curve writes and a phase curve reads, so both must use the same item names. The values
// all differ, so a swapped pair shows.
TEST(FrequencyResponses, SaveEveryCoefficientAndReadThemBack) {
  const CCoefficients c = {0.1, 0.2, 0.3, 0.4, 0.5};
  CTestDataStream stream;
  ASSERT_TRUE(Biquad<CBiquadGain>(c, 0.25).Serialize(stream));
  EXPECT_EQ(stream.Names(), (std::vector<std::string>{"inputCoeff0", "inputCoeff1", "inputCoeff2", "invSampleRate",
                                                      "outputCoeff1", "outputCoeff2"}));
  CBiquadPhaseShift read;
  ASSERT_TRUE(read.DeSerialize(stream));
  EXPECT_EQ(read.GetInputCoeff0(), 0.1);
  EXPECT_EQ(read.GetInputCoeff1(), 0.2);
  EXPECT_EQ(read.GetInputCoeff2(), 0.3);
  EXPECT_EQ(read.GetOutputCoeff1(), 0.4);
  EXPECT_EQ(read.GetOutputCoeff2(), 0.5);
  EXPECT_EQ(read.GetInvSampleRate(), 0.25);

  CTestDataStream mono;
  ASSERT_TRUE(FirstOrder<CMonoQuadPhaseShift>(c, 0.25).Serialize(mono));
  EXPECT_EQ(mono.Names(), (std::vector<std::string>{"inputCoeff0", "inputCoeff1", "invSampleRate", "outputCoeff1"}));
  CMonoQuadGain monoRead;
  ASSERT_TRUE(monoRead.DeSerialize(mono));
  EXPECT_EQ(monoRead.GetInputCoeff1(), 0.2);
  EXPECT_EQ(monoRead.GetOutputCoeff1(), 0.4);
  EXPECT_EQ(monoRead.GetInvSampleRate(), 0.25);
}

TEST(FrequencyResponses, AMissingItemResetsOnlyFromACompleteStream) {
  // inputCoeff0 resets to the section's default: 1 for a biquad, 0 for a
  // first-order section; the other items stay as read.
  for (bool incremental : {false, true}) {
    // 7 is neither a saved value nor a default, so each result tells whether the item was read,
    // reset or kept. A gap in a complete stream makes DeSerialize return false, yet the items
    // present are still taken over.
    SCOPED_TRACE(incremental);
    CTestDataStream stream(incremental);
    Biquad<CBiquadGain>({0.1, 0.2, 0.3, 0.4, 0.5}, 0.25).Serialize(stream);
    stream.Remove("inputCoeff0");
    CBiquadGain biquad = Biquad<CBiquadGain>({7.0, 7.0, 7.0, 7.0, 7.0}, 7.0);
    EXPECT_EQ(biquad.DeSerialize(stream), incremental);
    EXPECT_EQ(biquad.GetInputCoeff0(), incremental ? 7.0 : 1.0);
    EXPECT_EQ(biquad.GetOutputCoeff2(), 0.5);

    // The same stream is read a second time, now with two biquad items this section does not have.
    // They do no harm: the incremental run still returns true.
    CMonoQuadGain mono = FirstOrder<CMonoQuadGain>({7.0, 7.0, 0.0, 7.0, 0.0}, 7.0);
    EXPECT_EQ(mono.DeSerialize(stream), incremental);
    EXPECT_EQ(mono.GetInputCoeff0(), incremental ? 7.0 : 0.0);
    EXPECT_EQ(mono.GetInputCoeff1(), 0.2);
  }
}

TEST(FrequencyResponses, FactoriesCompareTheIdsExactly) {
  const struct {
    const char* classId;
    double defaultAtDC;
  } cases[] = {{CBiquadGain::ClassId(), 1.0},
               {CBiquadPhaseShift::ClassId(), 0.0},
               {CMonoQuadGain::ClassId(), 0.0},
               {CMonoQuadPhaseShift::ClassId(), 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.classId);
    // The cast fits only because the object was requested under the id of IFunction; the caller
    // owns the result.
    std::unique_ptr<IFunction> made(
        static_cast<IFunction*>(Pollux::Runtime::CreateObject(c.classId, IFunction::InterfaceId())));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetClassId(), c.classId);
    EXPECT_EQ(made->Evaluate(0.0), c.defaultAtDC);
    std::unique_ptr<IFunction> clone(made->Clone());
    EXPECT_STREQ(clone->GetClassId(), c.classId);

    std::string lower = c.classId;
    for (char& ch : lower) ch = char(std::tolower(ch));
    EXPECT_EQ(Pollux::Runtime::CreateObject(lower.c_str(), IFunction::InterfaceId()), nullptr);
    // A known class asked for under an interface id it is not registered with also gives null.
    EXPECT_EQ(Pollux::Runtime::CreateObject(c.classId, "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}"), nullptr);
  }
}
