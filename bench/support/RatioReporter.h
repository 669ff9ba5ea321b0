// A console reporter that ends with a table of ratios: each benchmark sets
// the counter "items" to the units of work one iteration does (transforms,
// samples, ...), and for every pair (measured function, floor function) and
// every argument text the two share, the table gives the nanoseconds per
// unit of both sides (real time, each side's fastest repetition: on a machine
// shared with other work that is the run least disturbed by it) and their
// ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Bench {

class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  typedef std::pair<std::string, std::string> CComparison;

  CRatioReporter(std::vector<CComparison> comparisons, std::string unit)
      : m_comparisons(std::move(comparisons)), m_unit(std::move(unit)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const auto items = run.counters.find("items");
      if (items == run.counters.end() || items->second.value <= 0) continue;
      const double perItem = run.real_accumulated_time * 1e9 / (double(run.iterations) * items->second.value);
      const std::string name = run.run_name.str();
      const std::size_t slash = name.find('/');
      const std::string function = name.substr(0, slash);
      const std::string args = slash == std::string::npos ? "" : name.substr(slash + 1);
      bool known = false;
      for (const std::string& seen : m_order) known = known || seen == args;
      if (!known) m_order.push_back(args);
      auto& fastest = m_times[function];
      const auto found = fastest.find(args);
      if (found == fastest.end() || perItem < found->second) fastest[args] = perItem;
    }
  }

  void Finalize() override {
    benchmark::ConsoleReporter::Finalize();
    const std::string perUnit = "ns/" + m_unit;
    for (const CComparison& comparison : m_comparisons) {
      const auto measured = m_times.find(comparison.first);
      const auto floor = m_times.find(comparison.second);
      if (measured == m_times.end() || floor == m_times.end()) continue;
      std::printf("\n%-28s %14s %14s %8s\n", (comparison.first + " (" + perUnit + ")").c_str(),
                  comparison.first.c_str(), comparison.second.c_str(), "ratio");
      for (const std::string& args : m_order) {
        const auto a = measured->second.find(args);
        const auto b = floor->second.find(args);
        if (a == measured->second.end() || b == floor->second.end()) continue;
        std::printf("%-28s %14.1f %14.1f %8.2f\n", args.c_str(), a->second, b->second, a->second / b->second);
      }
    }
  }

 private:
  std::vector<CComparison> m_comparisons;
  std::string m_unit;
  std::vector<std::string> m_order;
  std::map<std::string, std::map<std::string, double>> m_times;
};

// Sets "items" for the reporter.
inline void SetItemsPerIteration(benchmark::State& state, double items) { state.counters["items"] = items; }

}  // namespace Bench
