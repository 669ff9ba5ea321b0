#include "dsp/algorithms/ButterworthCrossover.h"
#include "dsp/algorithms/FiltersCascade.h"
#include "dsp/algorithms/FrequencyResponses.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Pollux::Audio::DSP::Algorithm;
using TestSupport::CAllocationCounter;

namespace {

typedef TFiltersCascade<float> CCascade;
typedef TButterworthFilter<float> CFilter;
typedef TButterworthCrossover<float> CCrossover;

const double kRate = 44100.0;

double Omega(double hz) { return 2.0 * M_PI * hz / kRate; }

// A busy test signal: three sines that do not share a period with the block.
float Signal(int t) {
  return float(0.5 * std::sin(0.031 * t) + 0.3 * std::sin(0.47 * t + 1.0) + 0.15 * std::sin(2.3 * t + 2.0));
}

// The gain of a designed second-order stage at hz.
double StageGain(const CSecondOrderStage& stage, double hz) {
  CBiquadGain gain;
  gain.SetCoefficients(stage.c0, stage.c1, stage.c2, stage.c3, stage.c4);
  gain.SetInvSampleRate(1.0 / kRate);
  return gain.Evaluate(hz);
}

// Peak of the output over the last `tail` samples of `length` samples of a sine at hz.
template <class Run>
double SettledPeak(double hz, int length, int tail, Run run) {
  double peak = 0.0;
  for (int t = 0; t < length; ++t) {
    const double y = run(float(std::sin(Omega(hz) * t)));
    if (t >= length - tail) peak = std::max(peak, std::fabs(y));
  }
  return peak;
}

}  // namespace

TEST(ButterworthCrossover, LowPassAtOneKilohertzHasTheButterworthCoefficients) {
  CCrossover crossover(2, 1);
  crossover.Design(Omega(1000.0));
  for (const CFilter* filter : {&crossover.GetLowPass(), &crossover.GetLowPassCopy()}) {
    const CSecondOrderStage& stage = filter->GetStage(0);
    EXPECT_NEAR(stage.c0, 0.0046039985, 5e-11);
    EXPECT_NEAR(stage.c1, 0.0092079970, 5e-11);
    EXPECT_NEAR(stage.c2, 0.0046039985, 5e-11);
    EXPECT_NEAR(stage.c3, 1.7990964095, 5e-11);
    EXPECT_NEAR(stage.c4, -0.8175124034, 5e-11);
  }
  // The all-pass shares the poles and passes every frequency at unit gain.
  const CSecondOrderStage& allPass = crossover.GetAllPass().GetStage(0);
  EXPECT_DOUBLE_EQ(allPass.c3, crossover.GetLowPass().GetStage(0).c3);
  EXPECT_DOUBLE_EQ(allPass.c4, crossover.GetLowPass().GetStage(0).c4);
  for (double hz : {20.0, 1000.0, 15000.0}) EXPECT_NEAR(StageGain(allPass, hz), 1.0, 1e-12) << hz;
}

TEST(ButterworthCrossover, DesignsFollowTheOrder) {
  // Per order: the low-pass's stage count and first-order stage; at the
  // crossover frequency the Butterworth low-pass is 3 dB down, its first-
  // order part too, and every all-pass stage is flat.
  for (int order : {1, 2, 3, 4, 5, 8}) {
    SCOPED_TRACE(order);
    CCrossover crossover(order, 2);
    crossover.Design(Omega(2000.0));
    const CFilter& lowPass = crossover.GetLowPass();
    EXPECT_EQ(lowPass.GetActiveStages(), order / 2);
    EXPECT_EQ(lowPass.IsOdd(), order % 2 == 1);
    EXPECT_DOUBLE_EQ(lowPass.GetPoleAngleStep(), M_PI / order);
    double gain = 1.0;
    for (int k = 0; k < lowPass.GetActiveStages(); ++k) {
      gain *= StageGain(lowPass.GetStage(k), 2000.0);
      EXPECT_NEAR(StageGain(crossover.GetAllPass().GetStage(k), 5000.0), 1.0, 1e-12);
    }
    if (lowPass.IsOdd()) {
      const CFirstOrderStage& first = lowPass.GetFirstOrderStage();
      CMonoQuadGain firstGain;
      firstGain.SetCoefficients(first.c0, first.c1, first.c2);
      firstGain.SetInvSampleRate(1.0 / kRate);
      EXPECT_NEAR(firstGain.Evaluate(2000.0), M_SQRT1_2, 1e-12);
      gain *= firstGain.Evaluate(2000.0);
      const CFirstOrderStage& all = crossover.GetAllPass().GetFirstOrderStage();
      CMonoQuadGain allGain;
      allGain.SetCoefficients(all.c0, all.c1, all.c2);
      allGain.SetInvSampleRate(1.0 / kRate);
      EXPECT_NEAR(allGain.Evaluate(300.0), 1.0, 1e-12);
    }
    EXPECT_NEAR(gain, M_SQRT1_2, 1e-12);
  }
}

TEST(FiltersCascade, OrderZeroPassesTheInputWithZeroExponentsAsPlusZero) {
  CCascade plain(0, 1);
  CCascade negative(-3, 0);  // counts as order 0 with one channel
  CCascade lowered(4, 1);
  lowered.SetOrder(-3);
  lowered.SetCapacity(-1);
  for (CCascade* cascade : {&plain, &negative, &lowered}) {
    EXPECT_EQ(cascade->GetActiveStages(), 0);
    EXPECT_FALSE(cascade->IsOdd());
    const float cases[][2] = {{0.5f, 0.5f},   {-3.0f, -3.0f},  {FLT_MIN, FLT_MIN},
                              {1e-40f, 0.0f}, {-1e-41f, 0.0f}, {-0.0f, 0.0f}};
    for (const auto& c : cases) {
      const float y = cascade->Process(c[0]);
      EXPECT_EQ(y, c[1]) << c[0];
      EXPECT_EQ(std::signbit(y), std::signbit(c[1])) << c[0];
    }
  }
  EXPECT_EQ(negative.GetStageCapacity(), 0);
  EXPECT_EQ(lowered.GetStageCapacity(), 0);
}

TEST(FiltersCascade, StageOutputsBelowTwoToTheMinus1021AreFlushed) {
  // Each stage multiplies by c0; its stored output y1 shows the flush.
  const struct {
    double gain;
    bool kept;
  } cases[] = {{1e-310, false},
               {std::ldexp(1.0, -1022), false},
               {std::ldexp(1.9, -1022), false},
               {std::ldexp(1.0, -1021), true},
               {-std::ldexp(1.0, -1021), true},
               {1e-300, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gain);
    CCascade second(2, 1);
    second.GetStage(0).c0 = c.gain;
    EXPECT_EQ(second.Process(1.0f), 0.0f);  // far below float range either way
    EXPECT_EQ(second.GetStage(0).GetY1(), c.kept ? c.gain : 0.0);

    CCascade first(1, 1);
    first.GetFirstOrderStage().c0 = c.gain;
    first.Process(1.0f);
    EXPECT_EQ(first.GetFirstOrderStage().y1, c.kept ? c.gain : 0.0);
  }
}

TEST(FiltersCascade, RunsTheActiveStagesThenTheFirstOrderStage) {
  // Capacity 1 holds one second-order stage whatever the order asks.
  CCascade cascade(0, 1);
  cascade.SetCapacity(1);
  cascade.GetStage(0).c0 = 0.5;
  cascade.GetFirstOrderStage().c0 = 0.25;
  const struct {
    int order;
    int stages;
    bool odd;
    float output;  // of an input of 1
  } cases[] = {{3, 1, true, 0.125f}, {2, 1, false, 0.5f}, {5, 1, true, 0.125f}, {1, 0, true, 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    cascade.SetOrder(c.order);
    EXPECT_EQ(cascade.GetActiveStages(), c.stages);
    EXPECT_EQ(cascade.IsOdd(), c.odd);
    EXPECT_DOUBLE_EQ(cascade.GetPoleAngleStep(), M_PI / c.order);
    EXPECT_EQ(cascade.Process(1.0f), c.output);
  }
}

TEST(FiltersCascade, CopyCoefficientsTakesTheStagesBothHaveAndTheOddStageWhenOdd) {
  CCrossover source(3, 1);  // one second-order stage and the first-order stage
  source.Design(Omega(500.0));
  const CFilter& from = source.GetLowPass();

  CCascade capacityOne(0, 1);
  capacityOne.SetCapacity(1);
  capacityOne.SetOrder(3);
  capacityOne.CopyCoefficients(from);
  EXPECT_EQ(capacityOne.GetStage(0).c3, from.GetStage(0).c3);
  EXPECT_EQ(capacityOne.GetStage(0).c0, from.GetStage(0).c0);
  EXPECT_EQ(capacityOne.GetFirstOrderStage().c0, from.GetFirstOrderStage().c0);
  EXPECT_EQ(capacityOne.GetFirstOrderStage().c1, from.GetFirstOrderStage().c1);
  EXPECT_EQ(capacityOne.GetFirstOrderStage().c2, from.GetFirstOrderStage().c2);

  // A longer target keeps its second stage; an even one its first-order stage.
  CCascade even(4, 1);
  even.GetStage(1).c0 = 7.0;
  even.GetFirstOrderStage().c0 = 7.0;
  even.CopyCoefficients(from);
  EXPECT_EQ(even.GetStage(0).c4, from.GetStage(0).c4);
  EXPECT_EQ(even.GetStage(1).c0, 7.0);
  EXPECT_EQ(even.GetFirstOrderStage().c0, 7.0);
}

TEST(FiltersCascade, SetOrderClearsOnlyStagesThatComeIntoUse) {
  // Every coefficient 1/2 so that every stage carries state.
  auto prepared = []() {
    CCascade cascade(5, 1);
    for (int k = 0; k < 2; ++k) cascade.GetStage(k).c0 = cascade.GetStage(k).c3 = 0.5;
    cascade.GetFirstOrderStage().c0 = cascade.GetFirstOrderStage().c2 = 0.5;
    for (int t = 0; t < 4; ++t) cascade.Process(1.0f);
    return cascade;
  };
  const struct {
    int from;
    int to;
    bool firstOrderCleared;
    bool secondStageCleared;
  } cases[] = {
      {2, 3, true, false},   // the odd stage comes into use as the order grows
      {4, 3, false, false},  // going down it keeps what it had
      {2, 4, false, true},   // stage 1 comes into use
      {4, 4, false, false},  // nothing changes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    CCascade cascade = prepared();
    const double firstOrderX1 = cascade.GetFirstOrderStage().x1;
    const double firstOrderY1 = cascade.GetFirstOrderStage().y1;
    const double secondY1 = cascade.GetStage(1).GetY1();
    const double stage0Y1 = cascade.GetStage(0).GetY1();
    ASSERT_NE(firstOrderY1, 0.0);
    ASSERT_NE(secondY1, 0.0);
    cascade.SetOrder(c.from);
    cascade.SetOrder(c.to);
    EXPECT_EQ(cascade.GetFirstOrderStage().y1, c.firstOrderCleared ? 0.0 : firstOrderY1);
    EXPECT_EQ(cascade.GetFirstOrderStage().x1, c.firstOrderCleared ? 0.0 : firstOrderX1);
    EXPECT_EQ(cascade.GetStage(1).GetY1(), c.secondStageCleared ? 0.0 : secondY1);
    EXPECT_EQ(cascade.GetStage(0).GetY1(), stage0Y1);
  }

  CCascade cascade = prepared();
  cascade.Reset();
  for (int k = 0; k < 2; ++k) {
    const CSecondOrderStage& stage = cascade.GetStage(k);
    EXPECT_EQ(stage.GetX1() + stage.GetX2() + stage.GetY1() + stage.GetY2(), 0.0);
  }
  EXPECT_EQ(cascade.GetFirstOrderStage().x1 + cascade.GetFirstOrderStage().y1, 0.0);
  EXPECT_EQ(cascade.GetStage(0).c0, 0.5);
}

TEST(FiltersCascade, CapacityChangesKeepStagesAndNeverLeaveActiveStagesPastIt) {
  CCascade cascade(4, 3);
  cascade.GetStage(0).c0 = 2.0;
  EXPECT_EQ(cascade.GetStage(1).GetChannels(), 3);
  cascade.SetCapacity(3);
  EXPECT_EQ(cascade.GetStageCapacity(), 3);
  EXPECT_EQ(cascade.GetActiveStages(), 2);  // until SetOrder
  EXPECT_EQ(cascade.GetStage(0).c0, 2.0);
  EXPECT_EQ(cascade.GetStage(2).GetChannels(), 1);
  cascade.SetCapacity(1);
  EXPECT_EQ(cascade.GetActiveStages(), 1);
  EXPECT_EQ(cascade.Process(1.0f), 2.0f);
}

TEST(ButterworthCrossover, BandsSumToTheAllPassAndSplitAtTheCrossover) {
  for (int order : {1, 2, 3, 4}) {
    SCOPED_TRACE(order);
    CCrossover crossover(order, 1);
    crossover.Design(Omega(1000.0));
    CFilter allPass(order, 1);
    allPass.DesignAllPass(Omega(1000.0));
    for (int t = 0; t < 4000; ++t) {
      const float x = Signal(t);
      const TCrossoverBands<float> bands = crossover.Split(x);
      const float a = allPass.Process(x);
      ASSERT_NEAR(bands.low + bands.high, a, 4e-7f * std::max(1.0f, std::fabs(a))) << t;
    }

    // A constant settles to low = input, high = 0.
    TCrossoverBands<float> bands = {0.0f, 0.0f};
    for (int t = 0; t < 20000; ++t) bands = crossover.Split(0.5f);
    EXPECT_NEAR(bands.low, 0.5f, 1e-6f);
    EXPECT_NEAR(bands.high, 0.0f, 1e-6f);

    // At the crossover frequency each band carries half the amplitude.
    CCrossover lows(order, 1), highs(order, 1);
    lows.Design(Omega(1000.0));
    highs.Design(Omega(1000.0));
    EXPECT_NEAR(SettledPeak(1000.0, 8820, 441, [&](float x) { return lows.Split(x).low; }), 0.5, 0.005);
    EXPECT_NEAR(SettledPeak(1000.0, 8820, 441, [&](float x) { return highs.Split(x).high; }), 0.5, 0.005);
  }
}

TEST(ButterworthCrossoverBank, HoldsASectionPerCrossoverAndAnAllPassPerInnerBand) {
  const struct {
    int bands;
    int sections;
    int allPasses;
  } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 2, 1}, {7, 6, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bands);
    TButterworthCrossoverBank<float> bank(5, c.bands);
    EXPECT_EQ(bank.GetSectionCapacity(), c.sections);
    EXPECT_EQ(bank.GetActiveSections(), c.sections);
    EXPECT_EQ(bank.GetAllPassCapacity(), c.allPasses);
    EXPECT_EQ(bank.GetActiveAllPasses(), c.allPasses);
    // Every filter has the order, and stays silent until designed.
    for (int i = 0; i < c.sections; ++i) {
      CCrossover& section = bank.GetSection(i);
      for (const CFilter* filter : {&section.GetLowPass(), &section.GetLowPassCopy(), &section.GetAllPass()}) {
        EXPECT_EQ(filter->GetStageCapacity(), 2);
        EXPECT_EQ(filter->GetActiveStages(), 2);
        EXPECT_TRUE(filter->IsOdd());
      }
      EXPECT_EQ(section.GetChannels(), 1);
      const TCrossoverBands<float> bands = section.Split(0.7f);
      EXPECT_EQ(bands.low, 0.0f);
      EXPECT_EQ(bands.high, 0.0f);
    }
    for (int i = 0; i < c.allPasses; ++i) {
      EXPECT_EQ(bank.GetAllPass(i).GetActiveStages(), 2);
      EXPECT_TRUE(bank.GetAllPass(i).IsOdd());
      EXPECT_EQ(bank.GetAllPass(i).Process(0.7f), 0.0f);
    }
  }

  TButterworthCrossoverBank<float> bank(4, 4);
  bank.SetActiveSections(1);
  bank.SetActiveAllPasses(9);
  EXPECT_EQ(bank.GetActiveSections(), 1);
  EXPECT_EQ(bank.GetActiveAllPasses(), 2);
  bank.SetActiveSections(-1);
  EXPECT_EQ(bank.GetActiveSections(), 0);
}

TEST(ButterworthCrossover, ProcessingAndRedesigningAllocateNothing) {
  TButterworthCrossoverBank<float> bank(8, 3);
  CAllocationCounter counter;
  float sum = 0.0f;
  for (int t = 0; t < 2048; ++t) {
    if (t % 256 == 0) {
      const int order = 2 + (t / 256) % 7;  // within the capacity
      for (int i = 0; i < 2; ++i) {
        CCrossover& section = bank.GetSection(i);
        section.GetLowPass().SetOrder(order);
        section.GetLowPassCopy().SetOrder(order);
        section.GetAllPass().SetOrder(order);
        section.Design(Omega(300.0 + 2000.0 * i + t));
      }
      bank.GetAllPass(0).SetOrder(order);
      bank.GetAllPass(0).DesignAllPass(Omega(2300.0 + t));
    }
    const TCrossoverBands<float> first = bank.GetSection(0).Split(Signal(t));
    const TCrossoverBands<float> second = bank.GetSection(1).Split(first.high);
    sum += bank.GetAllPass(0).Process(first.low) + second.low + second.high;
  }
  EXPECT_EQ(counter.GetCount(), 0);
  EXPECT_TRUE(std::isfinite(sum));
}

namespace {

// A busy stretch with a few zero-exponent samples in it, then an impulse and
// silence long enough for every stage of the slowest cascade below to decay
// through the flush level.
std::vector<float> BusyThenDecay() {
  std::vector<float> x(90000, 0.0f);
  for (int t = 0; t < 3000; ++t) x[std::size_t(t)] = Signal(t);
  x[100] = -0.0f;
  x[101] = 1e-40f;
  x[3000] = 1.0f;
  return x;
}

// Runs `block(in, out, n)` over x in blocks of changing sizes (an empty one
// too), every other block in place.
template <class Block>
std::vector<float> InBlocks(const std::vector<float>& x, Block block) {
  static const int kSizes[] = {1, 0, 7, 512, 33, 4096, 2, 1000};
  std::vector<float> out(x.size());
  std::size_t at = 0;
  for (int b = 0; at < x.size(); ++b) {
    const int n = int(std::min<std::size_t>(std::size_t(kSizes[b % 8]), x.size() - at));
    if (b % 2 == 0) {
      block(&x[at], &out[at], n);
    } else {
      std::copy(x.begin() + std::ptrdiff_t(at), x.begin() + std::ptrdiff_t(at + std::size_t(n)),
                out.begin() + std::ptrdiff_t(at));
      block(&out[at], &out[at], n);
    }
    at += std::size_t(n);
  }
  return out;
}

// The first index at which the two differ in any bit (-0 against +0 too), or -1.
int FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return int(i);
  return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
}

bool SameState(const CCascade& a, const CCascade& b) {
  for (int k = 0; k < a.GetStageCapacity(); ++k) {
    const CSecondOrderStage &s = a.GetStage(k), &t = b.GetStage(k);
    if (s.GetX1() != t.GetX1() || s.GetX2() != t.GetX2() || s.GetY1() != t.GetY1() || s.GetY2() != t.GetY2())
      return false;
  }
  return a.GetFirstOrderStage().x1 == b.GetFirstOrderStage().x1 &&
         a.GetFirstOrderStage().y1 == b.GetFirstOrderStage().y1;
}

bool IsEmpty(const CCascade& cascade) {
  for (int k = 0; k < cascade.GetStageCapacity(); ++k) {
    const CSecondOrderStage& s = cascade.GetStage(k);
    if (s.GetX1() != 0.0 || s.GetX2() != 0.0 || s.GetY1() != 0.0 || s.GetY2() != 0.0) return false;
  }
  return cascade.GetFirstOrderStage().x1 == 0.0 && cascade.GetFirstOrderStage().y1 == 0.0;
}

// A crossover whose three filters have `capacity` stages and `order`
// (allPassOrder for the all-pass), designed at 1 kHz.
CCrossover DesignedCrossover(int order, int capacity, int allPassOrder) {
  CCrossover crossover(0, 1);
  for (CFilter* filter : {&crossover.GetLowPass(), &crossover.GetLowPassCopy(), &crossover.GetAllPass()}) {
    filter->SetCapacity(capacity);
    filter->SetOrder(filter == &crossover.GetAllPass() ? allPassOrder : order);
  }
  crossover.Design(Omega(1000.0));
  return crossover;
}

}  // namespace

TEST(FiltersCascade, BlockProcessingEqualsPerSampleProcessingBitForBit) {
  // Orders with every stage count the block loop holds in locals, odd and
  // even, past it (sample by sample), and past the capacity.
  const struct {
    int order, capacity;
  } cases[] = {{0, 0},  {1, 0},  {2, 1},  {3, 1},  {4, 2},  {5, 2},  {7, 2},  {8, 4},
               {11, 5}, {12, 6}, {14, 7}, {16, 8}, {17, 8}, {18, 9}, {20, 10}};
  const std::vector<float> x = BusyThenDecay();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << ", capacity " << c.capacity);
    CCascade perSample = DesignedCrossover(c.order, c.capacity, c.order).GetLowPass();
    CCascade block = perSample;
    std::vector<float> expected(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) expected[i] = perSample.Process(x[i]);
    CAllocationCounter counter;
    const std::vector<float> got = InBlocks(x, [&](const float* in, float* out, int n) { block.Process(in, out, n); });
    EXPECT_EQ(counter.GetCount(), 1);  // the result vector only
    EXPECT_EQ(FirstDifference(expected, got), -1);
    EXPECT_TRUE(SameState(perSample, block));
    EXPECT_TRUE(IsEmpty(perSample));  // the decay went through the flushes
  }
}

TEST(ButterworthCrossover, BlockSplitEqualsPerSampleSplitBitForBit) {
  // As designed (the three filters alike), past the locals' stage count, and
  // with an all-pass of another order (sample by sample).
  const struct {
    int order, capacity, allPassOrder;
  } cases[] = {{0, 0, 0},   {1, 0, 1},   {2, 1, 2},   {4, 2, 4}, {7, 3, 7},
               {16, 8, 16}, {17, 8, 17}, {18, 9, 18}, {4, 2, 3}, {5, 2, 4}};
  const std::vector<float> x = BusyThenDecay();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << ", capacity " << c.capacity << ", all-pass "
                                    << c.allPassOrder);
    CCrossover perSample = DesignedCrossover(c.order, c.capacity, c.allPassOrder);
    CCrossover block = perSample;
    std::vector<float> low(x.size()), high(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      const TCrossoverBands<float> bands = perSample.Split(x[i]);
      low[i] = bands.low;
      high[i] = bands.high;
    }
    // The input in place of the low band in one run and of the high band in
    // the other; each run checks the band it does not overwrite.
    CCrossover second = block;
    std::vector<float> otherHigh(x.size()), otherLow(x.size());
    std::size_t at = 0;
    const std::vector<float> gotLow = InBlocks(x, [&](const float* in, float* out, int n) {
      block.Split(in, out, &otherHigh[at], n);
      at += std::size_t(n);
    });
    at = 0;
    const std::vector<float> gotHigh = InBlocks(x, [&](const float* in, float* out, int n) {
      second.Split(in, &otherLow[at], out, n);
      at += std::size_t(n);
    });
    EXPECT_EQ(FirstDifference(low, gotLow), -1);
    EXPECT_EQ(FirstDifference(high, otherHigh), -1);
    EXPECT_EQ(FirstDifference(high, gotHigh), -1);
    EXPECT_EQ(FirstDifference(low, otherLow), -1);
    for (const CCrossover* run : {&block, &second}) {
      EXPECT_TRUE(SameState(perSample.GetLowPass(), run->GetLowPass()));
      EXPECT_TRUE(SameState(perSample.GetLowPassCopy(), run->GetLowPassCopy()));
      EXPECT_TRUE(SameState(perSample.GetAllPass(), run->GetAllPass()));
    }
    EXPECT_TRUE(IsEmpty(perSample.GetLowPassCopy()));
  }
}
