// What the benchmark programs that compare against a floor share: a console
// reporter that hands each measured run on with its real time per
// iteration, keeping the fastest of repeated runs, and the main that runs
// through it. The derived reporter prints its table of ratios in Finalize,
// after the console output.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace Bench {

class CRatioReporterBase : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      Take(run, run.real_accumulated_time * 1e9 / double(run.iterations));
    }
  }

 protected:
  // One measured run (no error, no aggregate) and its real nanoseconds per
  // iteration.
  virtual void Take(const Run& run, double nanosecondsPerIteration) = 0;

  // Keeps the smallest value for a key: with repetitions each side counts
  // with its fastest run, on a machine shared with other work the run least
  // disturbed by it.
  template <class Key>
  static void KeepFastest(std::map<Key, double>& fastest, const Key& key, double value) {
    const auto found = fastest.find(key);
    if (found == fastest.end() || value < found->second) fastest[key] = value;
  }
};

template <class Reporter>
int RunWithReporter(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace Bench
