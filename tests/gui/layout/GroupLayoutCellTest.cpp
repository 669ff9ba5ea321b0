/*
 * Runs group layout passes over cells of known size and checks the resulting sizes, positions,
 * events and ownership. Build turns a list of Child descriptions into a group that owns its cells,
 * and LayoutAt then runs a pass that resizes children by relative size and flex and places them by
 * margins, spacing and alignment. GetPlacementPosition is checked in the coordinates given to
 * LayoutAt, GetPosition relative to the group's content box. Tests of the insertion cursor,
 * removal and automatic relayout build groups by hand, mostly with cells on the stack that must
 * outlive the group.
 */
#include "gui/layout/GroupLayoutCell.h"

#include "tests/gui/layout/support/LayoutTestCells.h"
#include "tests/support/CaptureEventLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Layout::CGroupLayoutCell;
using Pollux::Layout::CLayoutOptions;
using Pollux::Layout::ILayoutCell;
using Pollux::Layout::ILayoutOptions;
using Pollux::Layout::kHorizontal;
using Pollux::Layout::kStack;
using Pollux::Layout::kVertical;
using Pollux::Layout::RoundToNearest;
using Pollux::Testing::CCountingGroup;
using Pollux::Testing::CTestCell;

namespace {

// NaN makes every ordering comparison false, so a check written the wrong way round would let it
// through as a weight or a fraction.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// One child of a group under test: its size and the options it is added with.
struct Child {
  Child(int width, int height) : size(width, height) {}
  // The setters return the child itself so that a description can be chained inside a table row.
  Child& Flex(float flex) {
    options.SetFlex(flex);
    return *this;
  }
  // An explicit position counts from the group's outer edge, so the margin is not added to it.
  Child& At(int x, int y) {
    options.SetHPosition(x);
    options.SetVPosition(y);
    return *this;
  }
  Child& AtX(int x) {
    options.SetHPosition(x);
    return *this;
  }
  // Fractions of the group's size inside its margins. A negative or NaN fraction leaves that
  // dimension as it was.
  Child& Relative(float width, float height) {
    options.SetRelativeWidth(width);
    options.SetRelativeHeight(height);
    return *this;
  }
  // 0 is start, 1 centre and 2 end. Children that never call this are centred, as the row and
  // column tests show.
  Child& Align(int h, int v) {
    options.SetHAlign(h);
    options.SetVAlign(v);
    return *this;
  }
  Child& Hidden() {
    displayed = false;
    return *this;
  }

  C2DSize size;
  CLayoutOptions options;
  bool displayed = true;
};

// A group owning test cells made from the children's descriptions.
struct Built {
  // Owns the cells too, so the pointers in the vector are valid only while this group lives.
  std::unique_ptr<CGroupLayoutCell> group;
  std::vector<CTestCell*> cells;
};

// Does not run a pass, which leaves the caller free to change how the group fits its content
// first. The base size matters once fitting is switched off; with fitting on, the content decides.
Built Build(int layoutType, C2DSize base, int hMargin, int vMargin, int spacing, const std::vector<Child>& children) {
  Built built{std::unique_ptr<CGroupLayoutCell>(new CGroupLayoutCell(base, hMargin, vMargin, spacing, layoutType)), {}};
  for (const Child& child : children) {
    CTestCell* cell = new CTestCell(child.size);
    cell->SetDisplayed(child.displayed);
    // The final true gives the cell to the group. Each added cell becomes the current one, so the
    // next goes after it and the children keep the order of the list.
    built.group->AddCell(cell, child.options, true);
    built.cells.push_back(cell);
  }
  return built;
}

std::vector<int> Widths(const Built& built) {
  std::vector<int> widths;
  for (const CTestCell* cell : built.cells) widths.push_back(cell->GetSize().width);
  return widths;
}

// Runs f at every notification of one provider.
template <class F>
class CCallback : public Pollux::Core::ICommand {
 public:
  // Registers in the constructor and leaves in the destructor. The provider is held by reference,
  // so it must outlive this object.
  CCallback(Pollux::Core::IEventProvider& provider, F f) : m_provider(provider), m_f(f) { provider.AddListener(*this); }
  ~CCallback() override { m_provider.RemoveListener(*this); }
  void Execute() override { m_f(); }

 private:
  Pollux::Core::IEventProvider& m_provider;
  F m_f;
};

}  // namespace

TEST(GroupLayout, ContentSizeByLayoutType) {
  struct Case {
    const char* name;
    int type;
    std::vector<Child> children;
    C2DSize expected;
  };
  // At 50 by 50 it would dominate every size below if a hidden child were counted.
  const Child hidden = Child(50, 50).Hidden();
  // Ends at 50 + 10 = 60 across and 7 + 20 = 27 down. With the far margins of 5 and 3 that makes
  // the stack 65 by 30.
  const Child placed = Child(10, 20).At(50, 7);
  const std::vector<Child> two = {Child(10, 20), Child(30, 10)};
  // With margins 5 and 3 and spacing 4, the row is 5 + 10 + 4 + 30 + 5 = 54 wide and 3 + 20 + 3 =
  // 26 high. An empty row or column keeps both margins along its flow but has no extent across it,
  // and an empty stack has none at all. An unknown type counts a single margin each way.
  const Case cases[] = {
      {"row", kHorizontal, two, C2DSize(54, 26)},
      {"column", kVertical, two, C2DSize(40, 40)},
      {"stack", kStack, two, C2DSize(40, 26)},
      {"empty row", kHorizontal, {}, C2DSize(10, 0)},
      {"empty column", kVertical, {}, C2DSize(0, 6)},
      {"empty stack", kStack, {}, C2DSize(0, 0)},
      {"row of hidden", kHorizontal, {hidden}, C2DSize(10, 0)},
      {"stack of hidden", kStack, {hidden}, C2DSize(0, 0)},
      // The explicit position replaces the running sum, and the flow goes on after it.
      {"row with a placed child", kHorizontal, {placed, Child(30, 10)}, C2DSize(50 + 10 + 4 + 30 + 5, 30)},
      {"stack with a placed child", kStack, {placed, Child(30, 10)}, C2DSize(65, 30)},
      {"unknown type", 7, two, C2DSize(5, 3)},
  };
  for (const Case& c : cases) {
    Built built = Build(c.type, C2DSize(), 5, 3, 4, c.children);
    built.group->LayoutAt(C2DPoint(0, 0));
    EXPECT_EQ(built.group->GetSize(), c.expected) << c.name;
  }
}

TEST(GroupLayout, ARowPlacesChildrenAlongTheFlowAndCentresThemAcross) {
  Built built = Build(kHorizontal, C2DSize(), 5, 3, 4, {Child(10, 20), Child(30, 10)});
  built.group->LayoutAt(C2DPoint(100, 200));

  // The first child starts at 100 + 5, the second at 105 + 10 + 4 = 119. The group is 26 high, so
  // a child of height 10 is centred at 200 + (26 - 10) / 2 = 208.
  EXPECT_EQ(built.cells[0]->GetPlacementPosition(), C2DPoint(105, 203));
  EXPECT_EQ(built.cells[1]->GetPlacementPosition(), C2DPoint(119, 208));
  // Positions in the parent are relative to its content box.
  EXPECT_EQ(built.cells[0]->GetPosition(), C2DPoint(0, 0));
  // The content box begins at (105, 203), so the offset is 119 - 105 = 14 and 208 - 203 = 5.
  EXPECT_EQ(built.cells[1]->GetPosition(), C2DPoint(14, 5));
}

TEST(GroupLayout, AColumnPlacesChildrenDownTheFlow) {
  Built built = Build(kVertical, C2DSize(), 2, 3, 4, {Child(10, 5), Child(20, 6)});
  built.group->LayoutAt(C2DPoint(0, 0));

  // The width is the widest child plus margins, 2 + 20 + 2 = 24; the height is 3 + 5 + 4 + 6 + 3 =
  // 21. The narrow child is then centred at (24 - 10) / 2 = 7.
  EXPECT_EQ(built.group->GetSize(), C2DSize(24, 21));
  EXPECT_EQ(built.cells[0]->GetPlacementPosition(), C2DPoint(7, 3));
  EXPECT_EQ(built.cells[1]->GetPlacementPosition(), C2DPoint(2, 12));
}

TEST(GroupLayout, AStackAlignsEachChildAndIgnoresSpacing) {
  Built built = Build(kStack, C2DSize(), 2, 2, 9, {Child(10, 10), Child(4, 4).At(20, 1)});
  built.group->LayoutAt(C2DPoint(0, 0));

  // The placed child reaches 20 + 4 + 2 = 26 across, the other 2 + 10 + 2 = 14 down, and each
  // dimension takes the larger extent. The spacing of 9 appears nowhere. Centred in 26, the first
  // child starts at (26 - 10) / 2 = 8.
  EXPECT_EQ(built.group->GetSize(), C2DSize(26, 14));
  EXPECT_EQ(built.cells[0]->GetPlacementPosition(), C2DPoint(8, 2));
  EXPECT_EQ(built.cells[1]->GetPlacementPosition(), C2DPoint(20, 1));
}

TEST(GroupLayout, AHiddenChildGoesToTheOriginInAFlowAndByItsAlignmentInAStack) {
  Built row = Build(kHorizontal, C2DSize(), 5, 3, 4, {Child(10, 20), Child(30, 10)});
  row.group->EnableAutoLayout(true);
  row.group->LayoutAt(C2DPoint(100, 100));
  // Makes sure that the zero expected after hiding is a change and not a position never set.
  ASSERT_NE(row.cells[0]->GetPlacementPosition(), C2DPoint(0, 0));

  // Automatic layout is on, so hiding the child runs a pass by itself. The hidden child lands at
  // the absolute origin, not at the group's 100, and the other closes up to 100 + 5 with no
  // spacing left before it.
  row.cells[0]->SetDisplayed(false);

  EXPECT_EQ(row.cells[0]->GetPlacementPosition(), C2DPoint(0, 0));
  EXPECT_EQ(row.cells[0]->GetPosition(), C2DPoint(0, 0));
  EXPECT_EQ(row.cells[1]->GetPlacementPosition().x, 105);

  Built stack = Build(kStack, C2DSize(), 5, 3, 4, {Child(10, 20).Hidden(), Child(30, 10)});
  stack.group->LayoutAt(C2DPoint(100, 100));
  // Only the visible child is measured: 30 + 10 by 10 + 6. The hidden one is still centred in
  // that, and being taller than the group it starts above it: 100 + (16 - 20) / 2 = 98.
  EXPECT_EQ(stack.group->GetSize(), C2DSize(40, 16));
  EXPECT_EQ(stack.cells[0]->GetPlacementPosition(), C2DPoint(115, 98));
}

TEST(GroupLayout, FlexSharesTheFreeSpaceWithTheRoundingErrorCarried) {
  struct Case {
    int width;
    std::vector<int> widths;
    std::vector<float> flexes;
    std::vector<int> expected;
  };
  // In the first row 10 pixels are shared by three, 3.33 each. The first gets 3 and carries 0.33,
  // the second 3.67 rounded to 4 and carries -0.33, the third 3. In the second row -7 is split
  // into -3.5 each: that rounds to -4, and the carried 0.5 leaves -3 for the other, giving 6 and
  // 7. The carry makes the shares add up to the free space exactly.
  const Case cases[] = {
      {40, {10, 10, 10}, {1, 1, 1}, {13, 14, 13}},
      {13, {10, 10}, {1, 1}, {6, 7}},
      {40, {10, 10, 10}, {1, 0, 3}, {13, 10, 17}},
      // Content larger than the group shrinks flexible children below 0.
      {0, {5, 1}, {0, 1}, {5, -5}},
      // A negative or NaN weight counts as none.
      {40, {10, 10, 10}, {1, -1, 1}, {15, 10, 15}},
      {40, {10, 10, 10}, {kNaN, 1, 1}, {10, 15, 15}},
      {40, {10, 10}, {-1, -2}, {10, 10}},
  };
  for (const Case& c : cases) {
    std::vector<Child> children;
    for (size_t i = 0; i < c.widths.size(); ++i) children.push_back(Child(c.widths[i], 10).Flex(c.flexes[i]));
    Built built = Build(kHorizontal, C2DSize(c.width, 10), 0, 0, 0, children);
    // A group that fits its content would shrink to it and leave no free space to share.
    built.group->SetFitToContent(false);
    built.group->LayoutAt(C2DPoint(0, 0));
    EXPECT_EQ(Widths(built), c.expected) << c.width;
  }
}

TEST(GroupLayout, AColumnSharesFreeHeightAndAStackSharesNothing) {
  const Child flexible = Child(10, 10).Flex(1.0f);
  Built column = Build(kVertical, C2DSize(50, 50), 0, 0, 0, {flexible, Child(10, 10)});
  column.group->SetFitToContent(false);
  column.group->LayoutAt(C2DPoint(0, 0));
  // Free height is 50 - 20 = 30, all of it for the one flexible child: 10 + 30 = 40. The stack has
  // 40 to spare and still leaves its child alone.
  EXPECT_EQ(column.cells[0]->GetSize(), C2DSize(10, 40));
  EXPECT_EQ(column.cells[1]->GetPlacementPosition().y, 40);

  Built stack = Build(kStack, C2DSize(50, 50), 0, 0, 0, {flexible});
  stack.group->SetFitToContent(false);
  stack.group->LayoutAt(C2DPoint(0, 0));
  EXPECT_EQ(stack.cells[0]->GetSize(), C2DSize(10, 10));
}

TEST(GroupLayout, RoundToNearestTakesHalvesAwayFromZero) {
  struct Case {
    float x;
    int expected;
  };
  // 0.49999997f + 0.5f is already 1 in float, so adding a half and truncating would give 1 where 0
  // is right. Values beyond the int range are limited to its ends, as converting them directly is
  // undefined.
  const Case cases[] = {{2.5f, 3},        {-2.5f, -3}, {3.49f, 3},       {-3.5f, -4},
                        {0.49999997f, 0}, {kNaN, 0},   {1e20f, INT_MAX}, {-1e20f, INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(RoundToNearest(c.x), c.expected) << c.x;
}

TEST(GroupLayout, RelativeSizesAreFractionsOfTheInnerSizeTruncated) {
  // The inner size is 100 - 20 = 80 by 51 - 10 = 41, and half of 41 is 20.5, cut to 20. The height
  // fraction of -1 leaves the second child 1 high.
  Built built =
      Build(kHorizontal, C2DSize(100, 51), 10, 5, 0,
            {Child(1, 1).Relative(0.5f, 0.5f), Child(1, 1).Relative(0.7f, -1.0f), Child(3, 4).Relative(kNaN, kNaN)});
  built.group->SetFitToContent(false);
  built.group->LayoutAt(C2DPoint(0, 0));

  EXPECT_EQ(built.cells[0]->GetSize(), C2DSize(40, 20));
  // The product is taken in float: 80 x 0.7 is 56 there.
  EXPECT_EQ(built.cells[1]->GetSize(), C2DSize(56, 1));
  // NaN is no fraction.
  EXPECT_EQ(built.cells[2]->GetSize(), C2DSize(3, 4));
}

TEST(GroupLayout, AGroupFittingOnlyRelativeChildrenMeasuresItsMargins) {
  Built built = Build(kHorizontal, C2DSize(), 3, 2, 0, {Child(30, 30).Relative(0.5f, 0.5f)});
  built.group->LayoutAt(C2DPoint(0, 0));
  // The child's size depends on the group's, so it cannot add to the content being measured. What
  // remains is 2 x 3 by 2 x 2.
  EXPECT_EQ(built.group->GetSize(), C2DSize(6, 4));
}

TEST(GroupLayout, HugeRelativeSizesSaturateInsteadOfOverflowing) {
  const float infinity = std::numeric_limits<float>::infinity();
  Built built = Build(kHorizontal, C2DSize(100, 10), 0, 0, 5, {Child(1, 1).Relative(infinity, 1e30f), Child(1, 1)});
  built.group->SetFitToContent(false);
  built.group->LayoutAt(C2DPoint(0, 0));

  // Both products lie far outside the int range and are held at its top.
  EXPECT_EQ(built.cells[0]->GetSize(), C2DSize(INT_MAX, INT_MAX));
  // The flow position is already at INT_MAX when the spacing of 5 is added, which must not wrap to
  // a negative place.
  EXPECT_EQ(built.cells[1]->GetPlacementPosition().x, INT_MAX);
}

TEST(GroupLayout, AnExplicitPositionIsFromTheOuterEdgeAndTheFlowContinuesAfterIt) {
  Built built = Build(kHorizontal, C2DSize(), 8, 0, 3, {Child(10, 10).AtX(0), Child(10, 10)});
  built.group->LayoutAt(C2DPoint(20, 0));

  // The margin of 8 is skipped, so the child sits on the group's edge at 20, which is 8 before the
  // content box. The flow then continues from it: 20 + 10 + 3 = 33.
  EXPECT_EQ(built.cells[0]->GetPlacementPosition().x, 20);
  EXPECT_EQ(built.cells[0]->GetPosition().x, -8);
  EXPECT_EQ(built.cells[1]->GetPlacementPosition().x, 33);
}

TEST(GroupLayout, InternalAlignmentMovesTheBlockOfChildren) {
  struct Case {
    int align;
    int width;
    int firstX;
  };
  // In a width of 61 there are 61 - 50 = 11 to spare: centring adds 11 / 2 = 5 to the margin, end
  // alignment all 11. In 31 the space is -19 and the children move out past the near edge.
  const Case cases[] = {
      {0, 31, 5},      {1, 31, 5 - 9},  // content 50 in 31: half the excess, toward zero
      {2, 31, 5 - 19}, {1, 61, 5 + 5}, {2, 61, 5 + 11},
  };
  for (const Case& c : cases) {
    Built built = Build(kHorizontal, C2DSize(c.width, 10), 5, 0, 0, {Child(20, 10), Child(20, 10)});
    // Only the width is fixed here; with the width fitted too there would be nothing to align
    // within.
    built.group->SetFitWidthToContent(false);
    built.group->SetInternalHAlign(c.align);
    built.group->LayoutAt(C2DPoint(0, 0));
    EXPECT_EQ(built.cells[0]->GetPlacementPosition().x, c.firstX) << c.align << " in " << c.width;
    // The children move together, so the distance between them does not change.
    EXPECT_EQ(built.cells[1]->GetPlacementPosition().x, c.firstX + 20);
  }
}

TEST(GroupLayout, CrossAlignmentKeepsTheMarginAtStartAndEndAndCentresInTheWholeCell) {
  struct Case {
    int align;
    int expected;
  };
  // For a child of 10 in a cell of 40 with margin 4: the start is 4, the centre (40 - 10) / 2 =
  // 15, the end 40 - 4 - 10 = 26. The -100 cancels the 100 added in the comparison.
  const Case cases[] = {{0, 4}, {1, 15}, {2, 26}, {3, -100}, {-1, -100}};
  for (const Case& c : cases) {
    for (int type : {kHorizontal, kVertical}) {
      Built built = Build(type, C2DSize(40, 40), 4, 4, 0, {Child(10, 10).Align(c.align, c.align)});
      built.group->SetFitToContent(false);
      built.group->LayoutAt(C2DPoint(100, 100));
      // The cross axis is y in a row and x in a column, so one table serves both types.
      const C2DPoint placed = built.cells[0]->GetPlacementPosition();
      // An alignment out of range puts the child at 0 itself, not at the group's origin.
      EXPECT_EQ(type == kHorizontal ? placed.y : placed.x, c.expected + 100) << c.align;
    }
  }
}

TEST(GroupLayout, TheInsertionCursorDecidesWhereChildrenGo) {
  // Each width is a different power of two, so an x is a sum that tells which cells come before.
  // The cells are declared ahead of the group, which is therefore destroyed first and can still
  // detach them.
  CTestCell a(C2DSize(1, 1)), b(C2DSize(2, 1)), c(C2DSize(4, 1)), d(C2DSize(8, 1)), e(C2DSize(16, 1));
  CTestCell stranger;
  CGroupLayoutCell group(0, 0, 0, 0, 0, kHorizontal);
  const auto xs = [&] {
    group.LayoutAt(C2DPoint(0, 0));
    return std::vector<int>{a.GetPlacementPosition().x, b.GetPlacementPosition().x, c.GetPlacementPosition().x,
                            d.GetPlacementPosition().x, e.GetPlacementPosition().x};
  };
  group.AddCell(&a, CLayoutOptions(), false);
  group.AddCell(&b, CLayoutOptions(), false);
  EXPECT_EQ(group.GetCurrentCell(), &b);

  // Null puts the cursor before the first child, so the next cell is added at the front.
  group.MoveToNextCell(nullptr);
  EXPECT_EQ(group.GetCurrentCell(), nullptr);
  group.AddCell(&c, CLayoutOptions(), false);
  EXPECT_EQ(group.GetCurrentCell(), &c);

  group.MoveToNextCell(&a);
  group.AddCell(&d, CLayoutOptions(), false);
  // In this order c is at 0, a at 4, d at 5 and b at 5 + 8 = 13. e is in no group yet and keeps
  // its initial 0.
  EXPECT_EQ(xs(), (std::vector<int>{4, 13, 0, 5, 0}));  // c a d b

  // Removing a child that is not there only sends the cursor to the end.
  group.MoveToNextCell(&c);
  // The true asks for destruction, but the stranger is a local that was never listed, so it must
  // be left alone.
  group.RemoveCell(&stranger, true);
  EXPECT_EQ(group.GetCurrentCell(), &b);
  group.AddCell(&e, CLayoutOptions(), false);
  EXPECT_EQ(xs(), (std::vector<int>{4, 13, 0, 5, 15}));  // c a d b e

  // A child that is not listed sends the cursor to the end as well.
  group.MoveToNextCell(&stranger);
  EXPECT_EQ(group.GetCurrentCell(), &e);
}

TEST(GroupLayout, OnlyOptionsChangedThroughTheReturnedPointerRelayoutTheGroup) {
  CTestCell cell(C2DSize(10, 10));
  CCountingGroup group(0, 0, 0, 0, 0, kHorizontal);
  CLayoutOptions options;
  // The group keeps its own copy of the options and returns a pointer to it.
  ILayoutOptions* stored = group.AddCell(&cell, options, false);
  ASSERT_NE(stored, nullptr);
  ASSERT_NE(stored, static_cast<ILayoutOptions*>(&options));
  group.EnableAutoLayout(true);
  // Clears whatever passes ran during the setup, so that the counts below belong to the option
  // changes alone.
  group.ResetCounts();

  // Changes the caller's object only, which the group does not watch.
  options.SetHPosition(30);
  EXPECT_EQ(group.computations, 0);
  EXPECT_EQ(cell.GetPlacementPosition().x, 0);

  stored->SetHPosition(30);
  EXPECT_EQ(group.computations, 1);
  EXPECT_EQ(cell.GetPlacementPosition().x, 30);
}

TEST(GroupLayout, ChildEventsArriveOnceAfterThePass) {
  CTestCell cell(C2DSize(10, 10));
  CTestCell other(C2DSize(10, 10));
  CGroupLayoutCell group(100, 10, 0, 0, 0, kHorizontal);
  group.SetFitToContent(false);
  CLayoutOptions options;
  options.SetRelativeWidth(0.2f);
  options.SetFlex(1.0f);
  group.AddCell(&cell, options, false);
  // Sends the other cell to the front, so that the observed one has to move from 0 to 10 as well
  // as grow.
  group.MoveToNextCell(nullptr);
  group.AddCell(&other, CLayoutOptions(), false);

  std::vector<C2DSize> sizes;
  std::vector<C2DPoint> positions;
  // The lambda goes in as a std::function because its own type has no name to write as the
  // template argument.
  CCallback<std::function<void()>> listener(cell.GetSizeChangedEvent(), [&] {
    sizes.push_back(cell.GetSize());
    positions.push_back(cell.GetPosition());
  });
  group.LayoutAt(C2DPoint(0, 0));

  // Resized twice (relative, then flex) and moved, but heard once, placed.
  EXPECT_EQ(sizes, (std::vector<C2DSize>{C2DSize(90, 10)}));
  EXPECT_EQ(positions, (std::vector<C2DPoint>{C2DPoint(10, 0)}));
}

TEST(GroupLayout, AutoLayoutAndNotificationsReachTheWholeSubtree) {
  CTestCell leaf;
  CGroupLayoutCell inner(0, 0, 0, 0, 0, kVertical);
  CGroupLayoutCell outer(0, 0, 0, 0, 0, kVertical);
  inner.AddCell(&leaf, CLayoutOptions(), false);
  outer.AddCell(&inner, CLayoutOptions(), false);

  outer.EnableAutoLayout(true);
  EXPECT_TRUE(leaf.IsAutoLayoutEnabled());
  EXPECT_TRUE(inner.IsAutoLayoutEnabled());

  // The call returns the previous setting. The leaf answers false on the next line because this
  // call has already reached it through the inner group.
  EXPECT_TRUE(outer.EnableNotifications(false));
  EXPECT_FALSE(leaf.EnableNotifications(false));
  outer.EnableNotifications(true);
  EXPECT_TRUE(leaf.EnableNotifications(true));
}

TEST(GroupLayout, ChildrenThatAreNoLongerListedHaveNoParent) {
  // Stands before the cells because their destructors count into it, and the one on the stack dies
  // last.
  int destroyed = 0;
  CTestCell kept(C2DSize(1, 1), &destroyed);
  CTestCell* owned = new CTestCell(C2DSize(1, 1), &destroyed);
  CTestCell* ownedKept = new CTestCell(C2DSize(1, 1), &destroyed);
  {
    CGroupLayoutCell group(0, 0, 0, 0, 0, kHorizontal);
    group.AddCell(&kept, CLayoutOptions(), false);
    group.AddCell(owned, CLayoutOptions(), true);
    group.AddCell(ownedKept, CLayoutOptions(), true);

    // With false the cell survives although the group owned it, and the caller takes it over; that
    // is why it is deleted by hand at the end.
    group.RemoveCell(ownedKept, false);
    EXPECT_FALSE(ownedKept->HasParent());
    group.RemoveCell(owned, true);
    EXPECT_EQ(destroyed, 1);
    // The current cell was removed, so the cursor falls back to the child that is still listed.
    EXPECT_EQ(group.GetCurrentCell(), &kept);
  }
  // The group's destruction detaches the child it does not own.
  EXPECT_FALSE(kept.HasParent());
  // Together with the owned cell removed earlier this makes 2; the cell on the stack is still
  // alive.
  delete ownedKept;
  EXPECT_EQ(destroyed, 2);
}

TEST(GroupLayout, CellsLeaveInAnyOrderAndTheOthersKeepTheirPlaces) {
  // A leaving cell is looked for from both ends: every place must still be
  // found. -1 removes through a null cell, which names the first.
  const std::vector<std::vector<int>> orders = {
      {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 1, 3, 0, 4}, {0, 4, 1, 3, 2}, {-1, 3, -1, 4, -1}};
  for (const std::vector<int>& order : orders) {
    // Declared before the group, so the group goes first and never meets a deleted cell.
    std::vector<std::unique_ptr<CTestCell>> cells;
    std::vector<CTestCell*> expected;
    CGroupLayoutCell group(0, 0, 0, 0, 0, kHorizontal);
    for (int i = 0; i < 5; ++i) {
      cells.push_back(std::make_unique<CTestCell>(C2DSize(1 << i, 1)));
      group.AddCell(cells.back().get(), CLayoutOptions(), false);
      expected.push_back(cells.back().get());
    }
    // In the last order -1 takes out whichever cell is first at that time, so the cells leave as
    // 0, 3, 1, 4, 2.
    for (int index : order) {
      CTestCell* cell = index < 0 ? expected.front() : cells[index].get();
      group.RemoveCell(index < 0 ? nullptr : cell, false);
      expected.erase(std::find(expected.begin(), expected.end(), cell));
      EXPECT_FALSE(cell->HasParent()) << index;
      // The ones left sit side by side in their order.
      group.LayoutAt(C2DPoint(0, 0));
      int x = 0;
      for (CTestCell* left : expected) {
        // Summing the widths of the cells expected to remain gives each place; a wrong cell
        // removed or a broken order shifts at least one of them.
        EXPECT_EQ(left->GetPlacementPosition().x, x) << index;
        x += left->GetSize().width;
      }
    }
  }
}

TEST(GroupLayout, ClearCellsEmptiesEverySubtreeAndDetachesWhatItKeeps) {
  int destroyed = 0;
  CGroupLayoutCell inner(0, 0, 0, 0, 0, kHorizontal);
  CTestCell kept;
  CGroupLayoutCell outer(0, 0, 0, 0, 0, kVertical);
  inner.AddCell(new CTestCell(C2DSize(5, 5), &destroyed), CLayoutOptions(), true);
  outer.AddCell(&inner, CLayoutOptions(), false);
  outer.AddCell(&kept, CLayoutOptions(), false);
  outer.AddCell(new CTestCell(C2DSize(5, 5), &destroyed), CLayoutOptions(), true);
  // With automatic layout on, clearing also updates the group's size, so 0 by 0 is expected below
  // without a call to LayoutAt.
  outer.EnableAutoLayout(true);

  outer.ClearCells();

  // One cell was owned by the inner group and one by the outer. The inner group is emptied
  // although the outer does not own it, but it is only detached, not destroyed.
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(kept.clearCalls, 1);
  EXPECT_FALSE(inner.HasParent());
  EXPECT_FALSE(kept.HasParent());
  EXPECT_EQ(inner.GetCurrentCell(), nullptr);
  EXPECT_EQ(outer.GetCurrentCell(), nullptr);
  EXPECT_EQ(outer.GetSize(), C2DSize(0, 0));
}

TEST(GroupLayout, AddingACellThatIsInAnotherGroupMovesIt) {
  int destroyed = 0;
  CTestCell* cell = new CTestCell(C2DSize(3, 3), &destroyed);
  {
    CGroupLayoutCell first(0, 0, 0, 0, 0, kHorizontal);
    CGroupLayoutCell second(0, 0, 0, 0, 0, kHorizontal);
    first.AddCell(cell, CLayoutOptions(), true);

    ASSERT_NE(second.AddCell(cell, CLayoutOptions(), true), nullptr);

    // The first group has let go of the cell without destroying it, and the second is its parent
    // and owner now. If both kept ownership, the cell would be deleted twice at the end of the
    // block.
    EXPECT_EQ(first.GetCurrentCell(), nullptr);
    EXPECT_EQ(cell->GetParent(), &second);
    first.LayoutAt(C2DPoint(0, 0));
    EXPECT_EQ(first.GetSize(), C2DSize(0, 0));
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(GroupLayout, AGroupRefusesItselfAndItsAncestors) {
  CGroupLayoutCell root(0, 0, 0, 0, 0, kVertical);
  CGroupLayoutCell* middle = new CGroupLayoutCell(0, 0, 0, 0, 0, kVertical);
  CGroupLayoutCell* bottom = new CGroupLayoutCell(0, 0, 0, 0, 0, kVertical);
  root.AddCell(middle, CLayoutOptions(), true);
  middle->AddCell(bottom, CLayoutOptions(), true);

  // Accepting an ancestor would close a loop, and a pass going down the tree would never end. The
  // same holds for the group itself.
  EXPECT_EQ(bottom->AddCell(&root, CLayoutOptions(), false), nullptr);
  EXPECT_EQ(bottom->AddCell(middle, CLayoutOptions(), false), nullptr);
  EXPECT_EQ(bottom->AddCell(bottom, CLayoutOptions(), false), nullptr);
  EXPECT_EQ(bottom->AddCell(nullptr, CLayoutOptions(), false), nullptr);

  // A refused cell must not be detached on the way: the check has to come before it is taken from
  // its present parent.
  EXPECT_EQ(middle->GetParent(), &root);
  EXPECT_EQ(bottom->GetParent(), middle);
  EXPECT_EQ(bottom->GetCurrentCell(), nullptr);
}

TEST(GroupLayout, SettersRelayoutOnlyOnARealChange) {
  CTestCell cell(C2DSize(10, 10));
  CCountingGroup group(0, 0, 0, 0, 0, kHorizontal);
  group.AddCell(&cell, CLayoutOptions(), false);
  group.EnableAutoLayout(true);
  group.ResetCounts();

  // Every value here is the one already held, and the last shows that fitting to content is on by
  // default.
  group.SetSpacing(0);
  group.SetLayoutType(kHorizontal);
  group.SetHMargin(0);
  group.SetInternalAlign({0, 0});
  group.SetFitToContent(true);
  EXPECT_EQ(group.computations, 0);

  group.SetHMargin(2);
  group.SetInternalAlign({1, 1});
  group.SetLayoutType(kVertical);
  // One pass for each of the three calls, even though the alignment call changes both axes.
  EXPECT_EQ(group.computations, 3);
  // The width is 2 + 10 + 2; the vertical margin is still 0, so the height stays 10.
  EXPECT_EQ(group.GetSize(), C2DSize(14, 10));
  EXPECT_EQ(group.GetInternalHAlign(), 1);
  EXPECT_EQ(group.GetInternalVAlign(), 1);
}
