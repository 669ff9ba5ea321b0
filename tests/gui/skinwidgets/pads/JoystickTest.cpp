// The joystick: where the thumb is drawn for x and y inside the margins,
// the drag ranges that make it follow the pointer, what it redraws, and that
// only the thumb's visible part takes the mouse.
#include "gui/skinwidgets/pads/ImageParamJoystick.h"
#include "tests/graphics/images/support/ImageTestSupport.h"
#include "tests/gui/skinwidgets/pads/support/PadTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Pollux::Core::C2DRectangle;
using Pollux::DataModel::GUIWidgets::CGUIImageParamJoystick;
using Pollux::DataModel::GUIWidgets::CImageJoystickGraphics;
using Pollux::Graphics::CSharedBitmap;
using Pollux::Graphics::CSharedImage;
using PadTest::C2DPoint;
using PadTest::C2DSize;
using PadTest::CRecordingParam;
namespace PushableWidget = Pollux::DataModel::GUIWidgets::PushableWidget;

// The rectangles of a graphics object's redraw requests while it lives.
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

class JoystickTest : public PadTest::PadFixture {
 protected:
  // A joystick on x, y and z (real 0..1), every look the same thumb.
  CGUIImageParamJoystick* MakeJoystick(const C2DSize& thumbSize, const CSharedBitmap* mask = nullptr) {
    x = &Param("x");
    y = &Param("y");
    z = &Param("z");
    thumb.reset(ImageTest::MakeImage(thumbSize.width, thumbSize.height));
    joystick = new CGUIImageParamJoystick(*x, *y, *z);
    for (int look = 0; look < PushableWidget::kStatesCount; ++look)
      joystick->GetJoystickGraphics().SetImage(look, thumb.get(), mask);
    return joystick;
  }
  // Shown 100 x 80 with margins 10 and 5.
  void ShowJoystick(const C2DSize& thumbSize, const CSharedBitmap* mask = nullptr) {
    MakeJoystick(thumbSize, mask);
    joystick->GetJoystickGraphics().SetHMargin(10);
    joystick->GetJoystickGraphics().SetVMargin(5);
    ShowPad(joystick, C2DSize(100, 80));
  }
  CImageJoystickGraphics& Graphics() { return joystick->GetJoystickGraphics(); }

  CRecordingParam* x = nullptr;
  CRecordingParam* y = nullptr;
  CRecordingParam* z = nullptr;
  std::unique_ptr<CSharedImage> thumb;
  CGUIImageParamJoystick* joystick = nullptr;
};

TEST_F(JoystickTest, TheThumbCentreTravelsBetweenTheMargins) {
  ShowJoystick(C2DSize(20, 20));
  struct Case {
    double x, y;
    C2DPoint topLeft;
  };
  const Case cases[] = {
      {0.5, 0.25, {40, 48}},
      {0.0, 1.0, {0, -5}},   // centre 5 px below the top
      {1.0, 0.0, {80, 65}},  // centre 5 px above the bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    x->SetValue(c.x);
    y->SetValue(c.y);
    EXPECT_EQ(Graphics().GetThumbPosition(), c.topLeft);
  }
  // The ranges are the thumb's travel.
  EXPECT_EQ(joystick->GetMouseControl().GetXPixelRange(), 80);
  EXPECT_EQ(joystick->GetMouseControl().GetYPixelRange(), 70);
  EXPECT_EQ(joystick->GetKeyboardControl().GetXPixelRange(), 80);
  EXPECT_EQ(joystick->GetKeyboardControl().GetYPixelRange(), 70);
  EXPECT_EQ(joystick->GetMouseControl().GetZPixelRange(), 40);
}

TEST_F(JoystickTest, TheThumbCentreIsHalfThePictureUnlessSet) {
  MakeJoystick(C2DSize(15, 9));
  EXPECT_EQ(Graphics().GetThumbCentre(), C2DPoint(7, 4));
  Graphics().SetThumbCentre(C2DPoint(3, -1));
  EXPECT_EQ(Graphics().GetThumbCentre(), C2DPoint(3, 4));
  // Until the size or a margin changes, the ranges keep the handlers' 40.
  EXPECT_EQ(joystick->GetMouseControl().GetXPixelRange(), 40);
  delete joystick;
}

TEST_F(JoystickTest, ADragOfTheThumbFollowsThePointer) {
  ShowJoystick(C2DSize(20, 20));
  // x 0, y 0: the thumb's centre at (10, 75).
  Drag(C2DPoint(10, 75), C2DPoint(90, 75));
  EXPECT_DOUBLE_EQ(x->GetValue(), 1.0);
  EXPECT_EQ(Graphics().GetThumbPosition(), C2DPoint(80, 65));
  Drag(C2DPoint(90, 75), C2DPoint(90, 40));
  EXPECT_DOUBLE_EQ(y->GetValue(), 0.5);
}

TEST_F(JoystickTest, OnlyTheThumbsVisiblePartTakesThePress) {
  // A 4 x 4 thumb whose right half is transparent, at x 0, y 0: (8, 73).
  std::unique_ptr<CSharedBitmap> mask(
      ImageTest::MakeMask({{255, 255, 0, 0}, {255, 255, 0, 0}, {255, 255, 0, 0}, {255, 255, 0, 0}}));
  ShowJoystick(C2DSize(4, 4), mask.get());
  struct Case {
    const char* what;
    C2DPoint at;
    bool drags;
  };
  const Case cases[] = {
      {"beside the thumb", {30, 40}, false},
      {"on its transparent part", {11, 74}, false},
      {"on its visible part", {9, 74}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x->SetValue(0.0);
    Win32TestDriver::AdvanceVirtualClock(600);
    Press(c.at.x, c.at.y);
    EXPECT_EQ(joystick->GetMouseControl().IsDragging(), c.drags);
    MoveTo(c.at.x + 40, c.at.y);
    Release(c.at.x + 40, c.at.y);
    EXPECT_DOUBLE_EQ(x->GetValue(), c.drags ? 0.5 : 0.0);
  }
}

TEST_F(JoystickTest, AMoveRedrawsTheOldAndTheNewThumbAndALookTheWholeWidget) {
  MakeJoystick(C2DSize(20, 20));
  Graphics().SetSize(C2DSize(100, 80));
  Graphics().SetHMargin(10);
  Graphics().SetVMargin(5);
  x->SetValue(0.5);
  y->SetValue(0.25);
  {
    CRedraws redraws(Graphics());

    x->SetValue(0.75);
    EXPECT_EQ(redraws.rectangles,
              (std::vector<C2DRectangle>{C2DRectangle(40, 48, 20, 20), C2DRectangle(60, 48, 20, 20)}));

    redraws.rectangles.clear();
    joystick->GetState().SetPushed(true);
    EXPECT_EQ(redraws.rectangles, (std::vector<C2DRectangle>{C2DRectangle(0, 0, 100, 80)}));

    // A margin set to its value changes nothing.
    redraws.rectangles.clear();
    LightWidgetTest::CCounter marginChanges;
    Graphics().GetMarginsChangedEvent().AddListener(marginChanges);
    Graphics().SetHMargin(10);
    EXPECT_EQ(marginChanges.count, 0);
    EXPECT_TRUE(redraws.rectangles.empty());
    EXPECT_EQ(joystick->GetMouseControl().GetXPixelRange(), 80);
    // Another value is announced, then the whole widget redrawn.
    Graphics().SetHMargin(20);
    EXPECT_EQ(marginChanges.count, 1);
    EXPECT_EQ(redraws.rectangles, (std::vector<C2DRectangle>{C2DRectangle(0, 0, 100, 80)}));
    EXPECT_EQ(joystick->GetMouseControl().GetXPixelRange(), 60);
    // The next move redraws the thumb from where the margin put it.
    redraws.rectangles.clear();
    x->SetValue(0.5);
    EXPECT_EQ(redraws.rectangles,
              (std::vector<C2DRectangle>{C2DRectangle(55, 48, 20, 20), C2DRectangle(40, 48, 20, 20)}));
    Graphics().GetMarginsChangedEvent().RemoveListener(marginChanges);
  }
  delete joystick;
}

TEST_F(JoystickTest, MarginsWiderThanHalfTheWidgetLeaveTheAxisUndraggable) {
  ShowJoystick(C2DSize(20, 20));
  Graphics().SetHMargin(60);
  EXPECT_EQ(joystick->GetMouseControl().GetXPixelRange(), -20);
  x->SetValue(0.5);
  // x 0.5 on a travel of -20: the centre at 50.
  Drag(C2DPoint(50, 75), C2DPoint(90, 55));
  EXPECT_DOUBLE_EQ(x->GetValue(), 0.5);
  EXPECT_DOUBLE_EQ(y->GetValue(), 20.0 / 70.0);
}

}  // namespace
