// For benchmarks that measure a piece of the product against a floor (the
// same work done the plainest way) in the same run: a console reporter that
// ends with one table per comparison (measured function, floor function).
// Each row is one argument text of the measured function, beside the floor's
// run that matches it: the one with the same argument text, or, when the
// reporter is given a counter name (for a floor with fewer arguments than
// the measured side), the one whose counter has the same value. The table
// gives the nanoseconds per unit of both sides in real time, their ratio,
// and the ratio in CPU time (steadier when other work shares the machine;
// "-" for runs timed by hand, whose CPU time holds untimed work too).
// A unit is what the counter "items" counts (transforms, frames, ...), or one
// iteration when a run does not set it. With repetitions each side counts
// with its fastest run: on a machine shared with other work that is the run
// least disturbed by it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Bench {

// Sets "items": the units of work one iteration does.
inline void SetItemsPerIteration(benchmark::State& state, double items) { state.counters["items"] = items; }

// For a run over blocks of frames: frames processed, the time per frame
// ("time/frame"), one item per frame and the block size in "block".
inline void ReportPerFrame(benchmark::State& state, int block) {
  state.SetItemsProcessed(int64_t(state.iterations()) * block);
  // Seconds per frame (shown with its SI prefix, "n" for nanoseconds).
  state.counters["time/frame"] =
      benchmark::Counter(double(state.iterations()) * block, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SetItemsPerIteration(state, block);
  state.counters["block"] = block;
}

class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  // (measured function, floor function).
  typedef std::pair<std::string, std::string> CComparison;

  // unit: what one item is ("frame"); matchCounter: the counter that matches
  // a run to its floor, or empty to match them by argument text.
  CRatioReporter(std::vector<CComparison> comparisons, std::string unit, std::string matchCounter = std::string())
      : m_comparisons(std::move(comparisons)), m_unit(std::move(unit)), m_matchCounter(std::move(matchCounter)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
      double items = 1.0;
      const auto itemsCounter = run.counters.find("items");
      if (itemsCounter != run.counters.end()) items = itemsCounter->second.value;
      if (items <= 0) continue;
      std::string key = run.run_name.args;
      if (!m_matchCounter.empty()) {
        const auto match = run.counters.find(m_matchCounter);
        if (match == run.counters.end()) continue;
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", match->second.value);
        key = text;
      }
      const double units = double(run.iterations) * items;
      // With manual time the CPU time also holds the work left out of the
      // timed part, so it has no ratio.
      const CCost cost{run.real_accumulated_time * 1e9 / units, run.cpu_accumulated_time * 1e9 / units, key,
                       run.run_name.time_type == "manual_time"};
      auto& byArgs = m_costs[run.run_name.function_name];
      const auto found = byArgs.find(run.run_name.args);
      if (found == byArgs.end()) {
        byArgs.emplace(run.run_name.args, cost);
        m_order.emplace_back(run.run_name.function_name, run.run_name.args);
        continue;
      }
      found->second.real = std::min(found->second.real, cost.real);
      found->second.cpu = std::min(found->second.cpu, cost.cpu);
    }
  }

  void Finalize() override {
    benchmark::ConsoleReporter::Finalize();
    const std::string perUnit = "ns/" + m_unit;
    for (const CComparison& comparison : m_comparisons) {
      const auto measured = m_costs.find(comparison.first);
      const auto floor = m_costs.find(comparison.second);
      if (measured == m_costs.end() || floor == m_costs.end()) continue;
      const std::string title = comparison.first + " (" + perUnit + ")";
      int width = int(title.size());
      for (const auto& run : m_order)
        if (run.first == comparison.first) width = std::max(width, int(run.second.size()));
      const int sideWidth = std::max<int>(12, int(std::max(comparison.first.size(), comparison.second.size())));
      std::printf("\n%-*s %*s %*s %8s %10s\n", width, title.c_str(), sideWidth, comparison.first.c_str(), sideWidth,
                  comparison.second.c_str(), "ratio", "cpu ratio");
      for (const auto& run : m_order) {
        if (run.first != comparison.first) continue;
        const CCost& a = measured->second.at(run.second);
        const CCost* b = FindFloor(floor->second, a.key);
        if (b == nullptr) continue;
        char cpuRatio[32] = "-";
        if (!a.manualTime && !b->manualTime) std::snprintf(cpuRatio, sizeof cpuRatio, "%.2f", a.cpu / b->cpu);
        std::printf("%-*s %*.2f %*.2f %8.2f %10s\n", width, run.second.c_str(), sideWidth, a.real, sideWidth, b->real,
                    a.real / b->real, cpuRatio);
      }
    }
  }

 private:
  // Nanoseconds per unit, each the fastest repetition's.
  struct CCost {
    double real;
    double cpu;
    std::string key;  // what the floor is matched by
    bool manualTime;
  };

  static const CCost* FindFloor(const std::map<std::string, CCost>& floor, const std::string& key) {
    for (const auto& run : floor)
      if (run.second.key == key) return &run.second;
    return nullptr;
  }

  std::vector<CComparison> m_comparisons;
  std::string m_unit;
  std::string m_matchCounter;
  // Function name, then argument text.
  std::map<std::string, std::map<std::string, CCost>> m_costs;
  std::vector<std::pair<std::string, std::string>> m_order;
};

// Runs the registered benchmarks with the reporter; 1 on an unknown flag.
inline int RunWithRatios(int argc, char** argv, std::vector<CRatioReporter::CComparison> comparisons, std::string unit,
                         std::string matchCounter = std::string()) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CRatioReporter reporter(std::move(comparisons), std::move(unit), std::move(matchCounter));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace Bench
