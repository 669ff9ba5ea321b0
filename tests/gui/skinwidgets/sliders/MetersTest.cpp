// The meters: the film-strip meter's frame and strip (disabled, enabled,
// too few frames) and its redraws, the linear meter's filled bands, and
// that neither changes its look on hover or focus nor takes clicks.
#include "gui/skinwidgets/sliders/ImageParamLinearMeter.h"
#include "gui/skinwidgets/sliders/ImageParamMeter.h"

#include "tests/datamodel/support/ControlFakes.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"
#include "tests/gui/skinwidgets/sliders/support/SliderTestSupport.h"

namespace {

using namespace SliderTest;
using Pollux::DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using Pollux::DataModel::GUIWidgets::CGUIImageParamMeter;
using Pollux::Testing::CCountingParam;
namespace InactiveWidget = Pollux::DataModel::GUIWidgets::InactiveWidget;

// Strips of `frames` frames of 10 x 10 for both looks.
void Dress(CGUIImageParamMeter& meter, CPictures& pictures, int frames) {
  auto& graphics = meter.GetMeterGraphics();
  graphics.SetImagesCount(frames);
  // Index 0 is the disabled look and 1 the enabled one. Frames lie one below the other, so 10
  // frames make a strip of 10 x 100; a count below 1 still gets a picture one frame high, as a
  // height of 0 would leave nothing to draw.
  graphics.SetImage(0, pictures.Make(10, 10 * (frames < 1 ? 1 : frames), kOther), nullptr);
  graphics.SetImage(1, pictures.Make(10, 10 * (frames < 1 ? 1 : frames), kPlain), nullptr);
  graphics.FitSizeToFrame();
}

// A vertical track 10 x 110 with margins 5 and 5 (usable length 100), no
// thumb; look 0 shows other colours.
void Dress(CGUIImageParamLinearMeter& meter, CPictures& pictures) {
  auto& graphics = meter.GetMeterGraphics();
  graphics.GetTrack().SetStartMargin(5);
  graphics.GetTrack().SetEndMargin(5);
  graphics.GetTrack().GetFirstCatalog().SetImage(0, pictures.Make(10, 110, kOther), nullptr);
  graphics.GetTrack().GetSecondCatalog().SetImage(0, pictures.Make(10, 110, kOther), nullptr);
  graphics.GetTrack().GetFirstCatalog().SetImage(1, pictures.Make(10, 110, kPlain), nullptr);
  graphics.GetTrack().GetSecondCatalog().SetImage(1, pictures.Make(10, 110, kSelected), nullptr);
  graphics.FitToImages();
  // Sized from the track, so the track keeps its 10 x 110 and the rows checked on a canvas of that
  // size are the track's own.
  graphics.SetSize(graphics.ComputeSize(graphics.GetTrack().GetSize()));
}

TEST(ImageParamMeterTest, ShowsTheRoundedFrameOnTheStripOfItsEnabledState) {
  CCountingParam param(2, 0, 1, 0.95);
  CPictures pictures;
  CGUIImageParamMeter meter(param);
  // Read before the strips are set, to compare with the count after ten frames have been given.
  const int positions = meter.GetViewer().GetPositionsCount();
  Dress(meter, pictures, 10);
  // 0.95 x 9 + 0.5 = 9.05; the frames leave the viewer's positions alone.
  EXPECT_EQ(meter.GetMeterGraphics().GetDrawer().GetFrame(), 9);
  EXPECT_EQ(meter.GetMeterGraphics().GetDrawer().GetImageIndex(), 1);
  EXPECT_EQ(meter.GetViewer().GetPositionsCount(), positions);
  // Only the strip depends on the enabled state; the frame follows the value and stays at 9.
  meter.SetEnabled(false);
  EXPECT_EQ(meter.GetInactiveState().GetValue(), InactiveWidget::kStateInactive);
  EXPECT_EQ(meter.GetMeterGraphics().GetDrawer().GetImageIndex(), 0);
  EXPECT_EQ(meter.GetMeterGraphics().GetDrawer().GetFrame(), 9);
  meter.SetEnabled(true);
  EXPECT_EQ(meter.GetMeterGraphics().GetDrawer().GetImageIndex(), 1);
}

TEST(ImageParamMeterTest, RedrawsOnlyWhenTheFrameChanges) {
  CCountingParam param(2, 0, 1, 0.5);
  CPictures pictures;
  CGUIImageParamMeter meter(param);
  Dress(meter, pictures, 10);
  // Attached after the pictures are set, so that redraws from the setup are not counted; declared
  // after the meter, so that it stops listening while the graphics still exists.
  CRedraws redraws(meter.GetMeterGraphics());
  param.SetValue(0.51);  // still frame 5
  EXPECT_TRUE(redraws.rectangles.empty());
  param.SetValue(0.62);  // frame 6
  EXPECT_EQ(redraws.rectangles.size(), 1u);
}

TEST(ImageParamMeterTest, FewerThanOneFrameCountsAsOne) {
  CCountingParam param(2, 0, 1, 0.8);
  CPictures pictures;
  CGUIImageParamMeter meter(param);
  // A count of 0 is taken as 1, so the frame is 0.8 x 0 + 0.5, cut to 0, and the whole 10 x 10
  // picture is that frame.
  Dress(meter, pictures, 0);
  EXPECT_EQ(meter.GetMeterGraphics().GetImagesCount(), 1);
  EXPECT_EQ(meter.GetMeterGraphics().GetDrawer().GetFrame(), 0);
  CPixelCanvas canvas(10, 10);
  meter.GetMeterGraphics().Draw(*canvas, nullptr);
  EXPECT_EQ(canvas.Pixel(5, 5), Rgb(kPlain));
}

TEST(ImageParamLinearMeterTest, AVerticalMeterFillsFromTheBottomAndTheTopBandOnlyAtOne) {
  CCountingParam param(2, 0, 1, 0.25);
  CPictures pictures;
  CGUIImageParamLinearMeter meter(param);
  // Without fixed positions the value 0.25 fills exactly a quarter of the usable 100 pixels.
  meter.GetViewer().SetPositionsCount(-1);
  Dress(meter, pictures);
  struct Row {
    int y;
    uint32_t colour;
  };
  // Each call draws on a new canvas, so no pixel of an earlier state can pass for the current one.
  // Rows count from the top.
  const auto check = [&](std::initializer_list<Row> rows) {
    CPixelCanvas canvas(10, 110);
    meter.GetMeterGraphics().Draw(*canvas, nullptr);
    for (const Row& row : rows) EXPECT_EQ(canvas.Pixel(5, row.y), Rgb(row.colour)) << "row " << row.y;
  };
  // The lowest 25 pixels of the usable length (80..104) and the bottom band.
  check({{2, kPlain}, {79, kPlain}, {80, kSelected}, {104, kSelected}, {108, kSelected}});
  // At 1 the fill covers rows 5 to 104 and the top margin, rows 0 to 4, turns as well; at 0.25 row
  // 2 was still plain.
  param.SetValue(1);
  check({{2, kSelected}, {50, kSelected}});
  // Both disabled pictures have the same colour, so every row shows it however far the meter is
  // filled.
  meter.SetEnabled(false);
  check({{2, kOther}, {108, kOther}});
}

// Both meters over a widget that logs its clicks.
class MeterInputTest : public AdapterTest::AdapterFixture {
 protected:
  // Members rather than locals, because the test body does not delete the widgets that use them.
  CCountingParam param{2, 0, 1, 0.5};
  CPictures pictures;
};

TEST_F(MeterInputTest, HoverAndFocusKeepTheLookAndClicksReachTheWidgetBelow) {
  auto* root = new AdapterTest::CInputWidget("root", C2DPoint(0, 0), C2DSize(200, 200));
  // Added before the meters and as large as the root, so it lies under both and gets the presses
  // they let through.
  root->AddChild(new AdapterTest::CInputWidget("below", C2DPoint(0, 0), C2DSize(200, 200)), true);
  auto* meter = new CGUIImageParamMeter(param);
  Dress(*meter, pictures, 10);
  meter->SetPosition(C2DPoint(10, 10));
  auto* linear = new CGUIImageParamLinearMeter(param);
  Dress(*linear, pictures);
  linear->SetPosition(C2DPoint(50, 10));
  root->AddChild(meter, true);
  root->AddChild(linear, true);
  Show(root);

  // One point inside each meter: the first covers 10 to 19 both ways, the second x 50 to 59 and y
  // 10 to 119. Moving there first makes the press follow a hover.
  for (const POINT at : {Screen(15, 15), Screen(55, 50)}) {
    Win32TestDriver::MovePointer(at);
    Pump();
    Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, at);
    Pump();
    Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, at);
    Pump();
  }
  std::vector<std::string> presses;
  // Keeps the entries that start with the 8 characters of "LeftDown"; moves and releases don't
  // matter here.
  for (const std::string& entry : AdapterTest::EntriesOf("below"))
    if (entry.compare(0, 8, "LeftDown") == 0) presses.push_back(entry);
  // The widget below starts at the root's origin, so it logs the same coordinates as the points
  // clicked, once each and in order.
  EXPECT_EQ(presses, (std::vector<std::string>{"LeftDown(15,15)", "LeftDown(55,50)"}));
  meter->SetFocus(true);
  EXPECT_EQ(meter->GetMeterGraphics().GetDrawer().GetImageIndex(), 1);
  // The pointer still rests on this meter, so hover and focus act together here, and track and
  // thumb must both stay at the enabled look.
  linear->SetFocus(true);
  EXPECT_EQ(linear->GetMeterGraphics().GetTrack().GetImageIndex(), 1);
  EXPECT_EQ(linear->GetMeterGraphics().GetThumb().GetIndex(), 1);
}

}  // namespace
