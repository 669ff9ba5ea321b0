// The linear slider: clicks on the track move the value there, a click on
// the thumb grabs it, the drag range is the track's usable length (none when
// the margins fill the track), where the thumb and the track lie in the
// graphics, the reversed look, and what a position change redraws.
#include "gui/skinwidgets/sliders/LinearParamSlider.h"

#include "tests/datamodel/support/ControlFakes.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"
#include "tests/gui/skinwidgets/sliders/support/SliderTestSupport.h"

#include <limits>

namespace {

using namespace SliderTest;
using Pollux::DataModel::GUIWidgets::CSkinLinearParamSlider;
using Pollux::DataModel::GUIWidgets::CSkinParamLinearSliderGraphics;
using Pollux::Testing::CCountingParam;
using Win32TestDriver::MouseButton;

struct SSliderShape {
  bool horizontal;
  C2DSize track;
  int before;
  int after;
  C2DSize thumb;
  C2DPoint thumbCentre{-1, -1};
};

// Pictures of every look: the plain track red, the selected one green, the
// thumb blue.
void Dress(CSkinLinearParamSlider& slider, CPictures& pictures, const SSliderShape& shape) {
  CSkinParamLinearSliderGraphics& graphics = slider.GetSliderGraphics();
  slider.SetHorizontal(shape.horizontal);
  graphics.GetTrack().SetStartMargin(shape.before);
  graphics.GetTrack().SetEndMargin(shape.after);
  graphics.SetThumbCentre(shape.thumbCentre);
  for (int look = 0; look < 4; ++look) {
    graphics.GetTrack().GetFirstCatalog().SetImage(look, pictures.Make(shape.track.width, shape.track.height, kPlain),
                                                   nullptr);
    graphics.GetTrack().GetSecondCatalog().SetImage(
        look, pictures.Make(shape.track.width, shape.track.height, kSelected), nullptr);
    graphics.GetThumb().GetCatalog().SetImage(look, pictures.Make(shape.thumb.width, shape.thumb.height, kThumb),
                                              nullptr);
  }
  graphics.FitToImages();
  graphics.SetSize(graphics.ComputeSize(graphics.GetTrack().GetSize()));
}

// A slider at (10, 20) of a window at (100, 100), on a continuous real
// parameter 0..1 at 0 with default 0.25.
class LinearSliderTest : public AdapterTest::AdapterFixture {
 protected:
  void Build(const SSliderShape& shape) {
    root_ = new AdapterTest::CInputWidget("root", C2DPoint(0, 0), C2DSize(400, 300));
    slider_ = new CSkinLinearParamSlider(param_);
    slider_->GetControl().SetPositionsCount(-1);
    Dress(*slider_, pictures_, shape);
    slider_->SetPosition(C2DPoint(10, 20));
    root_->AddChild(slider_, true);
    Show(root_);
  }
  POINT At(int x, int y) const { return Screen(10 + x, 20 + y); }
  void Click(int x, int y) {
    Win32TestDriver::PressButton(MouseButton::Left, At(x, y));
    Pump();
    Win32TestDriver::ReleaseButton(MouseButton::Left, At(x, y));
    Pump();
  }
  CSkinParamLinearSliderGraphics& Graphics() { return slider_->GetSliderGraphics(); }

  CCountingParam param_{2, 0, 1, 0, 0.25};
  CPictures pictures_;
  AdapterTest::CInputWidget* root_ = nullptr;
  CSkinLinearParamSlider* slider_ = nullptr;
};

// Track 200 x 20 with margins 10 and 10, thumb 11 x 20 (centre 5, 9): the
// graphics is the track, the thumb covers x - 5 to x + 5 of its place.
const SSliderShape kHorizontal{true, C2DSize(200, 20), 10, 10, C2DSize(11, 20)};

TEST_F(LinearSliderTest, TrackClicksMoveTheValueThereInOneGestureEach) {
  Build(kHorizontal);
  EXPECT_EQ(slider_->GetPixelRange(), 180);
  EXPECT_EQ(Graphics().GetSize(), C2DSize(200, 20));
  EXPECT_EQ(Graphics().GetTrackOffset(), C2DPoint(0, 0));
  struct Case {
    int x;
    double value;
  };
  // Each click lands off the thumb where the one before left it.
  for (const Case& c : {Case{100, 0.5}, Case{190, 1.0}, Case{10, 0.0}, Case{199, 1.0}}) {
    SCOPED_TRACE(c.x);
    param_.captures = param_.releases = 0;
    Click(c.x, 10);
    EXPECT_NEAR(param_.GetValue(), c.value, 1e-9);
    EXPECT_EQ(param_.captures, 1);
    EXPECT_EQ(param_.releases, 1);
  }
}

TEST_F(LinearSliderTest, AClickOnTheThumbGrabsItAndTheDragMovesRelatively) {
  param_.SetValue(0.5);
  Build(kHorizontal);
  // Position 0.5: the thumb centre at 10 + trunc(179 x 0.5 + 0.5) = 100.
  EXPECT_EQ(Graphics().GetThumbPosition(), C2DPoint(95, 0));
  Win32TestDriver::PressButton(MouseButton::Left, At(103, 10));
  Pump();
  EXPECT_NEAR(param_.GetValue(), 0.5, 1e-9);
  Win32TestDriver::MovePointer(At(121, 10));
  Pump();
  EXPECT_NEAR(param_.GetValue(), 0.6, 1e-9);
  Win32TestDriver::ReleaseButton(MouseButton::Left, At(121, 10));
  Pump();
  EXPECT_EQ(param_.captures, 1);
  EXPECT_EQ(param_.releases, 1);

  // A track click goes on as a drag from the value it set.
  Win32TestDriver::PressButton(MouseButton::Left, At(46, 10));
  Pump();
  EXPECT_NEAR(param_.GetValue(), 0.2, 1e-9);
  Win32TestDriver::MovePointer(At(64, 10));
  Pump();
  EXPECT_NEAR(param_.GetValue(), 0.3, 1e-9);
}

TEST_F(LinearSliderTest, ATrackNoLongerThanItsMarginsTakesClicksAsZeroAndNoDrag) {
  param_.SetValue(0.5);
  // Usable length 15 - 20 = -5; the thumb (3 wide) sits at 7..9.
  Build(SSliderShape{true, C2DSize(15, 20), 10, 10, C2DSize(3, 20)});
  EXPECT_EQ(slider_->GetPixelRange(), 0);
  Win32TestDriver::PressButton(MouseButton::Left, At(1, 10));
  Pump();
  EXPECT_EQ(param_.GetValue(), 0.0);
  Win32TestDriver::MovePointer(At(14, 10));
  Pump();
  EXPECT_EQ(param_.GetValue(), 0.0);
  Win32TestDriver::ReleaseButton(MouseButton::Left, At(14, 10));
  Pump();
  // Nor do wheel or keys step by pixels.
  Win32TestDriver::TurnWheel(WHEEL_DELTA, At(1, 10));
  Pump();
  Win32TestDriver::TapKey(VK_UP);
  Pump();
  EXPECT_EQ(param_.GetValue(), 0.0);
}

TEST_F(LinearSliderTest, AVerticalThumbTravelsFromAboveMarginBeforeToMarginAfterBelowTheTop) {
  CPictures pictures;
  CSkinLinearParamSlider slider(param_);
  // Margin before (bottom) 4, after (top) 10; thumb 20 x 11, centre (9, 5).
  Dress(slider, pictures, SSliderShape{false, C2DSize(20, 200), 4, 10, C2DSize(20, 11)});
  CSkinParamLinearSliderGraphics& graphics = slider.GetSliderGraphics();
  // The thumb reaches 1 pixel below the track's bottom.
  EXPECT_EQ(graphics.GetSize(), C2DSize(20, 201));
  EXPECT_EQ(graphics.GetTrackOffset(), C2DPoint(0, 0));
  EXPECT_EQ(slider.GetPixelRange(), 186);
  param_.SetValue(1);
  EXPECT_EQ(graphics.GetThumbPosition().y + 5, 10);
  param_.SetValue(0);
  EXPECT_EQ(graphics.GetThumbPosition().y + 5, 200 - 4 - 1);
  EXPECT_EQ(graphics.GetThumbPosition().x, 0);
}

TEST(LinearSliderGraphicsTest, AThumbReachingPastMarginBeforeWidensTheGraphicsAndShiftsTheTrack) {
  CCountingParam param(2, 0, 1, 0);
  CPictures pictures;
  CSkinLinearParamSlider slider(param);
  // Centre 15 of a 31-wide thumb, margin before 10: 5 further out. Margin
  // after 15 keeps the other end inside.
  Dress(slider, pictures, SSliderShape{true, C2DSize(200, 20), 10, 15, C2DSize(31, 24), C2DPoint(15, -1)});
  CSkinParamLinearSliderGraphics& graphics = slider.GetSliderGraphics();
  EXPECT_EQ(graphics.ComputeSize(C2DSize(200, 20)), C2DSize(205, 24));
  EXPECT_EQ(graphics.GetTrackOffset(), C2DPoint(5, 2));
  // The size computed from the track gives the track back its size; a
  // width from the skin stretches it, and the drag range follows.
  EXPECT_EQ(graphics.GetTrack().GetSize(), C2DSize(200, 20));
  graphics.SetSize(C2DSize(300, 24));
  EXPECT_EQ(graphics.GetTrack().GetSize(), C2DSize(295, 20));
  EXPECT_EQ(slider.GetPixelRange(), 270);
  // The thumb reaches past the track: transparent.
  EXPECT_TRUE(graphics.IsTransparent());
}

TEST(LinearSliderGraphicsTest, ExtremeCentresAndMarginsSaturateTheGeometry) {
  // Skins may give any centre and margin: sums saturate at the int range
  // (and the sanitizer build sees no overflow), and drawing and hit tests
  // stay within the pictures.
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    bool horizontal;
    int before;
    int after;
    C2DPoint thumbCentre;
    C2DSize size;  // of the whole graphics from ComputeSize
  };
  const Case cases[] = {
      // margin_before="1" thumb_h_center="-2147483648": the thumb reaches
      // past the far end by more than any int.
      {true, 1, 0, C2DPoint(kMin, -1), C2DSize(kMax, 20)},
      {true, kMin, kMin, C2DPoint(kMax, kMax), C2DSize(kMax, kMax)},
      {true, kMax, kMax, C2DPoint(kMin, kMin), C2DSize(211, kMax)},
      {false, 1, kMin, C2DPoint(kMin, kMin), C2DSize(kMax, kMax)},
      {false, kMin, kMax, C2DPoint(kMax, kMax), C2DSize(kMax, kMax)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.horizontal ? "horizontal" : "vertical");
    CCountingParam param(2, 0, 1, 0, 0.5);
    CPictures pictures;
    CSkinLinearParamSlider slider(param);
    const C2DSize track = c.horizontal ? C2DSize(200, 20) : C2DSize(20, 200);
    Dress(slider, pictures, SSliderShape{c.horizontal, track, c.before, c.after, C2DSize(11, 11), c.thumbCentre});
    CSkinParamLinearSliderGraphics& graphics = slider.GetSliderGraphics();
    const C2DSize size = graphics.ComputeSize(track);
    EXPECT_EQ(c.horizontal ? size : C2DSize(size.height, size.width), c.size);
    graphics.SetSize(size);
    slider.UpdatePixelRange();
    EXPECT_GE(graphics.GetTrack().GetSize().width, 0);
    EXPECT_GE(graphics.GetTrack().GetSize().height, 0);
    CPixelCanvas canvas(40, 40);
    graphics.Draw(*canvas, nullptr);
    for (const C2DPoint& point : {C2DPoint(0, 0), C2DPoint(kMin, kMin), C2DPoint(kMax, kMax)}) {
      graphics.HitTest(point);
      graphics.HitTestThumb(point);
    }
    graphics.GetThumbRectangle();
    param.SetValue(1.0);
  }
}

TEST(LinearSliderGraphicsTest, AReversedDisplayShowsTheSelectedPictureFromTheThumbToTheFarEnd) {
  CCountingParam param(2, 0, 1, 0.25);
  CPictures pictures;
  CSkinLinearParamSlider slider(param);
  slider.GetControl().SetPositionsCount(-1);
  // Thumb 1 x 20 (centre 0): the graphics is the track.
  Dress(slider, pictures, SSliderShape{true, C2DSize(200, 20), 0, 0, C2DSize(1, 20)});
  CSkinParamLinearSliderGraphics& graphics = slider.GetSliderGraphics();
  struct Case {
    bool reversed;
    uint32_t left;
    uint32_t right;
    int thumbX;
  };
  for (const Case& c : {Case{false, kSelected, kPlain, 50}, Case{true, kPlain, kSelected, 149}}) {
    SCOPED_TRACE(c.reversed);
    slider.GetControl().SetReverse(c.reversed);
    CPixelCanvas canvas(200, 20);
    graphics.Draw(*canvas, nullptr);
    EXPECT_EQ(canvas.Pixel(20, 10), Rgb(c.left));
    EXPECT_EQ(canvas.Pixel(190, 10), Rgb(c.right));
    EXPECT_EQ(canvas.Pixel(c.thumbX, 10), Rgb(kThumb));
  }
}

TEST(LinearSliderGraphicsTest, APositionChangeRedrawsTheOldAndNewThumbAndTheTrackOnly) {
  CCountingParam param(2, 0, 1, 0);
  CPictures pictures;
  CSkinLinearParamSlider slider(param);
  slider.GetControl().SetPositionsCount(-1);
  Dress(slider, pictures, kHorizontal);
  CRedraws redraws(slider.GetSliderGraphics());
  param.SetValue(0.5);
  ASSERT_EQ(redraws.rectangles.size(), 3u);
  EXPECT_EQ(redraws.rectangles[0], C2DRectangle(5, 0, 11, 20));
  EXPECT_EQ(redraws.rectangles[1], C2DRectangle(95, 0, 11, 20));
  EXPECT_EQ(redraws.rectangles[2], C2DRectangle(0, 0, 200, 20));

  // A new look shows the pictures of that look and redraws thumb and track.
  redraws.rectangles.clear();
  slider.SetEnabled(false);
  EXPECT_EQ(slider.GetSliderGraphics().GetThumb().GetIndex(), 0);
  EXPECT_EQ(slider.GetSliderGraphics().GetTrack().GetImageIndex(), 0);
  EXPECT_EQ(redraws.rectangles.size(), 2u);
}

}  // namespace
