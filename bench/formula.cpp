// A compiled skin formula evaluated over a curve's worth of points, against
// the same expression written directly in C++; at the end a table gives both
// in nanoseconds per point (fastest repetition) and their ratio.

#include "math/formula/Formula.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/RatioReporter.h"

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
  Bench::SetItemsPerIteration(state, kPoints);
}
BENCHMARK(BM_CompiledFormula);

void BM_DirectExpression(benchmark::State& state) {
  const std::vector<double> xs = Abscissas();
  for (auto _ : state) {
    benchmark::DoNotOptimize(xs.data());
    benchmark::DoNotOptimize(Curve(xs, Direct));
  }
  Bench::SetItemsPerIteration(state, kPoints);
}
BENCHMARK(BM_DirectExpression);

}  // namespace

// The console output, then the compiled formula's time per point as a ratio
// to the expression's in C++.
int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_CompiledFormula", "BM_DirectExpression"}}, "point");
}
