// How much work one layout pass does over a three-level tree: each cell
// computes its size at most once, and a group measures its content at most
// three times (once with its children computing, at most twice more while
// placing them).
#include "tests/gui/layout/support/LayoutTestCells.h"

#include <gtest/gtest.h>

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
