// The layout elements as the parser drives them: the cells they build and
// where they go, the options they give the parent, the stacks they leave
// behind (also after failures), and their published layout properties.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/objects/NamedAttributes.h"
#include "gui/layout/TableLayoutCell.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

using BuilderTest::CHandlerHarness;
using Pollux::AppEngine::CSkinUIElementsHandler;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Layout::CGroupLayoutCell;
using Pollux::Layout::CTableLayoutCell;

namespace {

// Gives null for a null cell or one of another type, so a cell of the wrong kind shows up as a
// null table instead of being read as one.
CTableLayoutCell* Table(Pollux::Layout::ILayoutCell* cell) { return dynamic_cast<CTableLayoutCell*>(cell); }

}  // namespace

TEST(LayoutElements, EachElementBuildsAGroupOfItsLayoutType) {
  struct Case {
    const char* skin;
    // 0 is a row, 1 a column and 2 a layer stack.
    int type;
  };
  // A column is the fallback: a CELL without layout_type gives 1, and so does 'Row', since the
  // words are case-sensitive and only 'row' gives 0.
  const Case cases[] = {
      {"<COLUMN/>", 1},
      {"<ROW/>", 0},
      {"<LAYER_STACK/>", 2},
      {"<CELL layout_type='row'/>", 0},
      {"<CELL layout_type='layer_stack'/>", 2},
      {"<CELL layout_type='Row'/>", 1},
      {"<CELL layout_type='column'/>", 1},
      {"<CELL/>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    CHandlerHarness h;
    ASSERT_TRUE(h.Parse(c.skin));
    ASSERT_EQ(h.root.children.size(), 1u);
    ASSERT_NE(h.root.Group(0), nullptr);
    EXPECT_EQ(h.root.Group(0)->GetLayoutType(), c.type);
  }
}

// The specific attribute wins over the general one for its own direction only: margin='4' with
// v_margin='2' gives 4 across and 2 down. The children are indexed in document order: column, row,
// then the two tables.
TEST(LayoutElements, MarginsAndSpacingsFallBackToTheirGeneralAttribute) {
  CHandlerHarness h;
  ASSERT_TRUE(h.Parse("<COLUMN margin='4' v_margin='2' spacing='6'/><ROW margin='4' h_margin='10'/>"
                      "<TABLE spacing='3' v_spacing='5'/><TABLE spacing='3' h_spacing='-1' margin='7'/>"));
  ASSERT_EQ(h.root.children.size(), 4u);
  EXPECT_EQ(h.root.Group(0)->GetHMargin(), 4);
  EXPECT_EQ(h.root.Group(0)->GetVMargin(), 2);
  EXPECT_EQ(h.root.Group(0)->GetSpacing(), 6);
  EXPECT_EQ(h.root.Group(1)->GetHMargin(), 10);
  EXPECT_EQ(h.root.Group(1)->GetVMargin(), 4);
  const CTableLayoutCell* spaced = Table(h.root.children[2]);
  ASSERT_NE(spaced, nullptr);
  EXPECT_EQ(spaced->GetHSpacing(), 3);
  EXPECT_EQ(spaced->GetVSpacing(), 5);
  // A negative spacing counts as not given, so h_spacing='-1' falls back to spacing='3' instead of
  // pulling the columns together.
  const CTableLayoutCell* defaulted = Table(h.root.children[3]);
  EXPECT_EQ(defaulted->GetHSpacing(), 3);
  EXPECT_EQ(defaulted->GetVSpacing(), 3);
  EXPECT_EQ(defaulted->GetHMargin(), 7);
}

TEST(LayoutElements, ThePlaceInTheParentComesFromTheElement) {
  CHandlerHarness h;
  ASSERT_TRUE(h.Parse("<COLUMN width='50%' h_align='left' v_align='bottom' h_position='12' flex='2.5'/>"
                      "<COLUMN height='40%' h_align='Left' v_position='x' width='50'/>"
                      "<COLUMN width='nan%' flex='nan' h_align='right' v_align='top'/>"));
  // One set of options arrives for each element, in document order, which is what the indices
  // below rely on.
  ASSERT_EQ(h.root.options_.size(), 3u);
  const auto& first = *h.root.options_[0];
  EXPECT_FLOAT_EQ(first.GetRelativeWidth(), 0.5f);
  // A negative relative size means that none is set.
  EXPECT_LT(first.GetRelativeHeight(), 0.0f);
  // Alignments count from the left or top: 0 is left or top, 1 the middle, 2 right or bottom. An
  // unknown word such as 'Left' gives 1.
  EXPECT_EQ(first.GetHAlign(), 0);
  EXPECT_EQ(first.GetVAlign(), 2);
  EXPECT_EQ(first.GetHPosition(), 12);
  EXPECT_FLOAT_EQ(first.GetFlex(), 2.5f);

  // Words are case-sensitive; a position that is not a number is 0; a plain
  // width is no relative width.
  const auto& second = *h.root.options_[1];
  EXPECT_FLOAT_EQ(second.GetRelativeHeight(), 0.4f);
  EXPECT_LT(second.GetRelativeWidth(), 0.0f);
  EXPECT_EQ(second.GetHAlign(), 1);
  EXPECT_EQ(second.GetVPosition(), 0);
  // The unreadable 'x' still marks the position as set. Its value of 0 alone could not tell this
  // from an element without v_position.
  EXPECT_TRUE(dynamic_cast<const Pollux::Layout::CLayoutOptions&>(second).IsVPositionSet());

  // "nan" counts as absent.
  const auto& third = *h.root.options_[2];
  EXPECT_LT(third.GetRelativeWidth(), 0.0f);
  EXPECT_FLOAT_EQ(third.GetFlex(), 0.0f);
  EXPECT_EQ(third.GetHAlign(), 2);
  EXPECT_EQ(third.GetVAlign(), 0);
}

TEST(LayoutElements, APercentWidthIsAlsoTheBaseWidthAndEndsWidthFitting) {
  CHandlerHarness h;
  ASSERT_TRUE(h.Parse("<COLUMN width='50%'><COLUMN width='30' height='30'/></COLUMN><COLUMN/>"));
  CGroupLayoutCell* percent = h.root.Group(0);
  // The column is measured by itself here, with no parent width to take a share of, so the number
  // in '50%' serves as a plain width.
  percent->ComputeSize();
  // The width is the base width 50, the height follows the content.
  EXPECT_EQ(percent->GetSize(), C2DSize(50, 30));
  CGroupLayoutCell* plain = h.root.Group(1);
  plain->ComputeSize();
  EXPECT_EQ(plain->GetSize(), C2DSize(0, 0));

  // In a parent 400 wide the relative width wins.
  h.root.SetFitWidthToContent(false);
  h.root.SetBaseSize(C2DSize(400, -1));
  h.root.LayoutAt(C2DPoint(0, 0));
  EXPECT_EQ(percent->GetSize().width, 200);
}

TEST(LayoutElements, TableRowsTakeAFixedOrARelativeHeight) {
  CHandlerHarness h;
  ASSERT_TRUE(h.Parse("<TABLE height='200' v_spacing='0'>"
                      "<TABLE_ROW height='25%'><CELL/></TABLE_ROW>"
                      "<TABLE_ROW height='30'><CELL/></TABLE_ROW>"
                      "<TABLE_ROW height='abc%'><CELL height='7'/></TABLE_ROW>"
                      "<TABLE_ROW height='nan%' flex='nan'><CELL height='9'/></TABLE_ROW>"
                      "</TABLE>"));
  CTableLayoutCell* table = Table(h.root.children.at(0));
  ASSERT_NE(table, nullptr);
  // Row heights are the result of a layout pass, so the table has to be laid out before they are
  // read.
  table->LayoutAt(C2DPoint(0, 0));
  ASSERT_EQ(table->GetRowHeights().GetSize(), 4);
  // 25% of the table's height of 200. The third and fourth rows show that a percentage that is no
  // number, 'abc%' or 'nan%', is dropped.
  EXPECT_EQ(table->GetRowHeights()[0], 50);
  EXPECT_EQ(table->GetRowHeights()[1], 30);
  // Neither relative nor fixed: the content's height.
  EXPECT_EQ(table->GetRowHeights()[2], 7);
  // The four rows take 50 + 30 + 7 + 9 = 96 of 200. A flex of 'nan' claims none of the 104 left
  // over, so this row stays at its content's 9.
  EXPECT_EQ(table->GetRowHeights()[3], 9);
  // Base-level rows are the skin UI's only at the base table.
  EXPECT_TRUE(h.Messages(0).empty());
}

TEST(LayoutElements, CellsGoIntoTheCurrentRowAndRowsToTheInnermostOpenTable) {
  CHandlerHarness h;
  ASSERT_TRUE(h.Parse("<TABLE>"
                      "<TABLE_ROW><CELL/><CELL/></TABLE_ROW>"
                      "<TABLE_ROW><TABLE><TABLE_ROW><CELL/></TABLE_ROW><TABLE_ROW><CELL/><PROBE name='inner'/>"
                      "</TABLE_ROW></TABLE></TABLE_ROW>"
                      "<TABLE_ROW><CELL/><PROBE name='outer'/></TABLE_ROW>"
                      "</TABLE>"));
  CTableLayoutCell* outer = Table(h.root.children.at(0));
  ASSERT_NE(outer, nullptr);
  // The nested table went into the outer table's second row; had it gone to the root there would
  // be two children.
  EXPECT_EQ(h.root.children.size(), 1u);
  // The inner table's two rows do not count here. The third row comes after the inner table has
  // closed and must find the outer one current again.
  EXPECT_EQ(outer->GetRowCount(), 3);
  CTableLayoutCell* inner = h.Probed("inner").table;
  ASSERT_NE(inner, outer);
  EXPECT_EQ(inner->GetRowCount(), 2);
  // While a table is open it is also the current group.
  EXPECT_EQ(h.Probed("inner").group, inner);
  EXPECT_EQ(h.Probed("outer").table, outer);
  // The columns are counted after a layout. The outer table's widest row has two cells; the inner
  // rows have one each, as a PROBE only records the handler's state and adds no cell.
  outer->LayoutAt(C2DPoint(0, 0));
  EXPECT_EQ(outer->GetColumnCount(), 2);
  EXPECT_EQ(inner->GetColumnCount(), 1);
}

// ------------------------------------------------------- balanced stacks

namespace {

// A widget element whose start fails before it pushes anything; its end is
// the common widget end.
struct CFailingElement {
  // The parser is given this object for the start and the handler for the end, so the object has
  // to live through every parse. The real widget end then runs after a start that pushed nothing
  // and must not pop an entry that belongs to the parent.
  explicit CFailingElement(CHandlerHarness& h) {
    h.parser.AddStartElementMethod("FAILING", this, &CFailingElement::Start);
    h.parser.AddEndElementMethod("FAILING", &h.handler, &CSkinUIElementsHandler::EndWidgetElement);
  }
  bool Start(const BuilderTest::IConstNamedAttributes&) { return false; }
};

}  // namespace

TEST(LayoutElementStacks, AFailedElementLeavesEveryStackAsItFoundIt) {
  CHandlerHarness h;
  CFailingElement failing(h);
  // With entries already on the stacks, an end that pops too much takes one of these and shows up
  // as a changed depth, instead of going unnoticed on an empty stack.
  h.handler.PushParentWidget(nullptr, nullptr);  // a pair of the parent's
  const CSkinUIElementsHandler::CStackDepths initial = h.handler.GetStackDepths();
  // The parse reports failure but still goes on to the end of the document, so the probes after
  // each failed element are reached.
  ASSERT_FALSE(h.Parse("<COLUMN text_color='#00FF00'><PROBE name='before'/>"
                       "<FAILING text_color='#FF0000'/><PROBE name='afterFailing'/>"
                       "<TABLE_ROW height='5'/><PROBE name='afterRow'/>"
                       "<FAILING><TABLE_ROW/><ROW/></FAILING><PROBE name='afterNested'/>"
                       "</COLUMN><PROBE name='end'/>"));
  // Taken inside the column before anything fails. The later probes sit at the same level, so they
  // must see the same depths and group and the column's green, not the red of the failed element.
  const auto& before = h.Probed("before");
  for (const char* name : {"afterFailing", "afterRow", "afterNested"}) {
    SCOPED_TRACE(name);
    const auto& after = h.Probed(name);
    EXPECT_EQ(after.depths, before.depths);
    EXPECT_EQ(after.group, before.group);
    EXPECT_EQ(after.color, Pollux::Graphics::CRGBColor(0, 255, 0));
  }
  EXPECT_EQ(h.Probed("end").depths, initial);
  // One message comes from the TABLE_ROW directly in the column and one from that inside the
  // second FAILING, whose children are still processed. The FAILING elements themselves add no
  // message.
  EXPECT_EQ(h.Messages(0), (std::vector<std::string>{"Cannot TABLE_ROW element outside a TABLE element.",
                                                     "Cannot TABLE_ROW element outside a TABLE element."}));
  // The rows added nothing; the ROW inside the failed element went to the
  // column.
  ASSERT_NE(h.root.Group(0), nullptr);
  EXPECT_NE(h.root.Group(0)->GetCurrentCell(), nullptr);
}

TEST(LayoutElementStacks, ResetEmptiesEveryStackAndRecord) {
  CHandlerHarness h;
  // These three calls fill the stacks that the skin below does not touch, while its unclosed
  // COLUMN and TABLE leave open layout entries. Reset then has entries of several kinds to remove.
  h.handler.PushParentWidget(nullptr, nullptr);
  h.handler.Push3DContainer(nullptr);
  h.handler.PushTextStyle(Pollux::Containers::CNamedAttributes());
  EXPECT_FALSE(h.Parse("<COLUMN><TABLE>"));  // a document cut short
  h.handler.Reset();
  const CSkinUIElementsHandler::CStackDepths empty{0, 0, 0, 0, 0, 0};
  EXPECT_EQ(h.handler.GetStackDepths(), empty);
  // With no group open the current group is the root cell, so the handler can take a new document
  // right after a reset.
  EXPECT_EQ(h.handler.GetCurrentGroupCell(), &h.root);
}

TEST(LayoutElementStacks, TheCurrentStateIsTheTopsAndTheBaseStateComesBackWithItsCursors) {
  CHandlerHarness h;
  ASSERT_TRUE(h.Parse("<COLUMN/><COLUMN/>"));
  CSkinUIElementsHandler::CHandlerState base = h.handler.GetBaseState();
  EXPECT_EQ(base.groupCell, &h.root);
  // The cursor stands on the last cell added.
  EXPECT_EQ(base.currentCell, h.root.children[1]);
  // Back to after the first column: the next cell goes between the two.
  base.currentCell = h.root.children[0];
  h.handler.SetBaseState(base);
  ASSERT_TRUE(h.Parse("<ROW/>"));
  // The root's children list is in order of creation, not of place: the ROW is the third cell
  // built and so has index 2, although it lies between the two columns.
  EXPECT_EQ(h.root.GetCurrentCell(), h.root.children[2]);
  const CSkinUIElementsHandler::CHandlerState current = h.handler.GetCurrentState();
  EXPECT_EQ(current.groupCell, &h.root);
  EXPECT_EQ(current.currentCell, h.root.children[2]);
  // Moves the root's cursor away, so that the check below passes only if SetBaseState puts the
  // saved cursor back into the cell itself.
  h.root.MoveToNextCell(nullptr);
  h.handler.SetBaseState(current);
  EXPECT_EQ(h.root.GetCurrentCell(), h.root.children[2]);
}

// ---------------------------------------------------- published properties

TEST(LayoutProperties, AMarginIsPublishedOnlyWhenReferredToAndWritesStayInItsRange) {
  CHandlerHarness h;
  // References have to be known before the parse, because the elements decide while they are built
  // which properties to publish.
  h.Refer("c.h_margin");
  ASSERT_TRUE(h.Parse("<COLUMN id='c' h_margin='7' max_h_margin='50'><COLUMN width='10' height='10'/></COLUMN>"
                      "<COLUMN id='d' h_margin='7'/>"));
  // The reference has to match both id and property: c's other margin and d's margin of the same
  // name stay unpublished.
  EXPECT_FALSE(h.Has("c.v_margin"));
  EXPECT_FALSE(h.Has("d.h_margin"));
  auto* margin = h.Param("c.h_margin");
  ASSERT_NE(margin, nullptr);
  const auto& info = margin->GetInfo();
  EXPECT_STREQ(info.GetName(), "H Margin");
  EXPECT_EQ(info.GetType(), 1);
  // No min_h_margin is given, so the lower limit is the default of -100, while the upper one comes
  // from max_h_margin.
  EXPECT_EQ(info.GetMin(), -100);
  EXPECT_EQ(info.GetMax(), 50);
  EXPECT_EQ(info.GetDefault(), 7);
  EXPECT_EQ(margin->GetValue(), 7);

  CGroupLayoutCell* column = h.root.Group(0);
  // With automatic layout on, the write to the margin below changes the column's size without
  // another call to LayoutAt.
  h.root.EnableAutoLayout(true);
  h.root.LayoutAt(C2DPoint(0, 0));
  // The content's width of 10 plus the margin of 7 on both sides. With a margin of 3 it becomes 10
  // + 2 * 3 = 16.
  EXPECT_EQ(column->GetSize().width, 24);
  margin->SetValue(3);
  EXPECT_EQ(column->GetHMargin(), 3);
  EXPECT_EQ(column->GetSize().width, 16);  // laid out again
  // A value beyond the range is clamped to the nearest limit, here 50, and not refused.
  margin->SetValue(1000);
  EXPECT_EQ(column->GetHMargin(), 50);
  // NaN has no nearest limit, so the write is ignored and the margin keeps its 50.
  margin->SetValue(std::nan(""));
  EXPECT_EQ(column->GetHMargin(), 50);
}

TEST(LayoutProperties, EachPropertyHasItsDescription) {
  struct Case {
    const char* suffix;
    const char* name;
    // 0 goes with the display switch, 2 with the fractional flex and 1 with the others, which take
    // whole numbers.
    int type;
    double min, max;
    double value;
    const char* zeroText;  // null: not checked
  };
  // The values are what the ROW below sets, or the default where it sets nothing: height 0 and
  // v_align 1. The h_offset of -5 is below its own minimum of 0, so an attribute is taken as it
  // stands and only later writes are held to the range.
  const Case cases[] = {
      {"v_margin", "V Margin", 1, -100, 100, 2, nullptr},
      {"internal_h_align", "Internal H-Align", 1, 0, 2, 0, "left"},
      {"internal_v_align", "Internal V-Align", 1, 0, 2, 2, "top"},
      {"display", "Display", 0, 0, 1, 1, "false"},
      {"width", "Width", 1, 0, 2147483647, 30, "0"},
      {"height", "Height", 1, 0, 2147483647, 0, nullptr},
      {"h_offset", "Horizontal Offset", 1, 0, 2147483647, -5, nullptr},
      {"v_offset", "Vertical Offset", 1, 0, 2147483647, 3, nullptr},
      {"layout_type", "Layout", 1, 0, 2, 0, "horizontal"},
      {"spacing", "Spacing", 1, -3, 9, 4, nullptr},
      {"h_align", "H Align", 1, 0, 2, 2, "left"},
      {"v_align", "V Align", 1, 0, 2, 1, "top"},
      {"flex", "Flex", 2, 0, 100, 1.5, "0"},
  };
  CHandlerHarness h;
  for (const Case& c : cases) h.Refer((std::string("c.") + c.suffix).c_str());
  ASSERT_TRUE(h.Parse("<ROW id='c' v_margin='2' internal_h_align='left' internal_v_align='bottom' "
                      "width='30' h_offset='-5' v_offset='3' spacing='4' min_spacing='-3' max_spacing='9' "
                      "h_align='right' flex='1.5'/>"));
  h.root.LayoutAt(C2DPoint(0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    auto* param = h.Param((std::string("c.") + c.suffix).c_str());
    ASSERT_NE(param, nullptr);
    const auto& info = param->GetInfo();
    EXPECT_STREQ(info.GetName(), c.name);
    EXPECT_EQ(info.GetType(), c.type);
    EXPECT_EQ(info.GetMin(), c.min);
    EXPECT_EQ(info.GetMax(), c.max);
    EXPECT_EQ(param->GetValue(), c.value);
    if (c.zeroText) {
      // ValueToText allocates the text and hands it over through the reference, so the caller has
      // to release it with delete[].
      char* text = nullptr;
      info.GetValueToText()->ValueToText(0, text);
      EXPECT_STREQ(text, c.zeroText);
      delete[] text;
    }
  }
  // The offset's description keeps default 0 whatever the attribute says;
  // a write below its minimum gives 0.
  auto* offset = h.Param("c.h_offset");
  EXPECT_EQ(offset->GetInfo().GetDefault(), 0);
  offset->SetValue(-3);
  EXPECT_EQ(h.root.Group(0)->GetOffset().dx, 0);
  // The fraction is cut off, not rounded: 12.7 gives 12.
  offset->SetValue(12.7);
  EXPECT_EQ(h.root.Group(0)->GetOffset().dx, 12);
}

TEST(LayoutProperties, PositionsAreReadOnlyAndFollowThePlacement) {
  CHandlerHarness h;
  h.Refer("b.v_position");
  ASSERT_TRUE(h.Parse("<COLUMN width='10' height='20'/><COLUMN id='b' width='10' height='20'/>"));
  // A read-only property is not found as a writable parameter, only through the const lookup
  // below.
  EXPECT_EQ(h.Param("b.v_position"), nullptr);
  auto* position = h.ConstParam("b.v_position");
  ASSERT_NE(position, nullptr);
  BuilderTest::CCounter changes;
  // The listener is added before the layout that places the cells, so the change from that
  // placement is counted.
  position->GetValueChangedEvent().AddListener(changes);
  h.root.LayoutAt(C2DPoint(0, 0));
  // The column above it is 20 high and there is no spacing, so b starts at 20. The event may fire
  // more than once on the way there, so only a minimum is checked.
  EXPECT_EQ(position->GetValue(), 20);
  EXPECT_GE(changes.count, 1);
  // The counter is declared after the harness and so destroyed before it; it must not stay
  // registered with a property that outlives it.
  position->GetValueChangedEvent().RemoveListener(changes);
}

TEST(LayoutProperties, NothingIsBuiltForIdsTheSkinNeverNames) {
  std::string skin;
  for (int i = 0; i < 100; ++i) skin += "<CELL id='cell" + std::to_string(i) + "' width='5'/>";
  // The cast gives both entries one type, without which the list's element type could not be
  // deduced. The null entry is the run without a reference.
  for (const char* reference : {static_cast<const char*>(nullptr), "cell42.flex"}) {
    SCOPED_TRACE(reference ? reference : "no reference");
    CHandlerHarness h;
    if (reference) h.Refer(reference);
    BuilderTest::CAddedCounter added;
    auto& objects = h.skinUI.GetSkinModel().GetObjects();
    objects.GetObjectAddedEvent().AddListener(added);
    ASSERT_TRUE(h.Parse(skin));
    objects.GetObjectAddedEvent().RemoveListener(added);
    // Exactly one object for the reference to cell42.flex: neither the other 99 cells nor the
    // other properties of cell42 add anything.
    EXPECT_EQ(added.count, reference ? 1 : 0);
    if (reference) {
      EXPECT_TRUE(h.Has(reference));
    }
  }
}

TEST(LayoutProperties, ARefusedRegistrationFailsTheElementAndStopsItsProperties) {
  CHandlerHarness h;
  h.Refer("c.h_margin");
  h.Refer("c.v_margin");
  // Both columns have the id c, so the second one's h_margin meets a name that the first has
  // already registered. That refusal is what makes the parse fail.
  ASSERT_FALSE(h.Parse("<COLUMN id='c'/><COLUMN id='c' margin='3'/>"));
  // The second column is in place; its margin property was refused and its
  // later properties were not attempted.
  ASSERT_EQ(h.root.children.size(), 2u);
  // Still the first column's margin of 0. A 3 here would mean that the second column had gone on
  // to replace the property.
  EXPECT_EQ(h.Param("c.v_margin")->GetValue(), 0);
}
