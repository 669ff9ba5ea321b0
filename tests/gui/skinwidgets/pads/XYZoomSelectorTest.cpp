// The XY zoom selector: the zooms and offsets a dragged rectangle writes,
// the release point kept within the ranges, zoom parameters that do not
// take the zoom, resets, how the four controls are framed, and the outline
// that follows the selection.
#include "gui/skinwidgets/pads/XYZoomSelector.h"
#include "tests/graphics/drawers/support/RecordingDrawSurface.h"
#include "tests/graphics/surfaces/support/SurfaceTestSupport.h"
#include "tests/gui/skinwidgets/pads/support/PadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Pollux::Core::C2DRectangle;
using Pollux::DataModel::GUIWidgets::CGUIXYZoomSelector;
using Pollux::DataModel::GUIWidgets::CGUIXYZoomSelectorGraphics;
using PadTest::C2DPoint;
using PadTest::C2DSize;
using PadTest::CRecordingParam;
using PadTest::EntriesOf;
using PadTest::Journal;
using PadTest::Strings;

// Drives a selector through injected mouse input and checks what reaches six recording parameters.
// ShowSelector builds the pad and empties the shared journal. A press, move and release then
// become a rectangle, from which zooms and offsets are written, while the pointer's place goes to
// x and y. Checks on order read the journal and checks on results read the parameters, so the
// journal has to be cleared after any set-up writes. The last test uses the outline graphics
// alone, without a window.
class XYZoomSelectorTest : public PadTest::PadFixture {
 protected:
  // A 201 x 101 selector; zooms 1..10 at 1, offsets -1..2 at 0 by default
  // (wider than 0..1, to show what the selector writes).
  void ShowSelector(double xZoomMax = 10.0) {
    // The arguments run min, max, value, default. Value 0 and default 0.9 differ, so a reset of x
    // or y would show up as 0.9.
    x = &Param("x", 0, 1, 0, 0.9);
    y = &Param("y", 0, 1, 0, 0.9);
    xZoom = &Param("xzoom", 1, xZoomMax, 1, 1);
    xOffset = &Param("xoffset", -1, 2, 0, 0);
    yZoom = &Param("yzoom", 1, 10, 1, 1);
    yOffset = &Param("yoffset", -1, 2, 0, 0);
    // Each zoom is followed by its own offset here, whereas the selector captures both zooms
    // before both offsets.
    selector = new CGUIXYZoomSelector(*x, *y, *xZoom, *xOffset, *yZoom, *yOffset);
    ShowPad(selector, C2DSize(201, 101));
    Journal().clear();
  }
  C2DRectangle Outline() { return selector->GetSelectorGraphics().GetRectangle(); }

  CRecordingParam *x = nullptr, *y = nullptr, *xZoom = nullptr, *xOffset = nullptr, *yZoom = nullptr,
                  *yOffset = nullptr;
  // Owned by the adapter once ShowPad has run, so the fixture does not delete it.
  CGUIXYZoomSelector* selector = nullptr;
};

TEST_F(XYZoomSelectorTest, ADraggedRectangleZoomsBothAxesIntoIt) {
  ShowSelector();
  struct Case {
    const char* what;
    C2DPoint from, to;
    // Both zooms come before both offsets, unlike the constructor's order.
    double xZoom, yZoom, xOffset, yOffset;
  };
  // Zoom is the pad's size over the rectangle's: columns 50 to 149 are 100, so 201 / 100 = 2.01.
  // The offset is (zoom x centre - 0.5) / (zoom - 1), with the centre a fraction of 200 column or
  // 100 row steps: (2.01 x 0.5 - 0.5) / 1.01 = 0.5. Rows count upwards, so a centre at row 25.5
  // gives 1 - 0.255 = 0.745.
  const Case cases[] = {
      {"the middle", {50, 25}, {149, 74}, 2.01, 2.02, 0.5, 0.5},
      // Normalised without a correction by one: (51, 26) 98 x 48.
      {"dragged up and left", {149, 74}, {50, 25}, 201.0 / 98, 101.0 / 48, 0.5, 0.5},
      // Column 200 is the range's end: 101 columns, and an offset past 1
      // kept at 1.
      {"past the right edge", {100, 25}, {250, 74}, 201.0 / 101, 2.02, 1.0, 0.5},
      // Row 0 is the range's end: (50, 1) 100 x 49, centred at 0.745.
      {"past the top", {50, 50}, {149, -30}, 2.01, 101.0 / 49, 0.5, (101.0 / 49 * 0.745 - 0.5) / (101.0 / 49 - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (CRecordingParam* param : {xZoom, yZoom}) param->SetValue(1.0);
    for (CRecordingParam* param : {xOffset, yOffset}) param->SetValue(0.0);
    // The four resets above were journalled as well, so they are dropped before the drag.
    Journal().clear();
    Drag(c.from, c.to);
    EXPECT_NEAR(xZoom->GetValue(), c.xZoom, 1e-12);
    EXPECT_NEAR(yZoom->GetValue(), c.yZoom, 1e-12);
    EXPECT_NEAR(xOffset->GetValue(), c.xOffset, 1e-12);
    EXPECT_NEAR(yOffset->GetValue(), c.yOffset, 1e-12);
    // The four are captured together, in order, and released together.
    Strings frames;
    for (const std::string& entry : Journal()) {
      // Value entries read "name =number", so these two words pick out just the framing.
      if (entry.find("capture") != std::string::npos || entry.find("release") != std::string::npos)
        frames.push_back(entry);
    }
    EXPECT_EQ(frames, (Strings{"xzoom capture", "yzoom capture", "xoffset capture", "yoffset capture",
                               "xzoom release", "yzoom release", "xoffset release", "yoffset release"}));
    EXPECT_EQ(Outline().width, 0);
    EXPECT_EQ(Outline().height, 0);
    EXPECT_FALSE(selector->GetMouseControl().IsSelecting());
  }
}

TEST_F(XYZoomSelectorTest, TheOutlineFollowsTheSelection) {
  ShowSelector();
  // Press does not advance the clock as Click and Drag do, so the gap from earlier clicks is made
  // here.
  Win32TestDriver::AdvanceVirtualClock(600);
  Press(50, 25);
  EXPECT_EQ(Outline(), C2DRectangle(50, 25, 1, 1));
  MoveTo(80, 10);
  // To the right both end columns count: 80 - 50 + 1 = 31. Upwards the rectangle starts one row
  // below the pointer and stops above the pressed row: rows 11 to 24, a height of 14.
  EXPECT_EQ(Outline(), C2DRectangle(50, 11, 31, 14));
  // The pointer's place still goes to x and y.
  EXPECT_DOUBLE_EQ(x->GetValue(), 0.4);
  // Row 10 of 100 steps, counted from the bottom: 1 - 0.1 = 0.9.
  EXPECT_DOUBLE_EQ(y->GetValue(), 0.9);
  Release(80, 10);
  // Releasing leaves an empty rectangle at the release point, not at the origin.
  EXPECT_EQ(Outline(), C2DRectangle(80, 10, 0, 0));
}

TEST_F(XYZoomSelectorTest, AClickKeepsTheZoomsAndRecentresOnlyAZoomedAxis) {
  ShowSelector();
  // x shown at zoom 2 over the second half, y unzoomed.
  selector->GetXControl().SetZoom(2.0);
  // The control's view and the zoom parameters are set separately, and both are needed: the view
  // places column 50 in the range, the parameter supplies the zoom for the offset.
  selector->GetXControl().SetOffset(1.0);
  xZoom->SetValue(2.0);
  xOffset->SetValue(1.0);
  Journal().clear();
  Click(50, 50);
  EXPECT_DOUBLE_EQ(xZoom->GetValue(), 2.0);
  EXPECT_DOUBLE_EQ(yZoom->GetValue(), 1.0);
  // The pixel at column 50 of the view is centred at 0.62625 of the range.
  EXPECT_DOUBLE_EQ(xOffset->GetValue(), 2 * 0.62625 - 0.5);
  // The unchanged y zoom is still written, so the journal is searched as well as the value
  // compared.
  EXPECT_TRUE(std::find(Journal().begin(), Journal().end(), "yzoom =1") != Journal().end());
  const Strings yOffsetEntries = EntriesOf("yoffset");
  // At zoom 1 the offset's divisor, zoom - 1, is zero, so no y offset value may be written.
  // Capture and release entries are allowed.
  EXPECT_TRUE(std::none_of(yOffsetEntries.begin(), yOffsetEntries.end(),
                           [](const std::string& entry) { return entry[0] == '='; }));
}

TEST_F(XYZoomSelectorTest, TheOffsetIsComputedWithTheZoomTheParameterTookAndKeptWithinTheRange) {
  // With a maximum of 2 the x zoom cannot take what these drags ask for, such as 201 / 11, about
  // 18.3, by either edge.
  ShowSelector(2.0);
  struct Case {
    const char* what;
    C2DPoint from, to;
    double xOffset;
  };
  const Case cases[] = {
      {"the middle", {50, 25}, {149, 74}, 0.5},
      // (2 x 0.0275 - 0.5) / 1 = -0.445
      {"by the left edge", {0, 25}, {10, 74}, 0.0},
      {"by the right edge", {190, 25}, {200, 74}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xZoom->SetValue(1.0);
    // 0.3 is none of the expected offsets, so an offset left unwritten would fail.
    xOffset->SetValue(0.3);
    Drag(c.from, c.to);
    EXPECT_DOUBLE_EQ(xZoom->GetValue(), 2.0);
    // By the right edge the centre is 195.5 / 200 = 0.9775, and 2 x 0.9775 - 0.5 = 1.455 is kept
    // at 1, although the parameter itself would take up to 2.
    EXPECT_DOUBLE_EQ(xOffset->GetValue(), c.xOffset);
  }
}

TEST_F(XYZoomSelectorTest, AResetClickAndARightClickResetTheFourAndLeaveXAndY) {
  ShowSelector();
  struct Case {
    const char* what;
    bool right;
  };
  for (const Case& c : {Case{"Alt-click", false}, Case{"right click", true}}) {
    SCOPED_TRACE(c.what);
    xZoom->SetValue(3.0);
    yZoom->SetValue(4.0);
    xOffset->SetValue(0.5);
    yOffset->SetValue(0.5);
    MoveTo(100, 50);
    // Cleared after the move, so that the entries below come from the click alone.
    Journal().clear();
    if (c.right) {
      RightClick(100, 50);
    } else {
      Hold(VK_MENU, true);
      Click(100, 50);
      // Alt is let go before the next case, which has to reset by the right button alone.
      Hold(VK_MENU, false);
    }
    EXPECT_EQ(EntriesOf("xzoom"), (Strings{"capture", "=1", "release"}));
    EXPECT_EQ(EntriesOf("yzoom"), (Strings{"capture", "=1", "release"}));
    EXPECT_EQ(EntriesOf("xoffset"), (Strings{"capture", "=0", "release"}));
    EXPECT_EQ(EntriesOf("yoffset"), (Strings{"capture", "=0", "release"}));
    // Column 100 of 200 and row 50 of 100 both give 0.5; a reset would have left the default, 0.9.
    EXPECT_DOUBLE_EQ(x->GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(y->GetValue(), 0.5);
    EXPECT_FALSE(selector->GetMouseControl().IsSelecting());
  }
  // A right release whose press came before the selector is framed all the
  // same.
  xZoom->SetValue(3.0);
  Journal().clear();
  // The Release helper is for the left button, so the right one is released directly, with no
  // press before it.
  Run([&] { Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Right, At(100, 50)); });
  EXPECT_EQ(EntriesOf("xzoom"), (Strings{"capture", "=1", "release"}));
}

// Collects redraw areas in the order announced. It listens from construction to destruction and
// keeps a reference, so the graphics must outlive it.
class CRedraws : public Pollux::Core::TIArgCommand<const C2DRectangle&> {
 public:
  explicit CRedraws(Pollux::Graphics::I2DGraphics& graphics) : m_graphics(graphics) {
    m_graphics.GetRedrawEvent().AddListener(*this);
  }
  ~CRedraws() override { m_graphics.GetRedrawEvent().RemoveListener(*this); }
  void Execute(const C2DRectangle& area) override { rectangles.push_back(area); }
  std::vector<C2DRectangle> rectangles;

 private:
  Pollux::Graphics::I2DGraphics& m_graphics;
};

TEST(XYZoomSelectorGraphics, AMovedOutlineRedrawsItsOldAndNewPlaceAndIsDrawnAtItsOrigin) {
  CGUIXYZoomSelectorGraphics graphics;
  graphics.SetSize(C2DSize(201, 101));
  CRedraws redraws(graphics);
  graphics.SetRectangle(C2DRectangle(10, 20, 30, 40));
  // The old place is announced first, even when it is the empty starting rectangle.
  EXPECT_EQ(redraws.rectangles, (std::vector<C2DRectangle>{C2DRectangle(0, 0, 0, 0), C2DRectangle(10, 20, 30, 40)}));
  redraws.rectangles.clear();
  graphics.SetRectangle(C2DRectangle(10, 20, 30, 40));
  EXPECT_TRUE(redraws.rectangles.empty());
  graphics.SetRectangle(C2DRectangle(12, 20, 30, 40));
  EXPECT_EQ(redraws.rectangles,
            (std::vector<C2DRectangle>{C2DRectangle(10, 20, 30, 40), C2DRectangle(12, 20, 30, 40)}));
  // The outline's own redraws land where it lies.
  redraws.rectangles.clear();
  graphics.GetOutline().SetColor(Pollux::Graphics::CRGBColor(255, 0, 0));
  // The outline lies at 0,0 in its own coordinates, so its redraw has to be shifted by 12,20 on
  // the way out.
  EXPECT_EQ(redraws.rectangles, (std::vector<C2DRectangle>{C2DRectangle(12, 20, 30, 40)}));

  SurfaceTest::TSurfaceCanvas<DrawersTest::CRecordingDrawSurface> canvas(64, 64);
  graphics.Draw(*canvas.surface, nullptr);
  EXPECT_EQ(canvas.surface->log, (Strings{"save", "offset 12,20", "transparent", "color 255,0,0", "style 0",
                                            "rectangle 0,0 30x40", "restore"}));
  // The mask drops the top byte, leaving the colour of the outline's top left corner.
  EXPECT_EQ(canvas.pixels.At(12, 20) & 0xFFFFFF, 0xFF0000u);
  // Column 200 lies far outside the outline but is the last one of the 201 x 101 size, which is
  // what hits are tested against.
  EXPECT_TRUE(graphics.HitTest(C2DPoint(200, 0)));
  EXPECT_TRUE(graphics.IsTransparent());
}

}  // namespace
