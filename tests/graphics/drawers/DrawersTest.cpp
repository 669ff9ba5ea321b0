/*
 * Exercises the drawable graphics objects: their size and hit-test rules, the colour fill, and the
 * text drawer's measuring, redraw requests and tie to an observable text value. CGraphicsWatch
 * collects an object's notifications, while drawing is checked by reading pixels back from memory.
 * The text drawer tests share a fixture whose value outlives the drawers made on it. The last test
 * measures text without any drawer and compares GDI object counts around the call.
 */
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/drawers/ColorDrawer.h"
#include "graphics/drawers/TextDrawer.h"
#include "tests/graphics/surfaces/support/SurfaceTestSupport.h"
#include "tests/graphics/text/support/FontTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::TValue;
using Pollux::Graphics::C2DEmptyGraphics;
using Pollux::Graphics::CColorDrawer;
using Pollux::Graphics::CDIBBitmap;
using Pollux::Graphics::CRGBColor;
using Pollux::Graphics::CTextDrawer;
using Pollux::Graphics::CTextFormat;
using Pollux::Graphics::I2DGraphics;
using Pollux::Graphics::IDrawSurface;

// Counts the notifications of a graphics object's size and redraw events.
class CGraphicsWatch {
 public:
  // Registers at once, so a test creates the watch after its set-up to leave earlier changes out
  // of the counts.
  explicit CGraphicsWatch(I2DGraphics& graphics)
      : m_graphics(graphics), m_sized(this, &CGraphicsWatch::OnSized), m_redraw(this, &CGraphicsWatch::OnRedraw) {
    m_graphics.GetSizeChangedEvent().AddListener(m_sized);
    m_graphics.GetRedrawEvent().AddListener(m_redraw);
  }
  // The events must let go of the commands before these members are destroyed. Declare a watch
  // after the object it observes, so that it goes first and m_graphics still refers to a live
  // object.
  ~CGraphicsWatch() {
    m_graphics.GetSizeChangedEvent().RemoveListener(m_sized);
    m_graphics.GetRedrawEvent().RemoveListener(m_redraw);
  }

  int sizeChanges = 0;
  std::vector<C2DRectangle> redraws;

 private:
  void OnSized() { ++sizeChanges; }
  void OnRedraw(const C2DRectangle& area) { redraws.push_back(area); }

  I2DGraphics& m_graphics;
  Pollux::Core::TCommand<CGraphicsWatch> m_sized;
  Pollux::Core::TArgCommand<CGraphicsWatch, const C2DRectangle&> m_redraw;
};

TEST(Graphics2D, SetSizeTakesNegativeComponentsAsZeroAndNotifiesChangesOnly) {
  C2DEmptyGraphics graphics;
  graphics.SetSize(C2DSize(0, 10));
  CGraphicsWatch watch(graphics);
  // -5 counts as 0, which gives the 0 x 10 already set, so nothing is raised. With (-5, 20) the
  // height does differ, and one notification follows.
  graphics.SetSize(C2DSize(-5, 10));
  EXPECT_EQ(watch.sizeChanges, 0);
  graphics.SetSize(C2DSize(-5, 20));
  EXPECT_EQ(graphics.GetSize(), C2DSize(0, 20));
  EXPECT_EQ(watch.sizeChanges, 1);
}

TEST(Graphics2D, HitTests) {
  // For a colour drawer the flag alone decides: with true even (-1, -1) and (1000, 5) hit,
  // although both lie outside its 10 x 10 size.
  CColorDrawer always(CRGBColor(), true);
  always.SetSize(C2DSize(10, 10));
  EXPECT_TRUE(always.HitTest(C2DPoint(-1, -1)));
  EXPECT_TRUE(always.HitTest(C2DPoint(1000, 5)));
  EXPECT_FALSE(CColorDrawer(CRGBColor(), false).HitTest(C2DPoint(0, 0)));

  C2DEmptyGraphics area(true, true);
  area.SetSize(C2DSize(10, 10));
  struct Case {
    C2DPoint point;
    bool hit;
  };
  // The right and bottom edges are exclusive: in a 10 x 10 area 9 still hits and 10 misses.
  for (const Case& c : {Case{{0, 0}, true}, Case{{9, 9}, true}, Case{{10, 0}, false}, Case{{-1, 5}, false},
                        Case{{5, 10}, false}}) {
    EXPECT_EQ(area.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
  }
  EXPECT_FALSE(C2DEmptyGraphics(true, false).HitTest(C2DPoint(1, 1)));
  EXPECT_TRUE(area.IsTransparent());
  EXPECT_FALSE(always.IsTransparent());
}

TEST(Graphics2D, AColourDrawerFillsTheRegionOrItsSizeAndRedrawsOnChange) {
  SurfaceTest::CSurfaceCanvas canvas(8, 6);
  CColorDrawer drawer(CRGBColor(255, 0, 0));
  drawer.SetSize(C2DSize(3, 2));
  // Without a region the drawer fills its own size from the origin: 3 x 2 gives 6 pixels, the last
  // at (2, 1).
  drawer.Draw(*canvas.surface, nullptr);
  EXPECT_EQ(canvas.pixels.Drawn().size(), 6u);
  EXPECT_EQ(canvas.pixels.At(2, 1) & 0xFFFFFF, 0xFF0000u);

  // Clears the first fill, so that Drawn lists only what the second one paints.
  canvas.pixels.Fill(0);
  Pollux::Graphics::CSimple2DRegion region(C2DRectangle(4, 4, 2, 1));
  // The region lies wholly outside the 3 x 2 size and is still filled, so a region replaces the
  // size and is not clipped to it.
  drawer.Draw(*canvas.surface, &region);
  EXPECT_EQ(canvas.pixels.Drawn(), (std::vector<std::string>{"4,4", "5,4"}));

  CGraphicsWatch watch(drawer);
  // Red is already the colour, so only the change to green asks for a redraw, covering the whole 3
  // x 2.
  drawer.SetColor(CRGBColor(255, 0, 0));
  drawer.SetColor(CRGBColor(0, 255, 0));
  EXPECT_EQ(watch.redraws, std::vector<C2DRectangle>{C2DRectangle(0, 0, 3, 2)});
}

class TextDrawer : public ::testing::Test {
 protected:
  // As a fixture member it is destroyed after the drawers local to a test, which listen to it
  // until they go.
  TValue<const char*> text{"Hello"};
};

TEST_F(TextDrawer, MeasuresItselfAndKeepsAFixedHeight) {
  CTextDrawer drawer(text);
  const C2DSize measured = drawer.GetSize();
  EXPECT_GT(measured.width, 0);
  EXPECT_GT(measured.height, 0);
  EXPECT_EQ(measured, drawer.MeasureText(0));

  // The two flags stand for width and height. With only the width automatic, a longer text widens
  // the drawer while the height stays at the 40 set next.
  drawer.SetAutoSize(true, false);
  drawer.SetSize(C2DSize(measured.width, 40));
  text.SetValue("Hello, wider world");
  EXPECT_GT(drawer.GetSize().width, measured.width);
  EXPECT_EQ(drawer.GetSize().height, 40);

  // Without automatic sizes the text no longer resizes it.
  drawer.SetAutoSize(false);
  const C2DSize fixed = drawer.GetSize();
  text.SetValue("W");
  EXPECT_EQ(drawer.GetSize(), fixed);
}

TEST_F(TextDrawer, RedrawRequests) {
  CTextDrawer drawer(text);
  CGraphicsWatch watch(drawer);
  drawer.SetTextColor(CRGBColor(1, 2, 3));
  drawer.SetTextColor(CRGBColor(1, 2, 3));
  EXPECT_EQ(watch.redraws.size(), 1u);
  const CTextFormat format(Pollux::Graphics::kTextWordWrap, Pollux::Graphics::kTextTop, Pollux::Graphics::kTextLeft);
  // Unlike the repeated colour, which adds nothing, these two calls together bring the requests
  // from 1 to 3.
  drawer.SetTextFormat(format);
  drawer.SetTextFormat(format);
  EXPECT_EQ(watch.redraws.size(), 3u);
  drawer.SetBackgroundColor(CRGBColor(0, 0, 0));  // unchanged
  drawer.SetTransparent(false);                   // unchanged
  EXPECT_EQ(watch.redraws.size(), 3u);
  // A text change asks for the old area, then remeasures (and a new size
  // notifies on its own).
  const C2DSize before = drawer.GetSize();
  text.SetValue("Changed text");
  EXPECT_EQ(watch.redraws.size(), 4u);
  // The area has the size from before the change, which is why it is read ahead of SetValue.
  EXPECT_EQ(watch.redraws.back(), C2DRectangle(C2DPoint(0, 0), before));
  EXPECT_EQ(watch.sizeChanges, 1);
}

TEST_F(TextDrawer, LeavesItsTextValueWhenDestroyed) {
  // The drawer's destructor has to take its listener off the value; otherwise the SetValue below
  // would call into a destroyed object.
  const int listeners = text.GetEventProvider().GetListenerCount();
  { CTextDrawer drawer(text); }
  EXPECT_EQ(text.GetEventProvider().GetListenerCount(), listeners);
  text.SetValue("after");  // reaches no drawer
}

TEST_F(TextDrawer, ATransparentDrawerDrawsOnlyTheText) {
  for (bool transparent : {false, true}) {
    CDIBBitmap bitmap(C2DSize(60, 20), 32);
    SurfaceTest::CPixels32 pixels(bitmap.GetBits(), 60, 20);
    // Blue marks what the drawer leaves untouched. Afterwards blue is the old content, green the
    // drawer's background and any other colour the glyphs; the top byte is masked out of the
    // comparison.
    pixels.Fill(0xFF0000FF);
    CTextDrawer drawer(text);
    drawer.SetTransparent(transparent);
    drawer.SetTextColor(CRGBColor(255, 255, 255));
    drawer.SetBackgroundColor(CRGBColor(0, 128, 0));
    // Automatic sizing goes off first, so that the text does not determine the size and the drawer
    // covers the whole 60 x 20 picture.
    drawer.SetAutoSize(false);
    drawer.SetSize(C2DSize(60, 20));
    // Declared after the bitmap whose pixels it draws on, so it is destroyed before it.
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    drawer.Draw(*surface, nullptr);
    int blue = 0, green = 0, other = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 60; ++x) {
        const uint32_t colour = pixels.At(x, y) & 0xFFFFFF;
        if (colour == 0x0000FF) {
          ++blue;
        } else if (colour == 0x008000) {
          ++green;
        } else {
          ++other;
        }
      }
    }
    EXPECT_GT(other, 0) << transparent;  // the glyphs
    if (transparent) {
      EXPECT_EQ(green, 0);
      // More than 600 of the 1200 pixels must keep the background, which leaves room for the
      // glyphs whatever their exact shape.
      EXPECT_GT(blue, 60 * 20 / 2);
    } else {
      // An opaque drawer covers its whole area, so not one pixel of the old blue may remain.
      EXPECT_EQ(blue, 0);
      EXPECT_GT(green, 60 * 20 / 2);
    }
  }
}

TEST(MeasureWrappedText, WithoutASurfaceItMakesAndDropsItsOwn) {
  const int before = Win32TestDriver::CountGdiObjects();
  const CTextFormat singleLine(Pollux::Graphics::kTextSingleLine, 0, 0);
  const C2DSize plain = Pollux::Graphics::MeasureWrappedText("two words", singleLine, 0);
  EXPECT_GT(plain.width, 0);
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(), before);

  // Wrapped at a narrow width the words go on two lines.
  const CTextFormat wrapped(Pollux::Graphics::kTextWordWrap, 0, 0);
  // Half the single-line width cannot hold both words, so the text breaks at the space and the
  // height is exactly doubled.
  const C2DSize narrow = Pollux::Graphics::MeasureWrappedText("two words", wrapped, plain.width / 2);
  EXPECT_EQ(narrow.height, 2 * plain.height);

  // A font given is used, and the surface given keeps its own font.
  Pollux::Graphics::CFont big(FontTest::Described("Segoe UI", -30));
  EXPECT_GT(Pollux::Graphics::MeasureWrappedText("two words", singleLine, 0, &big).height, plain.height);
  SurfaceTest::CSurfaceCanvas canvas(4, 4);
  const HGDIOBJ selected = GetCurrentObject(canvas.dc(), OBJ_FONT);
  Pollux::Graphics::MeasureWrappedText("two words", singleLine, 0, &big, canvas.surface.get());
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), selected);
}

}  // namespace
