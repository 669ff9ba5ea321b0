// For benchmarks that measure a piece of the product against a floor (the
// same work done the plainest way) at several block sizes: the per-frame
// counters each run reports, and a console reporter that ends with a table
// of each run's cost per frame, the floor's at the same block size, and
// their ratio in real time, then the ratio in CPU time (steadier when other
// work shares the machine). Floor runs are those whose name begins with the floor's
// name; every run reports its block size in the counter "block". With
// repetitions each side counts with its fastest run: on a machine shared
// with other work that is the run least disturbed by it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Bench {

// Frames processed, the time per frame ("time/frame") and the block size.
inline void ReportPerFrame(benchmark::State& state, int block) {
  state.SetItemsProcessed(int64_t(state.iterations()) * block);
  // Seconds per frame (shown with its SI prefix, "n" for nanoseconds).
  state.counters["time/frame"] =
      benchmark::Counter(double(state.iterations()) * block, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["block"] = block;
}

class CFloorRatioReporter : public benchmark::ConsoleReporter {
 public:
  // floorName: the floor's benchmark name; title: the table's first heading.
  CFloorRatioReporter(const char* floorName, const char* title) : m_floorName(floorName), m_title(title) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const auto block = run.counters.find("block");
      if (block == run.counters.end() || block->second.value <= 0) continue;
      const double frames = double(run.iterations) * block->second.value;
      const CCost cost{run.real_accumulated_time * 1e9 / frames, run.cpu_accumulated_time * 1e9 / frames};
      const std::string name = run.run_name.str();
      if (name.rfind(m_floorName, 0) == 0) {
        Keep(m_floor, int(block->second.value), cost);
      } else {
        if (m_measured.find(name) == m_measured.end()) m_order.push_back({name, int(block->second.value)});
        Keep(m_measured, name, cost);
      }
    }
  }

  void Finalize() override {
    benchmark::ConsoleReporter::Finalize();
    std::printf("\n%-36s %12s %12s %8s %10s\n", m_title.c_str(), "ns/frame", "floor", "ratio", "cpu ratio");
    for (const auto& e : m_order) {
      const auto floor = m_floor.find(e.second);
      if (floor == m_floor.end()) continue;
      const CCost& cost = m_measured[e.first];
      std::printf("%-36s %12.2f %12.2f %8.2f %10.2f\n", e.first.c_str(), cost.real, floor->second.real,
                  cost.real / floor->second.real, cost.cpu / floor->second.cpu);
    }
  }

 private:
  // Nanoseconds per frame.
  struct CCost {
    double real;
    double cpu;
  };

  // Each time kept from the fastest run.
  template <class Key>
  static void Keep(std::map<Key, CCost>& fastest, const Key& key, const CCost& cost) {
    const auto found = fastest.find(key);
    if (found == fastest.end()) {
      fastest[key] = cost;
      return;
    }
    if (cost.real < found->second.real) found->second.real = cost.real;
    if (cost.cpu < found->second.cpu) found->second.cpu = cost.cpu;
  }

  std::string m_floorName;
  std::string m_title;
  std::vector<std::pair<std::string, int>> m_order;
  std::map<std::string, CCost> m_measured;
  std::map<int, CCost> m_floor;
};

// Runs the registered benchmarks with the reporter.
inline int RunWithFloorRatios(int argc, char** argv, const char* floorName, const char* title) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CFloorRatioReporter reporter(floorName, title);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace Bench
