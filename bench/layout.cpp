// Layout passes over a three-level tree (a column of ten rows of ten cells
// with fixed, relative and flexible children, one of them a table of four
// rows of five cells), after the root's size changed and after one leaf's
// size changed. The figures that matter are counts, not times:
//   compute_size_per_cell: ComputeSize calls per cell and pass; the floor is
//     one (each cell asked once), the goal 1.0;
//   content_per_group: ComputeContentSize calls per group (and table) and
//     pass, against the floor of one; the goal is at most 3 for every group,
//     which content_most_per_group reports.
// Time per pass is for information only.

#include "tests/gui/layout/support/LayoutTestCells.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using Pollux::Testing::CCountingTree;

template <class Pass>
void Measure(benchmark::State& state, Pass pass) {
  CCountingTree tree;
  double computeCalls = 0.0;
  double contentCalls = 0.0;
  int mostContentCalls = 0;
  bool flip = false;
  for (auto _ : state) {
    tree.ResetCounts();
    flip = !flip;
    pass(tree, flip);
    computeCalls += tree.ComputeSizeCalls();
    contentCalls += tree.ContentCalls();
    mostContentCalls = std::max(mostContentCalls, tree.MostContentCalls());
  }
  const double passes = static_cast<double>(state.iterations());
  state.counters["compute_size_per_cell"] = computeCalls / passes / tree.CellCount();
  state.counters["content_per_group"] = contentCalls / passes / tree.GroupCount();
  state.counters["content_most_per_group"] = mostContentCalls;
}

void BM_LayoutAfterRootResize(benchmark::State& state) {
  Measure(state, [](CCountingTree& tree, bool flip) { tree.ResizeRoot(flip); });
}
BENCHMARK(BM_LayoutAfterRootResize);

void BM_LayoutAfterLeafResize(benchmark::State& state) {
  Measure(state, [](CCountingTree& tree, bool flip) { tree.ResizeLeaf(flip); });
}
BENCHMARK(BM_LayoutAfterLeafResize);

}  // namespace
