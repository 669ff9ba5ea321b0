// Widget cells and light-widget cells: a widget cell sizes the whole window
// around its content group and places that group at the client origin; a
// top-level widget ends with exactly the content's client size; positions are
// taken from the parent window's outer corner; negative sizes become 0; the
// widget shows only while its cell is visible; the reference widget counts
// once the window exists. A light-widget cell keeps its first base size and
// lays its children out in the widget's own coordinates.
#include "gui/layout/WidgetLayoutCell.h"

#include "gui/widgets/NativeWidget.h"
#include "tests/gui/layout/support/LayoutTestCells.h"
#include "tests/gui/lightwidgets/support/LightWidgetTestSupport.h"
#include "tests/gui/widgets/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::GUI::CLightWidgetLayoutCell;
using Pollux::GUI::CWidgetLayoutCell;
using Pollux::GUI::IWidget;
using Pollux::Layout::CGroupLayoutCell;
using Pollux::Layout::CLayoutOptions;
using Pollux::Testing::CTestCell;

// A native widget whose window, when made, is a plain framework child.
class CPlainWidget : public Pollux::GUI::CWidget {
 public:
  using CWidget::Create;
  bool Create(IWidget* parent) override { return Create(parent ? parent->GetHandle() : nullptr, false, false, 0); }
};

class WidgetLayoutCellTest : public WidgetTest::WindowFixture {
 protected:
  // A plain window with the styles, its widget (an adapter) as the cell's.
  IWidget& Window(DWORD style, DWORD exStyle, HWND parent, int x = 0, int y = 0, int width = 40, int height = 30) {
    HWND window = Create(style, parent, x, y, width, height);
    SetWindowLongPtrA(window, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
    return *Adapt(window);
  }
  static RECT ClientRect(const IWidget& widget) {
    RECT client{};
    GetClientRect(widget.GetHandle(), &client);
    return client;
  }
};

TEST_F(WidgetLayoutCellTest, FittingAChildWithAClientEdgeSizesTheWholeWindowAroundTheContent) {
  // A parent panel with a 1-px border: layout positions start at its outer
  // corner.
  HWND top = Create(WS_POPUP | WS_VISIBLE, nullptr, 100, 100, 300, 200);
  IWidget& parent = Window(WS_CHILD | WS_VISIBLE | WS_BORDER, 0, top, 0, 0, 250, 150);
  IWidget& widget = Window(WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, parent.GetHandle());
  CTestCell leaf(C2DSize(100, 50));
  CWidgetLayoutCell cell(widget, 0, 0, 0, Pollux::Layout::kVertical);
  cell.SetFitWidthToContent(true);
  cell.SetFitHeightToContent(true);
  cell.AddCell(&leaf, CLayoutOptions(), false);

  cell.LayoutAt(C2DPoint(10, 20));
  EXPECT_EQ(widget.GetSize(), C2DSize(104, 54));
  EXPECT_EQ(widget.GetPosition(), C2DPoint(9, 19));  // in the parent's client area
  EXPECT_EQ(cell.GetContentGroup().GetPlacementPosition(), C2DPoint(2, 2));
  EXPECT_EQ(leaf.GetPlacementPosition(), C2DPoint(2, 2));  // window coordinates
  EXPECT_EQ(cell.GetContentGroup().GetSize(), C2DSize(100, 50));
  // Added cells live in the content group; the cell's own cursor is after it.
  EXPECT_EQ(cell.GetContentGroup().GetCurrentCell(), &leaf);
  EXPECT_EQ(cell.GetCurrentCell(), &cell.GetContentGroup());

  cell.Relayout();  // a second pass adds no frame
  EXPECT_EQ(widget.GetSize(), C2DSize(104, 54));
}

TEST_F(WidgetLayoutCellTest, ACaptionedTopLevelWindowGetsExactlyTheContentAsItsClientArea) {
  IWidget& widget = Window(WS_OVERLAPPED | WS_CAPTION, 0, nullptr, 50, 50, 200, 150);
  CTestCell leaf(C2DSize(100, 50));
  CWidgetLayoutCell cell(widget, 0, 0, 0, Pollux::Layout::kVertical);
  cell.SetFitWidthToContent(true);
  cell.SetFitHeightToContent(true);
  cell.AddCell(&leaf, CLayoutOptions(), false);
  cell.LayoutAt(C2DPoint(0, 0));
  const RECT client = ClientRect(widget);
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 50);
  EXPECT_EQ(cell.GetSize(), C2DSize(116, 89));  // the outer size, frame included
  EXPECT_EQ(widget.GetSize(), C2DSize(116, 89));
}

TEST_F(WidgetLayoutCellTest, WithoutFittingTheCellKeepsTheWidgetsSizeAndANegativeShareGivesZero) {
  IWidget& parent = Window(WS_POPUP | WS_VISIBLE, 0, nullptr, 100, 100, 300, 200);
  IWidget& widget = Window(WS_CHILD | WS_VISIBLE, 0, parent.GetHandle(), 0, 0, 30, 20);
  CTestCell fixed(C2DSize(60, 20));
  CGroupLayoutCell row(C2DSize(50, 20), 0, 0, 0, Pollux::Layout::kHorizontal);
  row.SetFitToContent(false);
  CWidgetLayoutCell cell(widget, 0, 0, 0, Pollux::Layout::kVertical);
  CLayoutOptions flexible;
  flexible.SetFlex(1.0f);
  row.AddCell(&cell, flexible, false);
  row.AddCell(&fixed, CLayoutOptions(), false);

  row.LayoutAt(C2DPoint(0, 0));  // 30 + 60 in 50: the flexible cell shrinks to -10
  EXPECT_EQ(cell.GetSize().width, -10);
  EXPECT_EQ(widget.GetSize(), C2DSize(0, 20));
  row.RemoveCell(&cell, false);
  row.RemoveCell(&fixed, false);
}

TEST_F(WidgetLayoutCellTest, TheWidgetShowsOnlyWhileItsCellIsVisible) {
  IWidget& parent = Window(WS_POPUP | WS_VISIBLE, 0, nullptr, 100, 100, 300, 200);
  IWidget& widget = Window(WS_CHILD | WS_VISIBLE, 0, parent.GetHandle());
  CGroupLayoutCell root(C2DSize(0, 0), 0, 0, 0, Pollux::Layout::kVertical);
  CGroupLayoutCell* group = new CGroupLayoutCell(C2DSize(0, 0), 0, 0, 0, Pollux::Layout::kVertical);
  root.AddCell(group, CLayoutOptions(), true);
  auto* cell = new CWidgetLayoutCell(widget, 0, 0, 0, Pollux::Layout::kVertical);
  group->AddCell(cell, CLayoutOptions(), true);
  group->SetDisplayed(false);
  root.LayoutAt(C2DPoint(0, 0));
  EXPECT_FALSE(widget.IsVisible());

  cell->SetWidgetVisible(true);
  EXPECT_TRUE(cell->IsWidgetVisible());
  EXPECT_FALSE(widget.IsVisible());  // its group is still hidden
  group->SetDisplayed(true);
  root.LayoutAt(C2DPoint(0, 0));
  EXPECT_TRUE(widget.IsVisible());

  cell->SetWidgetVisible(false);
  EXPECT_FALSE(widget.IsVisible());
  root.LayoutAt(C2DPoint(0, 0));
  EXPECT_FALSE(widget.IsVisible());  // the flag holds across passes
}

TEST_F(WidgetLayoutCellTest, AWidgetWithoutWindowIsPlacedByStoredValuesAndIgnoresItsReference) {
  HWND top = Create(WS_POPUP | WS_VISIBLE, nullptr, 100, 100, 300, 200);
  CPlainWidget widget;
  widget.SetSize(C2DSize(60, 20));
  LightWidgetTest::CProbeWidget reference(C2DPoint(30, 40), C2DSize(10, 10));
  CWidgetLayoutCell cell(widget, 0, 0, 0, Pollux::Layout::kVertical);
  cell.SetReferenceWidget(&reference);
  cell.LayoutAt(C2DPoint(5, 6));
  EXPECT_EQ(widget.GetPosition(), C2DPoint(5, 6));
  EXPECT_EQ(widget.GetSize(), C2DSize(60, 20));

  ASSERT_TRUE(widget.Create(top, false, false, 0));
  cell.Relayout();
  EXPECT_EQ(widget.GetPosition(), C2DPoint(35, 46));  // with the reference's place, now that the window exists
  EXPECT_EQ(widget.GetSize(), C2DSize(60, 20));
}

TEST(LightWidgetLayoutCellTest, KeepsItsFirstBaseSizeAndPlacesChildrenInTheWidgetsCoordinates) {
  LightWidgetTest::CProbeWidget widget(C2DPoint(0, 0), C2DSize(40, 20));
  CTestCell leaf(C2DSize(10, 10));
  CLightWidgetLayoutCell cell(widget, 3, 2, 0, Pollux::Layout::kVertical);
  CLayoutOptions topLeft;
  topLeft.SetHAlign(Pollux::Core::Align::kLeft);
  cell.AddCell(&leaf, topLeft, false);
  widget.Probe().SetSize(C2DSize(50, 25));  // grew by itself before the first pass
  cell.LayoutAt(C2DPoint(100, 60));
  cell.SetOffset(Pollux::Core::C2DVector(1, 1));
  EXPECT_EQ(cell.GetSize(), C2DSize(50, 25));
  EXPECT_EQ(widget.GetPosition(), C2DPoint(101, 61));
  EXPECT_EQ(leaf.GetPlacementPosition(), C2DPoint(3, 2));  // inside the widget, past the margins
  EXPECT_EQ(cell.GetPlacementPosition(), C2DPoint(100, 60));

  widget.Probe().SetSize(C2DSize(70, 30));  // grows again by itself
  cell.Relayout();
  EXPECT_EQ(cell.GetSize(), C2DSize(50, 25));
  EXPECT_EQ(widget.Probe().GetSize(), C2DSize(50, 25));
}

TEST(LightWidgetLayoutCellTest, SetWidgetVisibleFollowsTheCellsVisibility) {
  LightWidgetTest::CProbeWidget widget(C2DPoint(0, 0), C2DSize(40, 20));
  CLightWidgetLayoutCell cell(widget, 0, 0, 0, Pollux::Layout::kVertical);
  cell.SetDisplayed(false);
  cell.SetWidgetVisible(true);
  EXPECT_FALSE(widget.IsVisible());
  cell.SetDisplayed(true);
  cell.LayoutAt(C2DPoint(0, 0));
  EXPECT_TRUE(widget.IsVisible());
  cell.SetWidgetVisible(false);
  EXPECT_FALSE(widget.IsVisible());
}

}  // namespace
