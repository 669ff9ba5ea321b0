/*
 * Builds small tables of probe cells with known sizes, lays them out at a point and compares
 * column widths, row heights, table size and cell positions with hand-computed numbers. Rows come
 * first: AddRow makes the row current, AddCell puts a cell at the cursor in it, and LayoutAt then
 * computes sizes and places the cells. The table's constructor takes width, height, horizontal and
 * vertical margin, then horizontal and vertical spacing. Stack cells are added with false, so the
 * table does not delete them, and they are declared before it so that it is destroyed while they
 * still exist.
 */
#include "gui/layout/TableLayoutCell.h"

#include "gui/layout/GroupLayoutCell.h"
#include "tests/gui/layout/support/LayoutTestCells.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Layout::CGroupLayoutCell;
using Pollux::Layout::CLayoutOptions;
using Pollux::Layout::CTableLayoutCell;
using Pollux::Layout::ITableLayoutRow;
using Pollux::Testing::CTestCell;

namespace {

// Arguments in order: share of the inner height, fixed height, flex weight. The tests pass -1 for
// a share or fixed height that must not apply.
typedef CTableLayoutCell::CRowOptions RowOptions;

// Copies into a standard vector so that one assertion compares the length and all the elements
// together.
std::vector<int> Values(const Pollux::Core::TDynamicVector<int>& vector) {
  return std::vector<int>(vector.GetData(), vector.GetData() + vector.GetSize());
}

// On both axes 0 means the near edge (left or top), 1 the centre and 2 the far edge. Options
// without this call centre the cell.
CLayoutOptions Aligned(int h, int v) {
  CLayoutOptions options;
  options.SetHAlign(h);
  options.SetVAlign(v);
  return options;
}

// The weight acts on the cell's width; a row's height flexes through the row options instead.
CLayoutOptions Flexible(float flex) {
  CLayoutOptions options;
  options.SetFlex(flex);
  return options;
}

}  // namespace

TEST(TableLayout, ColumnsTakeTheWidestCellAndRowsTheHighest) {
  CTestCell a(C2DSize(10, 10)), b(C2DSize(20, 5)), c(C2DSize(30, 8));
  CTableLayoutCell table(0, 0, 2, 2, 3, 3);
  table.AddRow(RowOptions());
  table.AddCell(&a, CLayoutOptions(), false);
  table.AddCell(&b, CLayoutOptions(), false);
  table.AddRow(RowOptions());
  table.AddCell(&c, CLayoutOptions(), false);

  table.LayoutAt(C2DPoint(0, 0));

  EXPECT_EQ(table.GetColumnCount(), 2);
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(Values(table.GetColumnWidths()), (std::vector<int>{30, 20}));
  // Margins count twice and spacing once between neighbours: 2 + 30 + 3 + 20 + 2 = 57 wide and 2 +
  // 10 + 3 + 8 + 2 = 25 high.
  EXPECT_EQ(Values(table.GetRowHeights()), (std::vector<int>{10, 8}));
  EXPECT_EQ(table.GetSize(), C2DSize(57, 25));
  // Centred in their column and row.
  EXPECT_EQ(a.GetPlacementPosition(), C2DPoint(12, 2));
  // The second column starts at 2 + 30 + 3 = 35, which b fills; vertically (10 - 5) / 2 truncates
  // to 2, added to the margin of 2.
  EXPECT_EQ(b.GetPlacementPosition(), C2DPoint(35, 4));
  EXPECT_EQ(c.GetPlacementPosition(), C2DPoint(2, 15));
  // Unlike the placement position (12, 2), this one leaves out the margin.
  EXPECT_EQ(a.GetPosition(), C2DPoint(10, 0));
}

TEST(TableLayout, CellsAlignInsideTheirColumnAndRowWithoutMargins) {
  struct Case {
    int align;
    C2DPoint expected;
  };
  // The content starts at 95 + 5 = 100. The column is 30 wide and the row 10 high, so the 10 by 4
  // cell has 20 and 6 to spare: centring adds 10 and 3, the far edge adds 20 and 6. The value 3 is
  // no alignment, and the position reads (0, 0).
  const Case cases[] = {{0, C2DPoint(100, 100)}, {1, C2DPoint(110, 103)}, {2, C2DPoint(120, 106)}, {3, C2DPoint(0, 0)}};
  for (const Case& c : cases) {
    CTestCell cell(C2DSize(10, 4)), wide(C2DSize(30, 1));
    CTableLayoutCell table(0, 0, 5, 5, 0, 0);
    table.AddRow(RowOptions(-1.0f, 10));
    table.AddCell(&cell, Aligned(c.align, c.align), false);
    table.AddRow(RowOptions());
    table.AddCell(&wide, CLayoutOptions(), false);
    table.LayoutAt(C2DPoint(95, 95));
    EXPECT_EQ(cell.GetPlacementPosition(), c.expected) << c.align;
  }
}

TEST(TableLayout, AFixedRowHeightHoldsAgainstATallerCell) {
  CTestCell cell(C2DSize(10, 60));
  CTableLayoutCell table(0, 0, 0, 0, 0, 0);
  // Both a share and a fixed height are given; the fixed 40 decides. The cell keeps its 60 and
  // sticks out of the row.
  table.AddRow(RowOptions(0.5f, 40));
  table.AddCell(&cell, Aligned(0, 0), false);
  table.LayoutAt(C2DPoint(0, 0));

  EXPECT_EQ(Values(table.GetRowHeights()), (std::vector<int>{40}));
  EXPECT_EQ(table.GetSize(), C2DSize(10, 40));
  EXPECT_EQ(cell.GetSize(), C2DSize(10, 60));
}

TEST(TableLayout, AHiddenCellTakesNoColumn) {
  CTestCell hidden(C2DSize(10, 10)), shown(C2DSize(20, 5));
  hidden.SetDisplayed(false);
  CTableLayoutCell table(0, 0, 0, 0, 4, 0);
  table.AddRow(RowOptions());
  table.AddCell(&hidden, CLayoutOptions(), false);
  table.AddCell(&shown, CLayoutOptions(), false);
  table.LayoutAt(C2DPoint(50, 50));

  // The column count still includes the hidden cell, but the shown one moves up into column 0. The
  // empty second column keeps its spacing, hence 20 + 4 + 0 = 24 for the table's width.
  EXPECT_EQ(Values(table.GetColumnWidths()), (std::vector<int>{20, 0}));
  EXPECT_EQ(shown.GetPlacementPosition(), C2DPoint(50, 50));
  EXPECT_EQ(hidden.GetPlacementPosition(), C2DPoint(0, 0));
  EXPECT_EQ(table.GetSize(), C2DSize(24, 5));
}

TEST(TableLayout, WithoutARowNothingCanBeAddedAndTheContentSizeStays) {
  CTestCell cell(C2DSize(10, 10));
  CTestCell first(C2DSize(7, 7));
  CTableLayoutCell table(0, 0, 0, 0, 0, 0);

  // A refused cell gets no parent, so the caller still has to look after it.
  EXPECT_EQ(table.AddCell(&cell, CLayoutOptions(), false), nullptr);
  EXPECT_FALSE(cell.HasParent());
  table.LayoutAt(C2DPoint(0, 0));
  EXPECT_EQ(table.GetSize(), C2DSize(0, 0));

  table.AddRow(RowOptions());
  table.AddCell(&first, CLayoutOptions(), false);
  table.LayoutAt(C2DPoint(0, 0));
  table.ClearCells();
  EXPECT_FALSE(first.HasParent());
  EXPECT_EQ(table.GetRowCount(), 0);
  EXPECT_EQ(table.AddCell(&cell, CLayoutOptions(), false), nullptr);
  table.LayoutAt(C2DPoint(0, 0));
  // With no rows left there is nothing to measure, and the 7 by 7 of the earlier pass remains
  // instead of dropping to zero.
  EXPECT_EQ(table.GetSize(), C2DSize(7, 7));
}

TEST(TableLayout, RemovingFromTheLongestRowRecountsTheColumns) {
  CTestCell a, b, c, d;
  CTableLayoutCell table(0, 0, 0, 0, 0, 0);
  table.AddRow(RowOptions());
  ITableLayoutRow* longest = table.GetCurrentRow();
  table.AddCell(&a, CLayoutOptions(), false);
  table.AddCell(&b, CLayoutOptions(), false);
  table.AddCell(&c, CLayoutOptions(), false);
  table.AddRow(RowOptions());
  table.AddCell(&d, CLayoutOptions(), false);
  EXPECT_EQ(table.GetColumnCount(), 3);

  // The rows held 3 and 1 cells. Taking b out leaves 2 and 1, and removing the longer row leaves
  // 1, so the count has to be taken again from the remaining rows each time.
  table.RemoveCell(&b, false);
  EXPECT_EQ(table.GetColumnCount(), 2);
  EXPECT_FALSE(b.HasParent());

  table.RemoveRow(longest);
  EXPECT_EQ(table.GetColumnCount(), 1);
  EXPECT_EQ(table.GetRowCount(), 1);
  EXPECT_FALSE(a.HasParent());
  table.LayoutAt(C2DPoint(0, 0));
  EXPECT_EQ(Values(table.GetColumnWidths()).size(), 1u);
}

TEST(TableLayout, AFlexibleCellWidensItselfAndItsColumn) {
  CTestCell flexible(C2DSize(20, 10)), plain(C2DSize(15, 10));
  CTableLayoutCell table(30, 0, 0, 0, 0, 0);
  table.SetFitWidthToContent(false);
  table.AddRow(RowOptions());
  table.AddCell(&flexible, Flexible(1.0f), false);
  table.AddRow(RowOptions());
  table.AddCell(&plain, CLayoutOptions(), false);
  table.LayoutAt(C2DPoint(0, 0));

  EXPECT_EQ(flexible.GetSize().width, 30);
  EXPECT_EQ(plain.GetSize().width, 15);
  EXPECT_EQ(Values(table.GetColumnWidths()), (std::vector<int>{30}));
  // The flexible cell takes the free 10 and widens the shared column to 30. The plain cell keeps
  // 15 and is centred in it: (30 - 15) / 2 truncates to 7.
  EXPECT_EQ(plain.GetPlacementPosition().x, 7);
}

TEST(TableLayout, NegativeOrUndefinedWeightsAndFractionsAreIgnored) {
  // NaN makes every ordered comparison false, so a test such as "weight <= 0" would let it
  // through. The 60 by 60 table leaves free space in both directions, so a weight wrongly applied
  // would change a size.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  CTestCell negative(C2DSize(20, 10)), undefined(C2DSize(5, 5));
  CTableLayoutCell table(60, 60, 0, 0, 0, 0);
  table.SetFitToContent(false);
  table.AddRow(RowOptions(nan, -1, -2.0f));
  table.AddCell(&negative, Flexible(-1.0f), false);
  CLayoutOptions options = Flexible(nan);
  options.SetRelativeWidth(nan);
  options.SetRelativeHeight(nan);
  table.AddCell(&undefined, options, false);

  table.LayoutAt(C2DPoint(0, 0));

  EXPECT_EQ(negative.GetSize(), C2DSize(20, 10));
  EXPECT_EQ(undefined.GetSize(), C2DSize(5, 5));
  EXPECT_EQ(Values(table.GetRowHeights()), (std::vector<int>{10}));
}

TEST(TableLayout, ARelativeRowTakesItsShareOfTheInnerHeight) {
  CTestCell a(C2DSize(10, 10)), b(C2DSize(10, 10));
  CTableLayoutCell table(0, 100, 0, 10, 0, 0);
  table.SetFitHeightToContent(false);
  table.AddRow(RowOptions(0.5f));
  table.AddCell(&a, CLayoutOptions(), false);
  table.AddRow(RowOptions());
  table.AddCell(&b, CLayoutOptions(), false);
  table.LayoutAt(C2DPoint(0, 0));

  // The share is taken after the margins: (100 - 2 * 10) * 0.5 = 40. The second row has no share
  // and keeps its content height of 10.
  EXPECT_EQ(Values(table.GetRowHeights()), (std::vector<int>{40, 10}));
}

TEST(TableLayout, FlexibleRowsShareTheFreeHeightWithTheErrorCarriedDown) {
  CTestCell a(C2DSize(5, 5)), b(C2DSize(5, 5)), c(C2DSize(5, 5));
  CTableLayoutCell table(0, 10, 0, 0, 0, 0);
  table.SetFitHeightToContent(false);
  for (CTestCell* cell : {&a, &b, &c}) {
    table.AddRow(RowOptions(0.0f, -1, 1.0f));
    table.AddCell(cell, Aligned(0, 0), false);
  }
  table.LayoutAt(C2DPoint(0, 0));

  // An equal split of 10 is 3.33 per row. The first rounds to 3 and passes on 0.33, the second has
  // 3.67 and rounds to 4, passing on -0.33, and the third gets 3. The sum stays exactly 10.
  EXPECT_EQ(Values(table.GetRowHeights()), (std::vector<int>{3, 4, 3}));
  EXPECT_EQ(b.GetPlacementPosition().y, 3);
  EXPECT_EQ(c.GetPlacementPosition().y, 7);
}

TEST(TableLayout, CursorsPickTheRowAndThePlaceOfNewCells) {
  // The widths are distinct powers of two, so a column width or an x position shows which cells
  // stand where.
  CTestCell a(C2DSize(1, 1)), b(C2DSize(2, 1)), c(C2DSize(4, 1)), d(C2DSize(8, 1)), e(C2DSize(16, 1));
  CTestCell f(C2DSize(32, 1)), stranger;
  CTableLayoutCell other(0, 0, 0, 0, 0, 0);
  CTableLayoutCell table(0, 0, 0, 0, 0, 0);
  const CLayoutOptions left = Aligned(0, 0);
  table.AddRow(RowOptions());
  ITableLayoutRow* first = table.GetCurrentRow();
  table.AddCell(&a, left, false);
  table.AddCell(&b, left, false);
  table.AddRow(RowOptions());
  ITableLayoutRow* second = table.GetCurrentRow();
  table.AddCell(&c, left, false);
  EXPECT_EQ(table.GetCurrentCell(), &c);

  // Choosing a row puts the cursor on its last cell, so d lands after b. Choosing a makes e go
  // right behind it, giving the order a, e, b, d.
  table.MoveToNextRow(first);
  EXPECT_EQ(table.GetCurrentCell(), &b);
  table.AddCell(&d, left, false);
  table.MoveToNextCell(&a);
  table.AddCell(&e, left, false);
  EXPECT_EQ(table.GetCurrentRow(), first);
  // Removing a cell that is not in the table must leave the cursor alone.
  table.RemoveCell(&stranger, true);
  EXPECT_EQ(table.GetCurrentCell(), &e);

  table.LayoutAt(C2DPoint(0, 0));
  // Column 0 takes the 4 of c over the 1 of a; the others hold e, b and d alone. Their left edges
  // are therefore 4, 4 + 16 = 20 and 20 + 2 = 22.
  EXPECT_EQ(Values(table.GetColumnWidths()), (std::vector<int>{4, 16, 2, 8}));
  EXPECT_EQ(e.GetPlacementPosition().x, 4);
  EXPECT_EQ(b.GetPlacementPosition().x, 20);
  EXPECT_EQ(d.GetPlacementPosition().x, 22);

  table.MoveToNextRow(nullptr);
  EXPECT_EQ(table.GetCurrentRow(), nullptr);
  EXPECT_EQ(table.GetCurrentCell(), nullptr);
  EXPECT_EQ(table.AddCell(&f, left, false), nullptr);

  table.MoveToNextCell(&c);
  EXPECT_EQ(table.GetCurrentRow(), second);
  // A null cell keeps the current row but puts the cursor before its first cell. f is therefore
  // inserted in front of c and pushes it to x = 32.
  table.MoveToNextCell(nullptr);
  EXPECT_EQ(table.GetCurrentCell(), nullptr);
  table.AddCell(&f, left, false);
  table.LayoutAt(C2DPoint(0, 0));
  EXPECT_EQ(c.GetPlacementPosition().x, 32);

  other.AddRow(RowOptions());
  // A row of another table counts as no row, whereas an unknown cell moves the cursor to the end
  // of the last row.
  table.MoveToNextRow(other.GetCurrentRow());
  EXPECT_EQ(table.GetCurrentRow(), nullptr);
  table.MoveToNextCell(&stranger);
  EXPECT_EQ(table.GetCurrentRow(), second);
  EXPECT_EQ(table.GetCurrentCell(), &c);
}

TEST(TableLayout, RowsAndTablesDestroyTheCellsTheyOwnAndDetachTheOthers) {
  int destroyed = 0;
  CTestCell kept;
  {
    CTableLayoutCell table(0, 0, 0, 0, 0, 0);
    table.AddRow(RowOptions());
    table.AddCell(new CTestCell(C2DSize(), &destroyed), CLayoutOptions(), true);
    table.AddCell(&kept, CLayoutOptions(), false);
    table.AddRow(RowOptions());
    table.AddCell(new CTestCell(C2DSize(), &destroyed), CLayoutOptions(), true);

    table.MoveToNextCell(&kept);
    // The cursor stands in the first row, so its owned cell is destroyed and kept is only
    // detached. A row remains current afterwards; the second owned cell goes with the table at the
    // end of the scope.
    table.GetCurrentRow()->RemoveFromTable();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(kept.HasParent());
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetColumnCount(), 1);
    EXPECT_NE(table.GetCurrentRow(), nullptr);
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(TableLayout, AddingMovesACellFromItsGroupAndRefusesAnAncestor) {
  CTestCell* cell = new CTestCell(C2DSize(4, 4));
  CGroupLayoutCell group(0, 0, 0, 0, 0, Pollux::Layout::kVertical);
  CTableLayoutCell* table = new CTableLayoutCell(0, 0, 0, 0, 0, 0);
  group.AddCell(cell, CLayoutOptions(), true);
  group.AddCell(table, CLayoutOptions(), true);
  table->AddRow(RowOptions());

  // The group already contains the table, so accepting it, or the table itself, would close a
  // cycle in the tree.
  EXPECT_EQ(table->AddCell(&group, CLayoutOptions(), false), nullptr);
  EXPECT_EQ(table->AddCell(table, CLayoutOptions(), false), nullptr);
  // Ownership moves with the cell: the group destroys the table, which destroys the cell, so the
  // test deletes neither.
  ASSERT_NE(table->AddCell(cell, CLayoutOptions(), true), nullptr);

  EXPECT_EQ(cell->GetParent(), table);
  EXPECT_EQ(group.GetCurrentCell(), table);
  group.LayoutAt(C2DPoint(0, 0));
  // A cell still counted in the group as well would make the height 4 + 4 = 8.
  EXPECT_EQ(group.GetSize(), C2DSize(4, 4));
}

TEST(TableLayout, WithAutoLayoutACellThatGrowsRelayoutsTheTable) {
  CTestCell cell(C2DSize(5, 5));
  CTableLayoutCell table(0, 0, 1, 1, 0, 0);
  table.AddRow(RowOptions());
  table.AddCell(&cell, CLayoutOptions(), false);
  // Switching auto layout on reaches the children and lays the table out at once: 5 + 2 * 1 = 7
  // without a LayoutAt call.
  table.EnableAutoLayout(true);
  EXPECT_TRUE(cell.IsAutoLayoutEnabled());
  EXPECT_EQ(table.GetSize(), C2DSize(7, 7));

  cell.SetFixedSize(C2DSize(9, 5));

  EXPECT_EQ(table.GetSize(), C2DSize(11, 7));
  // The return value is the previous state. The table was on; its cell already reads off, because
  // the table's call reached it too.
  EXPECT_TRUE(table.EnableNotifications(false));
  EXPECT_FALSE(cell.EnableNotifications(false));
  table.EnableNotifications(true);
}
