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
//
// Cells that come and go inside a walk of their group: N cells added to a
// group (or a table's row) and removed again, by the listener of a cell's
// placing while the group's pass stands on that cell, against the floor of
// the same pass and the same cells added and removed outside every walk.
// With automatic layout on, each cell is added at the front and removed as
// the first child at once (so each add and each removal relayouts the
// group); with it off, the N cells are added at the front, then removed
// first to last. Goal: inside a walk at most 2 times the floor per cell, up
// to N = 20,000: the cells that left cost the walk's later passes, searches
// and removals nothing. One item is one cell added and removed.

#include "bench/support/RatioReporter.h"
#include "tests/gui/layout/support/LayoutTestCells.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Layout::CGroupLayoutCell;
using Pollux::Layout::CLayoutOptions;
using Pollux::Layout::CTableLayoutCell;
using Pollux::Layout::IGroupLayoutCell;
using Pollux::Testing::CCountingTree;
using Pollux::Testing::CTestCell;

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

// A leaf whose placing runs a hook once.
class CPlacingCell : public CTestCell {
 public:
  using CTestCell::CTestCell;

  void Place(const C2DPoint& pos, const C2DPoint& positionInParent) override {
    CTestCell::Place(pos, positionInParent);
    std::function<void()> hook;
    hook.swap(onPlace);
    if (hook) hook();
  }

  std::function<void()> onPlace;
};

// A column owning the group under test (a row, or a table of one row),
// which owns the placing cell and two more.
class CComingAndGoing {
 public:
  CComingAndGoing(bool table, bool autoLayout) : m_root(0, 0, 1, 1, 1, Pollux::Layout::kVertical) {
    if (table) {
      CTableLayoutCell* made = new CTableLayoutCell(0, 0, 1, 1, 1, 1);
      made->AddRow(CTableLayoutCell::CRowOptions());
      m_group = made;
      m_table = made;
    } else {
      m_group = new CGroupLayoutCell(0, 0, 1, 1, 1, Pollux::Layout::kHorizontal);
    }
    m_root.AddCell(m_group, CLayoutOptions(), true);
    m_placing = new CPlacingCell(C2DSize(10, 10));
    m_group->AddCell(m_placing, CLayoutOptions(), true);
    m_group->AddCell(new CTestCell(C2DSize(20, 12)), CLayoutOptions(), true);
    m_group->AddCell(new CTestCell(C2DSize(30, 8)), CLayoutOptions(), true);
    m_autoLayout = autoLayout;
    if (autoLayout) m_root.EnableAutoLayout(true);
    m_root.LayoutAt(C2DPoint(0, 0));
  }

  // A pass of the group, which places the placing cell; inside it, when
  // inside is set, the cells come and go.
  void Run(int cells, bool inside) {
    if (inside) m_placing->onPlace = [this, cells] { ComeAndGo(cells); };
    m_flip = !m_flip;
    if (m_autoLayout) {
      m_group->SetHMargin(m_flip ? 2 : 1);
    } else {
      m_group->Relayout();
    }
    if (!inside) ComeAndGo(cells);
  }

 private:
  void ComeAndGo(int cells) {
    if (m_autoLayout) {
      for (int i = 0; i < cells; ++i) {
        m_group->MoveToNextCell(nullptr);
        CTestCell* cell = new CTestCell(C2DSize(4, 4));
        m_group->AddCell(cell, CLayoutOptions(), true);
        m_group->RemoveCell(m_table != nullptr ? cell : nullptr, true);
      }
      return;
    }
    m_added.clear();
    m_group->MoveToNextCell(nullptr);
    for (int i = 0; i < cells; ++i) {
      m_added.push_back(new CTestCell(C2DSize(4, 4)));
      m_group->AddCell(m_added.back(), CLayoutOptions(), true);
    }
    for (CTestCell* cell : m_added) m_group->RemoveCell(m_table != nullptr ? cell : nullptr, true);
  }

  CGroupLayoutCell m_root;
  IGroupLayoutCell* m_group;
  CTableLayoutCell* m_table = nullptr;
  CPlacingCell* m_placing;
  std::vector<CTestCell*> m_added;
  bool m_autoLayout;
  bool m_flip = false;
};

void CellsComeAndGo(benchmark::State& state, bool inside) {
  const int cells = static_cast<int>(state.range(2));
  CComingAndGoing group(state.range(0) != 0, state.range(1) != 0);
  for (auto _ : state) group.Run(cells, inside);
  Bench::SetItemsPerIteration(state, cells);
}

void BM_CellsComeAndGoInsideAWalk(benchmark::State& state) { CellsComeAndGo(state, true); }
void BM_CellsComeAndGoOutsideAWalk(benchmark::State& state) { CellsComeAndGo(state, false); }

void CellsArguments(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgsProduct({{0, 1}, {1, 0}, {1000, 5000, 20000}})->ArgNames({"table", "auto", "cells"});
}
BENCHMARK(BM_CellsComeAndGoInsideAWalk)->Apply(CellsArguments);
BENCHMARK(BM_CellsComeAndGoOutsideAWalk)->Apply(CellsArguments);

}  // namespace

int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_CellsComeAndGoInsideAWalk", "BM_CellsComeAndGoOutsideAWalk"}}, "cell");
}
