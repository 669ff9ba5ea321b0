// The recursive filters of the algorithm library at 44.1 kHz, in blocks of
// 512 samples: the block TFiltersCascade<float>::Process of a Butterworth
// low-pass at 1 kHz of orders 2, 8 and 16, and the block
// TButterworthCrossover<float>::Split of order 4 at 1 kHz. Beside each a floor: the same second-order stages with
// the same coefficients, in double precision with the same flushes, written
// as one plain loop over the block with the state in locals (the stage count
// fixed at compile time, so that the state can stay in registers).
//
// Each runs on three inputs ("input" 0, 1, 2):
//   0 steady  a busy signal (three sines), block after block;
//   1 tail    an impulse, then silence until every stage has decayed to the
//             bottom of the double range and been flushed to 0, and one
//             block more: the whole decay, from the same start every
//             iteration;
//   2 flush   the one block of that decay in which the last stage empties
//             (the 384 samples before and 128 after), again and again.
// All report the time per sample ("time/sample"); at the end a table gives
// the filter's nanoseconds per sample (fastest run), the floor's and their
// ratios; the tail's and the flush block's rows read against the steady
// signal's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "dsp/algorithms/ButterworthCrossover.h"
#include "dsp/algorithms/Denormals.h"
#include "dsp/algorithms/FiltersCascade.h"
#include "bench/support/RatioReporter.h"

namespace {

using namespace Pollux::Audio::DSP::Algorithm;

typedef TFiltersCascade<float> CCascade;
typedef TButterworthCrossover<float> CCrossover;

const double kRate = 44100.0;
const double kOmega = 2.0 * M_PI * 1000.0 / kRate;
const int kBlock = 512;
const int kSignalLength = 44100;

enum EInput { kSteady = 0, kTail = 1, kFlush = 2 };

bool IsEmpty(const CCascade& cascade) {
  for (int k = 0; k < cascade.GetActiveStages(); ++k) {
    const CSecondOrderStage& s = cascade.GetStage(k);
    if (s.GetX1() != 0.0 || s.GetX2() != 0.0 || s.GetY1() != 0.0 || s.GetY2() != 0.0) return false;
  }
  return !cascade.IsOdd() || (cascade.GetFirstOrderStage().x1 == 0.0 && cascade.GetFirstOrderStage().y1 == 0.0);
}

bool IsEmpty(const CCrossover& crossover) {
  return IsEmpty(crossover.GetLowPass()) && IsEmpty(crossover.GetLowPassCopy()) && IsEmpty(crossover.GetAllPass());
}

// The input samples of a case and the filter's state before them. Each
// iteration runs `samples` from the start state (steady: the next block of
// a looping one-second signal, from wherever the filter is).
template <class Filter, class Step>
struct TCase {
  TCase(EInput input, const Filter& designed, Step step) : input(input), start(designed) {
    if (input == kSteady) {
      samples.resize(kSignalLength);
      for (int t = 0; t < kSignalLength; ++t)
        samples[std::size_t(t)] = float(0.5 * std::sin(2.0 * M_PI * 220.0 * t / kRate) +
                                        0.3 * std::sin(2.0 * M_PI * 1870.0 * t / kRate + 1.0) +
                                        0.15 * std::sin(2.0 * M_PI * 9100.0 * t / kRate + 2.0));
      return;
    }
    // How long the impulse takes to empty every stage.
    Filter probe = designed;
    step(probe, 1.0f);
    int empty = 1;
    for (; !IsEmpty(probe); ++empty) step(probe, 0.0f);
    if (input == kTail) {
      samples.assign(std::size_t((empty / kBlock + 2) * kBlock), 0.0f);
      samples[0] = 1.0f;
    } else {
      const int lead = empty > 384 ? empty - 384 : 0;
      for (int t = 0; t < lead; ++t) step(start, t == 0 ? 1.0f : 0.0f);
      samples.assign(kBlock, 0.0f);
      if (lead == 0) samples[0] = 1.0f;
    }
  }
  int Length() const { return input == kSteady ? kBlock : int(samples.size()); }
  // The samples of the next iteration.
  const float* Next() {
    if (input != kSteady) return samples.data();
    const float* next = samples.data() + position;
    position += kBlock;
    if (position + kBlock > kSignalLength) position = 0;
    return next;
  }

  EInput input;
  Filter start;
  std::vector<float> samples;
  int position = 0;
};

template <class Filter, class Step>
TCase<Filter, Step> MakeCase(EInput input, const Filter& designed, Step step) {
  return TCase<Filter, Step>(input, designed, step);
}

void Report(benchmark::State& state, int length, int order, EInput input, bool floor, bool split) {
  state.SetItemsProcessed(int64_t(state.iterations()) * length);
  state.counters["time/sample"] = benchmark::Counter(double(state.iterations()) * length,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Bench::SetItemsPerIteration(state, length);
  state.counters["order"] = order;
  state.counters["input"] = input;
  state.counters["floor"] = floor;
  state.counters["split"] = split;
}

CCascade DesignedLowPass(int order) {
  CCrossover crossover(order, 1);
  crossover.Design(kOmega);
  return crossover.GetLowPass();
}

CCrossover DesignedCrossover() {
  CCrossover crossover(4, 1);
  crossover.Design(kOmega);
  return crossover;
}

void ProcessStep(CCascade& cascade, float x) { cascade.Process(x); }
void SplitStep(CCrossover& crossover, float x) { crossover.Split(x); }

// One second-order stage of the floors, on state held by the caller.
inline double FloorStage(const double* c, double* state, double v) {
  const double y = FlushTiny(c[3] * state[2] + c[1] * state[0] + c[4] * state[3] + c[2] * state[1] + c[0] * v);
  state[1] = state[0], state[0] = v, state[3] = state[2], state[2] = y;
  return y;
}

// The coefficients and state of N stages, taken from a cascade.
template <int N>
struct TFloorStages {
  explicit TFloorStages(const CCascade& cascade) {
    for (int k = 0; k < N; ++k) {
      const CSecondOrderStage& s = cascade.GetStage(k);
      const double values[9] = {s.c0, s.c1, s.c2, s.c3, s.c4, s.GetX1(), s.GetX2(), s.GetY1(), s.GetY2()};
      for (int i = 0; i < 5; ++i) c[k][i] = values[i];
      for (int i = 0; i < 4; ++i) state[k][i] = values[5 + i];
    }
  }
  double c[N][5];
  double state[N][4];
};

void BM_Process(benchmark::State& state) {
  const int order = int(state.range(0));
  auto c = MakeCase(EInput(state.range(1)), DesignedLowPass(order), ProcessStep);
  const int n = c.Length();
  CCascade cascade = c.start;
  std::vector<float> out(static_cast<std::size_t>(n));
  for (auto _ : state) {
    const float* in = c.Next();
    if (c.input != kSteady) cascade = c.start;  // the same sizes: copies values only
    cascade.Process(in, out.data(), n);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  Report(state, n, order, c.input, false, false);
}

template <int N>
void ProcessFloor(benchmark::State& state) {
  auto c = MakeCase(EInput(state.range(1)), DesignedLowPass(2 * N), ProcessStep);
  const int n = c.Length();
  const TFloorStages<N> start(c.start);
  TFloorStages<N> floor = start;
  std::vector<float> out(static_cast<std::size_t>(n));
  for (auto _ : state) {
    const float* in = c.Next();
    if (c.input != kSteady) floor = start;
    double s[N][4];
    for (int k = 0; k < N; ++k)
      for (int j = 0; j < 4; ++j) s[k][j] = floor.state[k][j];
    for (int i = 0; i < n; ++i) {
      double v = in[i];
      for (int k = 0; k < N; ++k) v = FloorStage(floor.c[k], s[k], v);
      out[std::size_t(i)] = FlushDenormal(float(v));
    }
    for (int k = 0; k < N; ++k)
      for (int j = 0; j < 4; ++j) floor.state[k][j] = s[k][j];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  Report(state, n, 2 * N, c.input, true, false);
}

// The floor of the order in the first argument, with N = order / 2 stages
// fixed at compile time.
void BM_ProcessFloor(benchmark::State& state) {
  switch (state.range(0)) {
    case 2: return ProcessFloor<1>(state);
    case 8: return ProcessFloor<4>(state);
    case 16: return ProcessFloor<8>(state);
  }
  state.SkipWithError("no floor for this order");
}

void BM_Split(benchmark::State& state) {
  auto c = MakeCase(EInput(state.range(0)), DesignedCrossover(), SplitStep);
  const int n = c.Length();
  CCrossover crossover = c.start;
  std::vector<float> low(static_cast<std::size_t>(n)), high(static_cast<std::size_t>(n));
  for (auto _ : state) {
    const float* in = c.Next();
    if (c.input != kSteady) crossover = c.start;
    crossover.Split(in, low.data(), high.data(), n);
    benchmark::DoNotOptimize(low.data());
    benchmark::DoNotOptimize(high.data());
    benchmark::ClobberMemory();
  }
  Report(state, n, 4, c.input, false, true);
}

// The split's floor: each sample through two passes of the 2-stage low-pass
// and through the 2-stage all-pass, the high band their difference.
void BM_SplitFloor(benchmark::State& state) {
  auto c = MakeCase(EInput(state.range(0)), DesignedCrossover(), SplitStep);
  const int n = c.Length();
  const TFloorStages<2> startLow(c.start.GetLowPass()), startCopy(c.start.GetLowPassCopy()),
      startAll(c.start.GetAllPass());
  TFloorStages<2> lowPass = startLow, lowPassCopy = startCopy, allPass = startAll;
  std::vector<float> low(static_cast<std::size_t>(n)), high(static_cast<std::size_t>(n));
  for (auto _ : state) {
    const float* in = c.Next();
    if (c.input != kSteady) lowPass = startLow, lowPassCopy = startCopy, allPass = startAll;
    double s[3][2][4];  // the low-pass, its second pass, the all-pass
    TFloorStages<2>* filters[3] = {&lowPass, &lowPassCopy, &allPass};
    for (int f = 0; f < 3; ++f)
      for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j) s[f][k][j] = filters[f]->state[k][j];
    for (int i = 0; i < n; ++i) {
      const double x = in[i];
      double v = x;
      for (int k = 0; k < 2; ++k) v = FloorStage(lowPass.c[k], s[0][k], v);
      v = FlushDenormal(float(v));
      for (int k = 0; k < 2; ++k) v = FloorStage(lowPass.c[k], s[1][k], v);
      const float l = FlushDenormal(float(v));
      double a = x;
      for (int k = 0; k < 2; ++k) a = FloorStage(allPass.c[k], s[2][k], a);
      low[std::size_t(i)] = l;
      high[std::size_t(i)] = FlushDenormal(FlushDenormal(float(a)) - l);
    }
    for (int f = 0; f < 3; ++f)
      for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j) filters[f]->state[k][j] = s[f][k][j];
    benchmark::DoNotOptimize(low.data());
    benchmark::DoNotOptimize(high.data());
    benchmark::ClobberMemory();
  }
  Report(state, n, 4, c.input, true, true);
}

BENCHMARK(BM_Process)->ArgsProduct({{2, 8, 16}, {kSteady, kTail, kFlush}})->ArgNames({"order", "input"});
BENCHMARK(BM_ProcessFloor)->ArgsProduct({{2, 8, 16}, {kSteady, kTail, kFlush}})->ArgNames({"order", "input"});
BENCHMARK(BM_Split)->DenseRange(kSteady, kFlush)->ArgName("input");
BENCHMARK(BM_SplitFloor)->DenseRange(kSteady, kFlush)->ArgName("input");

}  // namespace

// The console output, then per case the filter's cost per sample against its
// floor's; the tail's and the flush block's rows read against the steady
// signal's.
int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_Process", "BM_ProcessFloor"}, {"BM_Split", "BM_SplitFloor"}}, "sample");
}
