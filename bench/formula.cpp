// A compiled skin formula evaluated over a curve's worth of points, against
// the same expression written directly in C++.

#include "math/formula/Formula.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const int kPoints = 2048;
const char* const kFormula = "sin(x) * 0.5 + x * x - abs(x - 1) / 3";

double Direct(double x) { return std::sin(x) * 0.5 + x * x - std::abs(x - 1) / 3; }

std::vector<double> Abscissas() {
  std::vector<double> xs(kPoints);
  for (int i = 0; i < kPoints; ++i) xs[i] = -2.0 + 4.0 * i / (kPoints - 1);
  return xs;
}

template <class F>
double Curve(const std::vector<double>& xs, F&& f) {
  double sum = 0.0;
  for (double x : xs) sum += f(x);
  return sum;
}

void BM_CompiledFormula(benchmark::State& state) {
  std::unique_ptr<Pollux::Math::IFunction> formula(Pollux::Math::ParseFunctionFormula(kFormula, "x"));
  const std::vector<double> xs = Abscissas();
  for (auto _ : state) benchmark::DoNotOptimize(Curve(xs, [&](double x) { return formula->Evaluate(x); }));
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_CompiledFormula);

void BM_DirectExpression(benchmark::State& state) {
  const std::vector<double> xs = Abscissas();
  for (auto _ : state) {
    benchmark::DoNotOptimize(xs.data());
    benchmark::DoNotOptimize(Curve(xs, Direct));
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DirectExpression);

// Both in one loop, each timed on its own: the counters give the time per
// curve of each and how many times slower the compiled formula is.
void BM_CompiledAgainstDirect(benchmark::State& state) {
  typedef std::chrono::steady_clock Clock;
  std::unique_ptr<Pollux::Math::IFunction> formula(Pollux::Math::ParseFunctionFormula(kFormula, "x"));
  const std::vector<double> xs = Abscissas();
  Clock::duration compiled{}, direct{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(Curve(xs, [&](double x) { return formula->Evaluate(x); }));
    const Clock::time_point middle = Clock::now();
    benchmark::DoNotOptimize(xs.data());
    benchmark::DoNotOptimize(Curve(xs, Direct));
    direct += Clock::now() - middle;
    compiled += middle - start;
  }
  const double iterations = static_cast<double>(state.iterations());
  const double compiledNs = std::chrono::duration<double, std::nano>(compiled).count() / iterations;
  const double directNs = std::chrono::duration<double, std::nano>(direct).count() / iterations;
  state.counters["compiled_ns"] = compiledNs;
  state.counters["direct_ns"] = directNs;
  state.counters["ratio"] = directNs > 0 ? compiledNs / directNs : 0.0;
}
BENCHMARK(BM_CompiledAgainstDirect);

}  // namespace
