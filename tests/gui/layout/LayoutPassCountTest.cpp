// How much work one layout pass does: each layout type asks its children
// their size as its procedure has it, and over a three-level tree each cell
// computes its size at most once and a group measures its content at most
// three times (once with its children computing, at most twice more while
// placing them).
#include "tests/gui/layout/support/LayoutTestCells.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Layout::CBaseGroupLayoutCell;
using Pollux::Layout::CGroupLayoutCell;
using Pollux::Layout::CLayoutOptions;
using Pollux::Layout::CTableLayoutCell;
using Pollux::Testing::CCountingGroup;
using Pollux::Testing::CCountingTree;
using Pollux::Testing::CTestCell;

namespace {

void ExpectOneComputationPerCellAndAtMostThreeMeasurements(const CCountingTree& tree, const char* pass) {
  for (const CCountingGroup* group : tree.groups) {
    EXPECT_LE(group->computations, 1) << pass;
    EXPECT_LE(group->contentCalls, 3) << pass;
  }
  EXPECT_LE(tree.table->computations, 1) << pass;
  EXPECT_LE(tree.table->contentCalls, 3) << pass;
  for (const CTestCell* leaf : tree.leaves) EXPECT_LE(leaf->computeCalls, 1) << pass;
}

}  // namespace

// One pass over a shown child, a hidden one and one of relative width: a
// group of a type it knows asks each displayed child its size once while it
// measures (its placing asks none) and places every child; a type it does
// not know measures its margins only, asks no child and places none; a
// table asks each displayed cell once, in its placing when nothing measured
// it before, and places every cell.
TEST(LayoutPassCount, EachLayoutTypeAsksItsChildrenTheirSizeAsItsProcedureHasIt) {
  struct Case {
    const char* name;
    // A group's layout type; kTable for a table of one row.
    int type;
    // Placed without being laid out (no ComputeSize first).
    bool placedOnly;
    std::vector<int> computeCalls;
    std::vector<int> placeCalls;
  };
  const int kTable = -100;
  const Case cases[] = {
      {"row", Pollux::Layout::kHorizontal, false, {1, 0, 1}, {1, 1, 1}},
      {"column", Pollux::Layout::kVertical, false, {1, 0, 1}, {1, 1, 1}},
      {"stack", Pollux::Layout::kStack, false, {1, 0, 1}, {1, 1, 1}},
      {"row placed only", Pollux::Layout::kHorizontal, true, {0, 0, 0}, {1, 1, 1}},
      {"unknown type 3", 3, false, {0, 0, 0}, {0, 0, 0}},
      {"unknown type -1", -1, false, {0, 0, 0}, {0, 0, 0}},
      {"table", kTable, false, {1, 0, 1}, {1, 1, 1}},
      {"table placed only", kTable, true, {1, 0, 1}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CBaseGroupLayoutCell> group;
    if (c.type == kTable) {
      CTableLayoutCell* table = new CTableLayoutCell(0, 0, 2, 3, 1, 1);
      table->AddRow(CTableLayoutCell::CRowOptions());
      group.reset(table);
    } else {
      group.reset(new CGroupLayoutCell(0, 0, 2, 3, 1, c.type));
    }
    std::vector<CTestCell*> children;
    for (int i = 0; i < 3; ++i) {
      CTestCell* child = new CTestCell(C2DSize(10, 10));
      CLayoutOptions options;
      if (i == 1) child->SetDisplayed(false);
      if (i == 2) options.SetRelativeWidth(0.5f);
      group->AddCell(child, options, true);
      children.push_back(child);
    }

    if (c.placedOnly) {
      group->Place(C2DPoint(0, 0), C2DPoint(0, 0));
    } else {
      group->LayoutAt(C2DPoint(0, 0));
    }

    std::vector<int> computeCalls, placeCalls;
    for (const CTestCell* child : children) {
      computeCalls.push_back(child->computeCalls);
      placeCalls.push_back(child->placeCalls);
    }
    EXPECT_EQ(computeCalls, c.computeCalls) << c.name;
    EXPECT_EQ(placeCalls, c.placeCalls) << c.name;
    // A type the group does not know measures its margins.
    if (c.type == 3 || c.type == -1) {
      EXPECT_EQ(group->GetSize(), C2DSize(2, 3)) << c.name;
    }
  }
}

TEST(LayoutPassCount, ARootResizeComputesEachCellOnce) {
  CCountingTree tree;
  for (bool large : {false, true, false}) {
    tree.ResetCounts();
    tree.ResizeRoot(large);

    EXPECT_EQ(tree.root->computations, 1);
    EXPECT_EQ(tree.root->computeCalls, 1);
    ExpectOneComputationPerCellAndAtMostThreeMeasurements(tree, "root resize");
    EXPECT_LE(tree.ComputeSizeCalls(), tree.CellCount());
    EXPECT_LE(tree.MostContentCalls(), 3);
  }
}

TEST(LayoutPassCount, ALeafResizeClimbsAndComputesEachCellOnce) {
  CCountingTree tree;
  for (bool tall : {true, false, true}) {
    tree.ResetCounts();
    tree.ResizeLeaf(tall);

    // The leaf's row changed height, so the root measured again.
    EXPECT_EQ(tree.groups[4]->computations, 1);
    EXPECT_EQ(tree.root->computations, 1);
    ExpectOneComputationPerCellAndAtMostThreeMeasurements(tree, "leaf resize");
    EXPECT_LE(tree.MostContentCalls(), 3);
  }
}

TEST(LayoutPassCount, ThePassLeavesTheTreeLaidOut) {
  CCountingTree tree;
  tree.ResizeLeaf(true);
  const CTestCell* leaf = tree.leaves[33];
  const CCountingGroup* row = tree.groups[4];

  EXPECT_EQ(row->GetSize().height, 40 + 2 * 2);
  EXPECT_EQ(leaf->GetSize().height, 40);
  // The row stretches across the root, less the root's margins.
  EXPECT_EQ(row->GetSize().width, 1000 - 2 * 4);
  EXPECT_EQ(tree.root->GetSize(), Pollux::Core::C2DSize(1000, 800));
}
