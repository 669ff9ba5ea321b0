// A compiled skin formula evaluated over a curve's worth of points, against
// the same expression written directly in C++; at the end a table gives both
// in nanoseconds per point (fastest repetition) and their ratio.
//
// Then the parse of a formula whose brackets open 200 deep and never close
// (refused), against the parse of one 199 deep that closes them (compiled):
// a skin may hold many formulas, and one that is refused must not cost much
// more than one that is not. There a "point" is one parse.

#include "math/formula/Formula.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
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

void BM_ParseUnbalancedBrackets(benchmark::State& state) {
  const std::string text = std::string(200, '(') + "x";
  for (auto _ : state) {
    std::unique_ptr<Pollux::Math::IFunction> formula(Pollux::Math::ParseFunctionFormula(text.c_str(), "x"));
    if (formula) state.SkipWithError("the unbalanced formula was taken");
  }
  Bench::SetItemsPerIteration(state, 1);
}
BENCHMARK(BM_ParseUnbalancedBrackets);

void BM_ParseBalancedBrackets(benchmark::State& state) {
  const std::string text = std::string(199, '(') + "x" + std::string(199, ')');
  for (auto _ : state) {
    std::unique_ptr<Pollux::Math::IFunction> formula(Pollux::Math::ParseFunctionFormula(text.c_str(), "x"));
    if (!formula) state.SkipWithError("the balanced formula was refused");
  }
  Bench::SetItemsPerIteration(state, 1);
}
BENCHMARK(BM_ParseBalancedBrackets);

}  // namespace

// The console output, then the compiled formula's time per point as a ratio
// to the expression's in C++, and the refused parse's time as a ratio to the
// compiled one's.
int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv,
                              {{"BM_CompiledFormula", "BM_DirectExpression"},
                               {"BM_ParseUnbalancedBrackets", "BM_ParseBalancedBrackets"}},
                              "point");
}
