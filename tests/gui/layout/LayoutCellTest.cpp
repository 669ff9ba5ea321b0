/*
 * Exercises one layout cell, first alone and then inside a horizontal group: which sizes it
 * accepts, when it raises events, and when a change makes it or its parent lay out again. Most
 * tests set a state, take or zero a count, make one change and compare counts, sizes and
 * positions. The fixture's listeners write to one shared log, so an empty log means neither the
 * size nor the position event fired.
 */
#include "gui/layout/GroupLayoutCell.h"

#include "tests/gui/layout/support/LayoutTestCells.h"
#include "tests/support/CaptureEventLog.h"

#include <gtest/gtest.h>

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::Layout::CLayoutOptions;
using Pollux::Testing::CCountingGroup;
using Pollux::Testing::CEventLog;
using Pollux::Testing::CLogListener;
using Pollux::Testing::CTestCell;

namespace {

// A cell in a horizontal group without margins and spacing, auto layout on,
// laid out once at (100, 50); events of the cell logged.
class LayoutCellInGroup : public ::testing::Test {
 protected:
  // The listeners are attached before this body runs and the log is not cleared here, so tests
  // expecting an empty log also rely on this first layout raising no event.
  LayoutCellInGroup() {
    group.AddCell(&cell, CLayoutOptions(), false);
    group.EnableAutoLayout(true);
    group.LayoutAt(C2DPoint(100, 50));
    // Zeroed after the first layout, so that the tests count only the work they cause themselves.
    group.ResetCounts();
    cell.placeCalls = 0;
  }

  // Declared before the group, which lists the cell without owning it: members are destroyed in
  // reverse order, so the group goes first and the listeners go before the log and the cell they
  // refer to.
  CTestCell cell{C2DSize(10, 20)};
  CCountingGroup group{0, 0, 0, 0, 0, Pollux::Layout::kHorizontal};
  CEventLog log;
  CLogListener sizeListener{log, cell.GetSizeChangedEvent(), "size"};
  CLogListener positionListener{log, cell.GetPositionChangedEvent(), "position"};
};

}  // namespace

TEST(LayoutCell, ANewCellIsEmptyDirtyDisplayedVisibleAndWithoutAutoLayout) {
  const CTestCell cell;
  EXPECT_EQ(cell.GetSize(), C2DSize(0, 0));
  EXPECT_TRUE(cell.IsDirty());
  EXPECT_TRUE(cell.IsDisplayed());
  EXPECT_TRUE(cell.IsVisible());
  EXPECT_FALSE(cell.IsAutoLayoutEnabled());
  EXPECT_FALSE(cell.HasParent());
  EXPECT_EQ(cell.GetPosition(), C2DPoint(0, 0));
  EXPECT_EQ(cell.GetOffset(), C2DVector(0, 0));
}

TEST(LayoutCell, SetSizeTakesOnlyTheAxesThatAreNotFixed) {
  struct Case {
    bool fixWidth;
    bool fixHeight;
    C2DSize expected;
    size_t events;
  };
  // With only the width fixed at 3, asking for 7 by 9 gives 3 by 9 and one event; asking for 50 by
  // 9 then differs only in the fixed width, so the count stays 1.
  const Case cases[] = {
      {false, false, C2DSize(7, 9), 1},
      {true, false, C2DSize(3, 9), 1},
      {false, true, C2DSize(7, 4), 1},
      {true, true, C2DSize(3, 4), 0},
  };
  for (const Case& c : cases) {
    CTestCell cell(C2DSize(3, 4));
    // Each call fixes one axis at its current value; the 100 belongs to the other axis and must be
    // ignored.
    if (c.fixWidth) cell.SetFixedWidth(C2DSize(3, 100));
    if (c.fixHeight) cell.SetFixedHeight(C2DSize(100, 4));
    CEventLog log;
    CLogListener listener(log, cell.GetSizeChangedEvent(), "size");

    cell.SetSize(C2DSize(7, 9));
    // Only the free axis changes, so a change in the fixed axis alone is none.
    cell.SetSize(C2DSize(c.fixWidth ? 50 : 7, c.fixHeight ? 50 : 9));

    EXPECT_EQ(cell.GetSize(), c.expected) << c.fixWidth << c.fixHeight;
    EXPECT_EQ(log.entries.size(), c.events) << c.fixWidth << c.fixHeight;
  }
}

TEST_F(LayoutCellInGroup, SetFixedSizeWithTheCurrentSizeFixesBothAxesQuietly) {
  cell.SetFixedSize(C2DSize(10, 20));
  cell.SetSize(C2DSize(30, 40));

  EXPECT_EQ(cell.GetSize(), C2DSize(10, 20));
  EXPECT_TRUE(log.entries.empty());
  EXPECT_EQ(group.computeCalls, 0);
  EXPECT_EQ(cell.placeCalls, 0);
}

TEST_F(LayoutCellInGroup, AFixedSizeThatChangesTheSizeRelayoutsTheParent) {
  // Only the height counts: 999 is dropped, and the change from 20 to 30 raises one size event and
  // one computation in the group.
  cell.SetFixedHeight(C2DSize(999, 30));

  EXPECT_EQ(cell.GetSize(), C2DSize(10, 30));
  EXPECT_EQ(group.GetSize(), C2DSize(10, 30));
  EXPECT_EQ(group.computations, 1);
  EXPECT_EQ(log.Count("size"), 1);
}

TEST(LayoutCell, AFixedSizeOnARootWithAutoLayoutPlacesItAgainWhereItWas) {
  CTestCell root;
  root.LayoutAt(C2DPoint(4, 5));
  root.EnableAutoLayout(true);
  // Read after auto layout is switched on, so a placing caused by the switch is not counted.
  const int placed = root.placeCalls;

  root.SetFixedSize(C2DSize(8, 8));

  EXPECT_EQ(root.placeCalls, placed + 1);
  EXPECT_EQ(root.GetPlacementPosition(), C2DPoint(4, 5));
}

TEST_F(LayoutCellInGroup, HidingAChildRelayoutsTheParentThoughItsSizeStays) {
  CTestCell other(C2DSize(5, 5));
  group.AddCell(&other, CLayoutOptions(), false);
  group.ResetCounts();
  other.EnableAutoLayout(true);
  const C2DSize before = other.GetSize();

  // The group shrinks back to 10 by 20 and the hidden child is placed at (0, 0), no longer beside
  // the first cell at x 110.
  other.SetDisplayed(false);

  EXPECT_EQ(other.GetSize(), before);
  EXPECT_EQ(group.computations, 1);
  EXPECT_EQ(group.GetSize(), C2DSize(10, 20));
  EXPECT_EQ(other.GetPlacementPosition(), C2DPoint(0, 0));
  // The child is a local that dies before the fixture's group, so it must leave the list first;
  // false keeps the group from deleting it.
  group.RemoveCell(&other, false);
}

TEST(LayoutCell, HidingARootPlacesItAgain) {
  CTestCell root;
  root.EnableAutoLayout(true);
  root.LayoutAt(C2DPoint(3, 3));
  const int placed = root.placeCalls;

  root.SetDisplayed(false);

  EXPECT_EQ(root.placeCalls, placed + 1);
  EXPECT_FALSE(root.IsVisible());
}

TEST_F(LayoutCellInGroup, ADisplayedChildOfAHiddenGroupIsNotVisible) {
  group.SetDisplayed(false);
  EXPECT_TRUE(cell.IsDisplayed());
  EXPECT_FALSE(cell.IsVisible());
  group.SetDisplayed(true);
  EXPECT_TRUE(cell.IsVisible());
}

TEST(LayoutCell, SuspendedNotificationsFireOnlyForANetChangeAfterTheResume) {
  CTestCell cell(C2DSize(1, 1));
  CEventLog log;
  CLogListener listener(log, cell.GetSizeChangedEvent(), "size");

  // The return value is the previous state: true here, false at the resume below. The sizes go
  // from 1 to 2 to 3 and back to 1, so the resume finds nothing to report.
  EXPECT_TRUE(cell.EnableNotifications(false));
  cell.SetSize(C2DSize(2, 2));
  cell.SetSize(C2DSize(3, 3));
  cell.SetSize(C2DSize(1, 1));
  EXPECT_FALSE(cell.EnableNotifications(true));
  EXPECT_TRUE(log.entries.empty());

  cell.EnableNotifications(false);
  cell.SetSize(C2DSize(5, 5));
  EXPECT_TRUE(log.entries.empty());
  cell.EnableNotifications(true);
  EXPECT_EQ(log.entries.size(), 1u);
}

TEST(LayoutCell, WithoutAutoLayoutUpdateLayoutOnlyMarksDirtyUntilAutoLayoutIsTurnedOn) {
  CTestCell cell;
  cell.UpdateLayout();
  EXPECT_TRUE(cell.IsDirty());
  EXPECT_EQ(cell.computeCalls, 0);
  EXPECT_EQ(cell.placeCalls, 0);

  cell.EnableAutoLayout(true);

  EXPECT_EQ(cell.computeCalls, 1);
  EXPECT_EQ(cell.placeCalls, 1);
}

TEST_F(LayoutCellInGroup, AnOffsetMovesTheCellButNotItsPositionInTheParent) {
  const C2DPoint position = cell.GetPosition();
  // The offset shifts the child's placement to (100 + 5, 50 - 6), while the group's own placement
  // stays.
  group.SetOffset(C2DVector(5, -6));

  EXPECT_EQ(cell.GetPlacementPosition(), C2DPoint(105, 44));
  EXPECT_EQ(cell.GetPosition(), position);
  EXPECT_EQ(group.GetPlacementPosition(), C2DPoint(100, 50));
}

TEST_F(LayoutCellInGroup, RemoveFromParentDetachesAndRelayoutsTheGroup) {
  cell.RemoveFromParent();

  EXPECT_FALSE(cell.HasParent());
  EXPECT_EQ(group.GetCurrentCell(), nullptr);
  EXPECT_EQ(group.GetSize(), C2DSize(0, 0));
}

TEST(LayoutCell, LayoutAtComputesThenPlacesWithPositionZeroAndRelayoutRepeatsIt) {
  CTestCell cell;
  // Leaves a nonzero position in the parent, so the zero checked below must come from LayoutAt.
  cell.Place(C2DPoint(1, 1), C2DPoint(7, 7));
  cell.LayoutAt(C2DPoint(20, 30));
  EXPECT_EQ(cell.computeCalls, 1);
  EXPECT_EQ(cell.GetPlacementPosition(), C2DPoint(20, 30));
  EXPECT_EQ(cell.GetPosition(), C2DPoint(0, 0));

  cell.Relayout();
  EXPECT_EQ(cell.computeCalls, 2);
  EXPECT_EQ(cell.GetPlacementPosition(), C2DPoint(20, 30));
}

#ifndef NDEBUG
TEST(LayoutCellDeathTest, DestroyingACellItsGroupStillListsIsCaughtInDebugBuilds) {
  Pollux::Layout::CGroupLayoutCell group(0, 0, 0, 0, 0, Pollux::Layout::kHorizontal);
  // The statement runs in a child process, so the group in the parent process never lists the
  // deleted cell.
  EXPECT_DEATH(
      {
        CTestCell* cell = new CTestCell;
        group.AddCell(cell, CLayoutOptions(), false);
        delete cell;
      },
      "still lists");
}
#endif
