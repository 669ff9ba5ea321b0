// For benchmarks that measure a piece of the product against a floor (the
// same work done the plainest way) in the same run: a console reporter that
// ends with one table per comparison (measured function, floor function).
// Each row is one argument text of the measured function, beside the floor's
// run that matches it: the one with the same argument text, or, when the
// reporter is given a counter name (for a floor with fewer arguments than
// the measured side), the one whose counter has the same value. The table
// gives the nanoseconds per unit of both sides in real time, their ratio,
// the ratio of the two sides' median repetitions, and the ratio in CPU time
// (steadier when other work shares the machine; "-" for runs timed by hand,
// whose CPU time holds untimed work too).
// A unit is what the counter "items" counts (transforms, frames, ...), or one
// iteration when a run does not set it.
// On a machine shared with other work a side run in one stretch can meet a
// burst of that work the other side never sees, and a run longer than the
// scheduler's time slice always shares the processor. So unless the command
// line says otherwise, every benchmark runs as many short repetitions (a few
// milliseconds each) in a random order interleaved with the other
// benchmarks' (Google Benchmark's random interleaving), and each side counts
// with its fastest repetition: one that ran undisturbed by the rest of the
// machine. The console shows the aggregates of the repetitions (mean,
// median, spread), not each one.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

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
      : benchmark::ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular),
        m_comparisons(std::move(comparisons)), m_unit(std::move(unit)), m_matchCounter(std::move(matchCounter)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the console shows their aggregates only (and errors).
    std::vector<Run> shown;
    for (const Run& run : runs)
      if (run.run_type != Run::RT_Iteration || run.repetitions <= 1 || run.error_occurred) shown.push_back(run);
    if (!shown.empty()) benchmark::ConsoleReporter::ReportRuns(shown);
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
      auto& byArgs = m_costs[run.run_name.function_name];
      auto found = byArgs.find(run.run_name.args);
      if (found == byArgs.end()) {
        // With manual time the CPU time also holds the work left out of the
        // timed part, so it has no ratio.
        found = byArgs.emplace(run.run_name.args, CCost{{}, {}, key, run.run_name.time_type == "manual_time"}).first;
        m_order.push_back({run.family_index, run.per_family_instance_index, run.run_name.function_name,
                           run.run_name.args});
      }
      found->second.real.push_back(run.real_accumulated_time * 1e9 / units);
      found->second.cpu.push_back(run.cpu_accumulated_time * 1e9 / units);
    }
  }

  void Finalize() override {
    benchmark::ConsoleReporter::Finalize();
    const std::string perUnit = "ns/" + m_unit;
    // Rows in the order the benchmarks were registered, whatever order their
    // repetitions ran in.
    std::sort(m_order.begin(), m_order.end());
    for (const CComparison& comparison : m_comparisons) {
      const auto measured = m_costs.find(comparison.first);
      const auto floor = m_costs.find(comparison.second);
      if (measured == m_costs.end() || floor == m_costs.end()) continue;
      const std::string title = comparison.first + " (" + perUnit + ")";
      int width = int(title.size());
      for (const auto& run : m_order)
        if (run.first == comparison.first) width = std::max(width, int(run.second.size()));
      const int sideWidth = std::max<int>(12, int(std::max(comparison.first.size(), comparison.second.size())));
      std::printf("\n%-*s %*s %*s %8s %8s %10s\n", width, title.c_str(), sideWidth, comparison.first.c_str(), sideWidth,
                  comparison.second.c_str(), "ratio", "median", "cpu ratio");
      for (const auto& run : m_order) {
        if (run.first != comparison.first) continue;
        const CCost& a = measured->second.at(run.second);
        const CCost* b = FindFloor(floor->second, a.key);
        if (b == nullptr) continue;
        char cpuRatio[32] = "-";
        if (!a.manualTime && !b->manualTime)
          std::snprintf(cpuRatio, sizeof cpuRatio, "%.2f", Fastest(a.cpu) / Fastest(b->cpu));
        std::printf("%-*s %*.2f %*.2f %8.2f %8.2f %10s\n", width, run.second.c_str(), sideWidth, Fastest(a.real),
                    sideWidth, Fastest(b->real), Fastest(a.real) / Fastest(b->real), Median(a.real) / Median(b->real),
                    cpuRatio);
      }
    }
  }

 private:
  // Nanoseconds per unit of each repetition.
  struct CCost {
    std::vector<double> real;
    std::vector<double> cpu;
    std::string key;  // what the floor is matched by
    bool manualTime;
  };

  static double Fastest(const std::vector<double>& costs) { return *std::min_element(costs.begin(), costs.end()); }

  static double Median(std::vector<double> costs) {
    std::sort(costs.begin(), costs.end());
    const size_t middle = costs.size() / 2;
    return costs.size() % 2 != 0 ? costs[middle] : (costs[middle - 1] + costs[middle]) / 2;
  }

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
  // A run's place among the registered benchmarks and its names.
  struct CRow {
    int64_t family;
    int64_t instance;
    std::string first;   // function name
    std::string second;  // argument text
    bool operator<(const CRow& other) const {
      return family != other.family ? family < other.family : instance < other.instance;
    }
  };
  std::vector<CRow> m_order;
};

// Repetitions each benchmark runs, and the seconds each lasts at least,
// unless the benchmark or the command line sets them.
constexpr int kRepetitions = 50;
constexpr const char* kRepetitionSeconds = "0.005";

// Runs the registered benchmarks with the reporter, their repetitions
// interleaved unless the command line sets --benchmark_repetitions,
// --benchmark_enable_random_interleaving or --benchmark_min_time itself;
// 1 on an unknown flag.
inline int RunWithRatios(int argc, char** argv, std::vector<CRatioReporter::CComparison> comparisons, std::string unit,
                         std::string matchCounter = std::string()) {
  std::vector<std::string> defaults = {"--benchmark_repetitions=" + std::to_string(kRepetitions),
                                       "--benchmark_enable_random_interleaving=true",
                                       std::string("--benchmark_min_time=") + kRepetitionSeconds};
  std::vector<char*> arguments(argv, argv + argc);
  for (std::string& flag : defaults) {
    const std::string name = flag.substr(0, flag.find('=') + 1);
    const bool given = std::any_of(argv + 1, argv + argc,
                                   [&](const char* argument) { return std::string(argument).rfind(name, 0) == 0; });
    if (!given) arguments.push_back(&flag[0]);
  }
  int count = int(arguments.size());
  arguments.push_back(nullptr);
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  CRatioReporter reporter(std::move(comparisons), std::move(unit), std::move(matchCounter));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace Bench
