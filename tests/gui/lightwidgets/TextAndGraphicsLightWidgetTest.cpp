// The text light widget (its text over the window colour, or alone when
// transparent; redrawn when the text changes) and the graphics light widget
// (keeping or leaving its graphics).
#include "gui/lightwidgets/TextLightWidget.h"
#include "tests/gui/lightwidgets/support/LightWidgetTestSupport.h"

namespace {

using namespace LightWidgetTest;
using Pollux::GUI::LightWidgets::CGraphicsLightWidget;
using Pollux::GUI::LightWidgets::CTextLightWidget;

using TextLightWidgetTest = HostFixture;

// How many pixels of the picture's rectangle have the colour.
int CountPixels(const CPicture& picture, const C2DRectangle& area, uint32_t color) {
  // Pixel masks off the top byte, so the colour to match must have the form Rgb gives, with that
  // byte zero. The bounds are half-open: an area without width or height counts 0.
  int count = 0;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) count += picture.Pixel(x, y) == color;
  }
  return count;
}

// Both modes draw the same text on a red picture, and the red that is left tells whether the
// widget filled its background.
TEST_F(TextLightWidgetTest, TheTextIsDrawnOverTheWindowColourUnlessTransparent) {
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    CTextLightWidget text(transparent);
    text.GetText().SetValue("Gain");
    EXPECT_EQ(text.IsTransparent(), transparent);
    // The size is read after the text is set, because the picture is made exactly this big.
    const C2DSize size = text.GetSize();
    ASSERT_GT(size.width, 0);
    ASSERT_GT(size.height, 0);
    EXPECT_EQ(text.GetTextDrawer().GetTextColor(), CRGBColor(0, 0, 0));
    EXPECT_EQ(text.GetTextDrawer().GetBackgroundColor(), CRGBColor(255, 255, 255));

    // Red is neither the text colour nor the background colour, so a red pixel is one the widget
    // left alone.
    CPicture picture(C2DSize(size.width, size.height), CRGBColor(255, 0, 0));
    text.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
    const C2DRectangle whole(C2DPoint(0, 0), size);
    const int red = CountPixels(picture, whole, Rgb(255, 0, 0));
    const int white = CountPixels(picture, whole, Rgb(255, 255, 255));
    const int black = CountPixels(picture, whole, Rgb(0, 0, 0));
    EXPECT_GT(black, 0);
    if (transparent) {
      // Letters cover the smaller part of the area: at 40 x 16, more than 320 of the 640 pixels
      // must still be red.
      EXPECT_GT(red, size.width * size.height / 2);
      EXPECT_EQ(white, 0);
    } else {
      EXPECT_EQ(red, 0);
      EXPECT_GT(white, size.width * size.height / 2);
    }
  }
}

TEST_F(TextLightWidgetTest, ANewTextInvalidatesTheWidgetAndTheSameTextNothing) {
  CTextLightWidget text(false);
  text.SetHost(host.get(), &manager);
  CRectangleRecorder requests;
  text.GetRedrawRequestEvent().AddListener(requests);
  text.GetText().SetValue("Delay");
  // One change may raise several requests, so the later checks compare with this number and not
  // with 1.
  const size_t afterFirst = requests.rectangles.size();
  EXPECT_GT(afterFirst, 0u);
  text.GetText().SetValue("Delay");
  EXPECT_EQ(requests.rectangles.size(), afterFirst);
  text.GetText().SetValue(nullptr);  // the empty text
  EXPECT_STREQ(text.GetText().GetValue(), "");
  EXPECT_GT(requests.rectangles.size(), afterFirst);
  // The recorder is declared after the widget and destroyed before it, so it leaves the event
  // while both exist.
  text.GetRedrawRequestEvent().RemoveListener(requests);
}

TEST(GraphicsLightWidgetTest, OwnedGraphicsGoWithTheWidgetOthersStay) {
  for (bool owned : {true, false}) {
    SCOPED_TRACE(owned);
    bool destroyed = false;
    // The probe's destructor sets the flag, which can still be read once the graphics are gone.
    auto* graphics = new CProbeGraphics(C2DSize(10, 10), CRGBColor(), false, &destroyed);
    {
      CGraphicsLightWidget widget(graphics, owned);
      EXPECT_EQ(widget.GetOwnGraphics(), graphics);
      EXPECT_EQ(widget.GetGraphics(), graphics);
      EXPECT_EQ(widget.GetSize(), C2DSize(10, 10));
    }
    EXPECT_EQ(destroyed, owned);
    if (!owned) {
      // The widget no longer listens: a change of the graphics reaches nobody.
      graphics->SetSize(C2DSize(20, 20));
      // A widget still registered here would be called after its destruction.
      graphics->Invalidate();
      delete graphics;
    }
  }
}

}  // namespace
