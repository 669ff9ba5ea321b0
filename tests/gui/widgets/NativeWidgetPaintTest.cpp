// Painting of the native widget: directly or through either offscreen, what
// shows through transparent widgets, and the invalidations that keep both
// right.
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/images/PictureBudget.h"
#include "graphics/text/Font.h"
#include "gui/services/WidgetWindow.h"
#include "tests/gui/widgets/support/NativeWidgetTestSupport.h"

#include "testdriver/Gdi.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Pollux::GUI;
using Pollux::Graphics::CRGBColor;
using WidgetTest::C2DPoint;
using WidgetTest::C2DRectangle;
using WidgetTest::C2DSize;
using WidgetTest::CRecordingGraphics;
using WidgetTest::CTestWidget;
using Rects = std::vector<C2DRectangle>;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class NativeWidgetPaintTest : public WidgetTest::NativeWidgetFixture {
 protected:
  // The top-level parent's pixel at a point of its client area (paints
  // what is pending first).
  uint32_t PixelAt(int x, int y) {
    Win32TestDriver::BitmapPixels pixels;
    EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(top_, pixels));
    return pixels.At(x, y);
  }
  // Paints black over the window's pixels without invalidating anything.
  static void Spoil(HWND window) {
    HDC dc = GetDC(window);
    RECT all{0, 0, 1000, 1000};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window, dc);
  }
};

TEST_F(NativeWidgetPaintTest, WithoutOffscreenTheGraphicsPaintTheUpdateRegion) {
  CRecordingGraphics graphics(CRGBColor(255, 0, 0));
  CTestWidget widget;
  widget.graphics = &graphics;
  widget.SetSize(C2DSize(50, 40));
  EXPECT_EQ(graphics.GetSize(), C2DSize(50, 40));
  Make(widget, top_, C2DRectangle(10, 10, 50, 40));
  EXPECT_EQ(PixelAt(20, 20), kRed);
  EXPECT_NE(PixelAt(5, 5), kRed);
  EXPECT_EQ(PixelAt(59, 49), kRed);
  EXPECT_NE(PixelAt(60, 50), kRed);
  ASSERT_FALSE(graphics.draws.empty());
  graphics.draws.clear();

  widget.InvalidateRect(C2DRectangle(5, 5, 10, 10));
  UpdateWindow(widget.GetHandle());
  EXPECT_EQ(graphics.draws, std::vector<Rects>{Rects{C2DRectangle(5, 5, 10, 10)}});
  // A new size reaches the graphics on WM_SIZE.
  widget.SetSize(C2DSize(30, 20));
  EXPECT_EQ(graphics.GetSize(), C2DSize(30, 20));
}

TEST_F(NativeWidgetPaintTest, AnOffscreenRedrawsOnlyWhatWasInvalidatedAndCopiesTheRest) {
  for (int type : {1, 2}) {
    CRecordingGraphics graphics(CRGBColor(255, 0, 0));
    CTestWidget widget;
    widget.graphics = &graphics;
    widget.SetOffscreenType(type);
    Make(widget, top_, C2DRectangle(10, 10, 50, 40));
    HWND window = widget.GetHandle();
    EXPECT_EQ(PixelAt(20, 20), kRed) << type;
    ASSERT_EQ(graphics.draws.size(), 1u) << type;
    EXPECT_EQ(graphics.draws[0], Rects{C2DRectangle(0, 0, 50, 40)}) << type;

    // Two disjoint invalidations, one paint: exactly those rectangles.
    widget.InvalidateRect(C2DRectangle(0, 0, 10, 10));
    widget.InvalidateRect(C2DRectangle(30, 20, 10, 10));
    UpdateWindow(window);
    ASSERT_EQ(graphics.draws.size(), 2u) << type;
    EXPECT_EQ(graphics.draws[1], (Rects{C2DRectangle(0, 0, 10, 10), C2DRectangle(30, 20, 10, 10)})) << type;

    // A paint the widget did not ask for only copies the offscreen.
    const int objects = Win32TestDriver::CountGdiObjects();
    Spoil(top_);
    ::InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(graphics.draws.size(), 2u) << type;
    EXPECT_EQ(PixelAt(20, 20), kRed) << type;
    EXPECT_EQ(PixelAt(59, 49), kRed) << type;
    EXPECT_EQ(Win32TestDriver::CountGdiObjects(), objects) << type;

    // Type 0 frees the offscreen and the pending update region.
    widget.InvalidateRect(C2DRectangle(0, 0, 5, 5));
    widget.SetOffscreenType(0);
    EXPECT_LT(Win32TestDriver::CountGdiObjects(), objects) << type;
  }
}

TEST_F(NativeWidgetPaintTest, WhatTheGraphicsInvalidateWhileDrawingStaysPending) {
  CRecordingGraphics graphics(CRGBColor(255, 0, 0));
  CTestWidget widget;
  widget.graphics = &graphics;
  widget.SetOffscreenType(2);
  Make(widget, top_, C2DRectangle(0, 0, 50, 40));
  EXPECT_EQ(PixelAt(5, 5), kRed);
  graphics.draws.clear();
  bool first = true;
  graphics.onDraw = [&] {
    if (first) widget.InvalidateRect(C2DRectangle(0, 0, 10, 10));
    first = false;
  };
  widget.InvalidateRect(C2DRectangle(0, 0, 20, 20));
  UpdateWindow(widget.GetHandle());
  UpdateWindow(widget.GetHandle());
  EXPECT_EQ(graphics.draws, (std::vector<Rects>{Rects{C2DRectangle(0, 0, 20, 20)}, Rects{C2DRectangle(0, 0, 10, 10)}}));
  // Turning the offscreen off while drawing into it frees it once the paint
  // is done.
  const int bitmaps = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap);
  graphics.onDraw = [&] { widget.SetOffscreenType(0); };
  widget.InvalidateRect(C2DRectangle(0, 0, 20, 20));
  UpdateWindow(widget.GetHandle());
  EXPECT_EQ(widget.GetOffscreenType(), 0);
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap), bitmaps - 1);
  graphics.onDraw = nullptr;
  EXPECT_EQ(PixelAt(5, 5), kRed);
}

TEST_F(NativeWidgetPaintTest, WhatChangesWhileHiddenIsDrawnBeforeTheWidgetShows) {
  CRecordingGraphics graphics(CRGBColor(255, 0, 0));
  CTestWidget widget;
  widget.graphics = &graphics;
  widget.SetOffscreenType(2);
  Make(widget, top_, C2DRectangle(0, 0, 50, 40));
  EXPECT_EQ(PixelAt(5, 5), kRed);
  ShowWindow(widget.GetHandle(), SW_HIDE);
  graphics.SetColor(CRGBColor(0, 255, 0));
  widget.InvalidateRect(C2DRectangle(0, 0, 10, 10));
  ShowWindow(widget.GetHandle(), SW_SHOW);
  EXPECT_EQ(PixelAt(5, 5), kGreen);
  EXPECT_EQ(PixelAt(20, 20), kRed);
  ShowWindow(widget.GetHandle(), SW_HIDE);
  graphics.SetColor(CRGBColor(0, 0, 255));
  widget.Invalidate();
  ShowWindow(widget.GetHandle(), SW_SHOW);
  EXPECT_EQ(PixelAt(20, 20), kBlue);
}

TEST_F(NativeWidgetPaintTest, ANewOffscreenOrANewSizeIsDrawnWhole) {
  CRecordingGraphics graphics(CRGBColor(255, 0, 0));
  CTestWidget widget;
  widget.graphics = &graphics;
  Make(widget, top_, C2DRectangle(0, 0, 50, 40));
  EXPECT_EQ(PixelAt(5, 5), kRed);
  // An offscreen turned on later starts out empty: all of it is pending,
  // and each paint draws the pending part it covers.
  widget.SetOffscreenType(2);
  graphics.draws.clear();
  widget.InvalidateRect(C2DRectangle(0, 0, 5, 5));
  UpdateWindow(widget.GetHandle());
  ASSERT_EQ(graphics.draws.size(), 1u);
  EXPECT_EQ(graphics.draws[0], Rects{C2DRectangle(0, 0, 5, 5)});
  Spoil(top_);
  ::InvalidateRect(widget.GetHandle(), nullptr, FALSE);
  EXPECT_EQ(PixelAt(45, 35), kRed);
  EXPECT_EQ(PixelAt(2, 2), kRed);
  ASSERT_EQ(graphics.draws.size(), 2u);
  EXPECT_EQ(graphics.draws[1], (Rects{C2DRectangle(5, 0, 45, 5), C2DRectangle(0, 5, 50, 35)}));

  widget.SetSize(C2DSize(80, 60));
  graphics.draws.clear();
  EXPECT_EQ(PixelAt(75, 55), kRed);
  ASSERT_EQ(graphics.draws.size(), 1u);
  EXPECT_EQ(graphics.draws[0], Rects{C2DRectangle(0, 0, 80, 60)});
}

TEST_F(NativeWidgetPaintTest, AWidgetLargerThanAnyWindowHasAnOffscreenOfWhatItsParentShows) {
  // Past 4096 x 4096 pixels, under a 300 x 200 client area: the offscreen
  // holds only the part the parent shows, that area's 240,000 bytes.
  const uint64_t shown = 300 * 200 * 4;
  PixelAt(0, 0);  // the top-level window's own picture is made first
  for (int type : {1, 2}) {
    for (int side : {5000, 100000000}) {
      SCOPED_TRACE(std::to_string(type) + " " + std::to_string(side));
      CRecordingGraphics graphics(CRGBColor(255, 0, 0));
      CTestWidget widget;
      widget.graphics = &graphics;
      widget.SetOffscreenType(type);
      Win32TestDriver::ResetPeakBitmapBytes();
      const uint64_t before = Win32TestDriver::BitmapBytes();
      Make(widget, top_, C2DRectangle(-1000, -500, side, side));
      // The graphics take the window's size, which WM_SIZE's 16-bit words
      // cannot carry.
      EXPECT_EQ(graphics.GetSize(), C2DSize(side, side));
      UpdateWindow(top_);
      UpdateWindow(widget.GetHandle());
      EXPECT_LE(Win32TestDriver::PeakBitmapBytes() - before, shown + 1024);
      EXPECT_EQ(PixelAt(0, 0), kRed);
      EXPECT_EQ(PixelAt(299, 199), kRed);

      // Still only what was invalidated is drawn again, and a paint nobody
      // asked for copies.
      graphics.draws.clear();
      widget.InvalidateRect(C2DRectangle(1100, 600, 10, 10));
      UpdateWindow(widget.GetHandle());
      EXPECT_EQ(graphics.draws, std::vector<Rects>{Rects{C2DRectangle(1100, 600, 10, 10)}});
      Spoil(top_);
      ::InvalidateRect(widget.GetHandle(), nullptr, TRUE);
      UpdateWindow(widget.GetHandle());
      EXPECT_EQ(graphics.draws.size(), 1u);
      EXPECT_EQ(PixelAt(150, 100), kRed);

      // Moved in its parent, it shows another part, which is drawn.
      graphics.SetColor(CRGBColor(0, 0, 255));
      Win32TestDriver::ResetPeakBitmapBytes();
      widget.SetPosition(C2DPoint(-2000, -500));
      UpdateWindow(top_);
      UpdateWindow(widget.GetHandle());
      EXPECT_LE(Win32TestDriver::PeakBitmapBytes() - before, shown + 1024);
      EXPECT_EQ(PixelAt(150, 100), kBlue);
    }
  }
}

TEST_F(NativeWidgetPaintTest, AnOffscreenTheBudgetRefusesKeepsThePartShownOrServesOnePaint) {
  // A 50 x 40 widget whose left 20 columns lie outside its parent. A budget
  // that holds the 30 x 40 part shown, not the client area, keeps an
  // offscreen of that part from paint to paint; one that holds neither
  // gives each paint an offscreen of what it updates, freed when it ends: a
  // DIB one is the budget's scratch picture, made at the first paint alone;
  // a compatible one is none, the paint drawing straight into the window.
  using Pollux::Graphics::PictureBytes;
  struct Case {
    uint64_t limit;
    uint64_t kept;
  };
  const uint64_t shown = PictureBytes(C2DSize(30, 40));
  for (int type : {1, 2}) {
    for (const Case& c : {Case{shown, shown}, Case{64, 0}}) {
      SCOPED_TRACE(std::to_string(type) + " " + std::to_string(c.limit));
      auto budget = std::make_shared<Pollux::Graphics::CPictureBudget>(c.limit);
      CRecordingGraphics graphics(CRGBColor(255, 0, 0));
      std::unique_ptr<CTestWidget> widget;
      {
        Pollux::Graphics::CPictureBudgetScope scope(budget);
        widget.reset(new CTestWidget);
      }
      widget->graphics = &graphics;
      widget->SetOffscreenType(type);
      const int bitmaps = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap);
      Make(*widget, top_, C2DRectangle(-20, 10, 50, 40));
      HWND window = widget->GetHandle();
      EXPECT_EQ(PixelAt(0, 10), kRed);
      EXPECT_EQ(PixelAt(29, 49), kRed);
      EXPECT_NE(PixelAt(30, 30), kRed);
      EXPECT_EQ(budget->GetKept(), c.kept);
      // What stays: the kept offscreen, or the scratch picture of a DIB one.
      const int live = c.kept || type == 2 ? 1 : 0;
      EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap), bitmaps + live);
      const uint64_t made = Win32TestDriver::BitmapsMade();

      // What was invalidated is drawn, and only that.
      graphics.draws.clear();
      widget->InvalidateRect(C2DRectangle(25, 5, 10, 10));
      UpdateWindow(window);
      EXPECT_EQ(graphics.draws, std::vector<Rects>{Rects{C2DRectangle(25, 5, 10, 10)}});
      // A paint the widget did not ask for: a kept offscreen is copied, else
      // the graphics draw what it updates.
      Spoil(top_);
      ::InvalidateRect(window, nullptr, TRUE);
      UpdateWindow(window);
      EXPECT_EQ(graphics.draws.size(), c.kept ? 1u : 2u);
      EXPECT_EQ(PixelAt(15, 30), kRed);
      EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap), bitmaps + live);
      EXPECT_EQ(Win32TestDriver::BitmapsMade(), made) << "no picture made after the first paint";
      widget.reset();
      EXPECT_EQ(budget->GetKept(), 0u);
    }
  }
}

// What a paint shows is the same whether the budget keeps the offscreen or
// refuses it, also where the graphics leave part of the widget undrawn.
TEST_F(NativeWidgetPaintTest, ARefusedOffscreenShowsWhatAKeptOneShows) {
  const C2DRectangle place(10, 10, 50, 40);
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    std::vector<uint32_t> shown[2];
    for (int refused = 0; refused < 2; ++refused) {
      auto budget = std::make_shared<Pollux::Graphics::CPictureBudget>(refused ? 64 : uint64_t{1} << 20);
      CRecordingGraphics graphics(CRGBColor(0, 0, 255));
      graphics.fillArea = C2DRectangle(10, 5, 20, 20);
      std::unique_ptr<CTestWidget> widget;
      {
        Pollux::Graphics::CPictureBudgetScope scope(budget);
        widget.reset(new CTestWidget);
      }
      widget->graphics = &graphics;
      widget->SetOffscreenType(type);
      Spoil(top_);
      Make(*widget, top_, place);
      Win32TestDriver::BitmapPixels pixels;
      ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(top_, pixels));
      for (int y = place.y; y < place.y + place.height; ++y)
        for (int x = place.x; x < place.x + place.width; ++x) shown[refused].push_back(pixels.At(x, y));
      EXPECT_EQ(budget->GetKept() != 0, refused == 0);
    }
    EXPECT_EQ(shown[0], shown[1]);
  }
}

// Text and translucent pictures show the same whether the budget holds the
// offscreen or refuses it, a refused compatible one drawing straight into
// the window over black: at the first paint, also where the graphics leave
// part undrawn, and at a paint of a part that cuts through the text and the
// pictures.
TEST_F(NativeWidgetPaintTest, TextAndTranslucentPicturesShowTheSameThroughARefusedOffscreen) {
  class CLayeredGraphics : public CRecordingGraphics {
   public:
    CLayeredGraphics() : CRecordingGraphics(CRGBColor(20, 90, 160)), font_(nullptr), picture_(C2DSize(24, 16), 32) {
      font_.SetFaceName("Segoe UI");
      font_.SetHeight(-14);
      fillArea = C2DRectangle(0, 0, 40, 40);
      // Premultiplied: alpha falls from left to right, a warm colour below it.
      auto* pixels = static_cast<uint32_t*>(picture_.GetBits());
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
          const uint32_t alpha = 250 - 10 * x;
          pixels[y * 24 + x] = (alpha << 24) | ((alpha * 9 / 10) << 16) | ((alpha * y / 16) << 8) | (alpha / 5);
        }
      }
    }
    void Draw(Pollux::Graphics::IDrawSurface& surface, const Pollux::Graphics::ISimple2DRegion* region) override {
      CRecordingGraphics::Draw(surface, region);
      surface.SetFont(font_);
      surface.SetColor(CRGBColor(255, 255, 255));
      surface.SetTextBackgroundTransparent(true);
      surface.DrawText("Label", C2DPoint(4, 10));
      surface.SetTextBackgroundTransparent(false);
      surface.SetFillColor(CRGBColor(200, 30, 30));
      surface.DrawText("Boxed", C2DPoint(44, 2));
      // Over the text and the part left undrawn, as its pixels are and at
      // a constant opacity.
      surface.DrawBitmap(picture_, C2DPoint(0, 0), C2DPoint(20, 8), C2DSize(24, 16), 255);
      surface.DrawBitmap(picture_, C2DPoint(0, 0), C2DPoint(30, 22), C2DSize(24, 16), 120);
    }

   private:
    Pollux::Graphics::CFont font_;
    Pollux::Graphics::CDIBBitmap picture_;
  };
  const C2DRectangle place(10, 10, 70, 40);
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    std::vector<uint32_t> shown[2];
    for (int refused = 0; refused < 2; ++refused) {
      auto budget = std::make_shared<Pollux::Graphics::CPictureBudget>(refused ? 64 : uint64_t{1} << 20);
      CLayeredGraphics graphics;
      std::unique_ptr<CTestWidget> widget;
      {
        Pollux::Graphics::CPictureBudgetScope scope(budget);
        widget.reset(new CTestWidget);
      }
      widget->graphics = &graphics;
      widget->SetOffscreenType(type);
      Make(*widget, top_, place);
      for (int paint = 0; paint < 2; ++paint) {
        if (paint == 1) {
          widget->InvalidateRect(C2DRectangle(7, 5, 26, 23));
          UpdateWindow(widget->GetHandle());
        }
        Win32TestDriver::BitmapPixels pixels;
        ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(top_, pixels));
        for (int y = place.y; y < place.y + place.height; ++y)
          for (int x = place.x; x < place.x + place.width; ++x) shown[refused].push_back(pixels.At(x, y));
      }
      EXPECT_EQ(budget->GetKept() != 0, refused == 0);
      EXPECT_EQ(graphics.draws.size(), 2u);
    }
    EXPECT_EQ(shown[0], shown[1]);
    // The text's white and a blend of the picture over the fill are there
    // (at (22, 12) of the widget).
    EXPECT_NE(std::count(shown[0].begin(), shown[0].end(), 0xFFFFFFFFu), 0);
    EXPECT_NE(shown[0][12 * place.width + 22], 0xFF145AA0u);
  }
}

// A DIB offscreen's surface keeps a scratch for text from paint to paint:
// it counts in the widget's budget with the offscreen. A budget that holds
// the offscreen alone keeps no pictures for text, which draws through the
// budget's pool and shows the same; later paints make no picture.
TEST_F(NativeWidgetPaintTest, TheTextScratchOfAKeptOffscreenCountsInTheWidgetsBudget) {
  using Pollux::Graphics::PictureBytes;
  class CLabelGraphics : public CRecordingGraphics {
   public:
    CLabelGraphics() : CRecordingGraphics(CRGBColor(0, 0, 255)), font_(nullptr) {
      font_.SetFaceName("Segoe UI");
      font_.SetHeight(-14);
    }
    void Draw(Pollux::Graphics::IDrawSurface& surface, const Pollux::Graphics::ISimple2DRegion* region) override {
      CRecordingGraphics::Draw(surface, region);
      surface.SetFont(font_);
      surface.SetColor(CRGBColor(255, 255, 255));
      surface.SetTextBackgroundTransparent(true);
      const C2DSize size = GetSize();
      surface.DrawTextInRectangle(
          "Label", C2DRectangle(0, 0, size.width, size.height),
          Pollux::Graphics::CTextFormat(Pollux::Graphics::kTextSingleLine, Pollux::Graphics::kTextVerticalCenter,
                                        Pollux::Graphics::kTextHorizontalCenter));
    }

   private:
    Pollux::Graphics::CFont font_;
  };
  const C2DRectangle place(10, 10, 80, 30);
  const uint64_t offscreen = PictureBytes(C2DSize(place.width, place.height));
  std::vector<uint32_t> shown[2];
  uint64_t scratch = 0;
  for (int limited = 0; limited < 2; ++limited) {
    SCOPED_TRACE(limited);
    auto budget = limited ? std::make_shared<Pollux::Graphics::CPictureBudget>(offscreen)
                          : std::make_shared<Pollux::Graphics::CPictureBudget>();
    CLabelGraphics graphics;
    std::unique_ptr<CTestWidget> widget;
    {
      Pollux::Graphics::CPictureBudgetScope scope(budget);
      widget.reset(new CTestWidget);
    }
    widget->graphics = &graphics;
    widget->SetOffscreenType(2);
    Make(*widget, top_, place);
    Win32TestDriver::BitmapPixels pixels;
    ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(top_, pixels));
    for (int y = place.y; y < place.y + place.height; ++y)
      for (int x = place.x; x < place.x + place.width; ++x) shown[limited].push_back(pixels.At(x, y));
    if (limited) {
      EXPECT_EQ(budget->GetKept(), offscreen);
      EXPECT_GT(budget->GetKeptRefusals(), 0);
      EXPECT_GT(budget->GetScratch(), 0u);
      const uint64_t made = Win32TestDriver::BitmapsMade();
      for (int paint = 0; paint < 3; ++paint) {
        widget->Invalidate();
        UpdateWindow(widget->GetHandle());
      }
      EXPECT_EQ(Win32TestDriver::BitmapsMade(), made) << "no picture made after the first paint";
    } else {
      scratch = budget->GetKept() - offscreen;
      EXPECT_GT(scratch, 0u);
    }
    widget.reset();
    EXPECT_EQ(budget->GetKept(), 0u);
  }
  EXPECT_EQ(shown[1], shown[0]);
  EXPECT_NE(std::count(shown[0].begin(), shown[0].end(), 0xFFFFFFFFu), 0) << "the label's white";
}

TEST_F(NativeWidgetPaintTest, ATransparentChildShowsItsParentAndTheSiblingsBelow) {
  for (int type : {0, 2}) {
    CRecordingGraphics blue(CRGBColor(0, 0, 255));
    CRecordingGraphics green(CRGBColor(0, 255, 0));
    CRecordingGraphics red(CRGBColor(255, 0, 0), true);
    red.fillArea = C2DRectangle(30, 30, 10, 10);
    CTestWidget parent, below, child;
    parent.graphics = &blue;
    below.graphics = &green;
    child.graphics = &red;
    child.SetOffscreenType(type);
    Make(parent, top_, C2DRectangle(0, 0, 200, 150));
    Make(below, parent.GetHandle(), C2DRectangle(10, 10, 40, 40));
    Make(child, parent.GetHandle(), C2DRectangle(20, 20, 60, 60));
    EXPECT_EQ(PixelAt(25, 25), kGreen) << type;
    EXPECT_EQ(PixelAt(70, 70), kBlue) << type;
    EXPECT_EQ(PixelAt(55, 55), kRed) << type;
    EXPECT_EQ(PixelAt(150, 100), kBlue) << type;

    // Painted again after its pixels were lost, it shows the same.
    Spoil(top_);
    child.Invalidate();
    EXPECT_EQ(PixelAt(25, 25), kGreen) << type;
    EXPECT_EQ(PixelAt(70, 70), kBlue) << type;
    EXPECT_EQ(PixelAt(55, 55), kRed) << type;
  }
}

// What shows through a transparent child is drawn from the siblings below
// it that meet the part painted; the rest of a long row is passed over by
// its rectangles, with no region made for any of them.
TEST_F(NativeWidgetPaintTest, ATransparentChildDrawsOnlyTheSiblingsBelowThatMeetThePartPainted) {
  constexpr int kRow = 200, kPitch = 4;
  CRecordingGraphics blue(CRGBColor(0, 0, 255));
  CRecordingGraphics green(CRGBColor(0, 255, 0));
  CRecordingGraphics red(CRGBColor(255, 0, 0), true);
  red.fillArea = C2DRectangle(4, 4, 2, 2);
  CTestWidget parent, child;
  std::vector<std::unique_ptr<CTestWidget>> row;
  parent.graphics = &blue;
  child.graphics = &red;
  Make(parent, top_, C2DRectangle(0, 0, kRow * kPitch, 40));
  for (int i = 0; i < kRow; ++i) {
    row.push_back(std::make_unique<CTestWidget>());
    row.back()->graphics = &green;
    Make(*row.back(), parent.GetHandle(), C2DRectangle(i * kPitch, 0, kPitch, 20));
  }
  // Over the siblings at x 8 to 19 and the parent below them.
  Make(child, parent.GetHandle(), C2DRectangle(10, 10, 10, 20));
  EXPECT_EQ(PixelAt(11, 11), kGreen);
  EXPECT_EQ(PixelAt(11, 25), kBlue);
  EXPECT_EQ(PixelAt(15, 15), kRed);

  Spoil(top_);
  green.draws.clear();
  const uint64_t regions = Win32TestDriver::CountGdiObjectsMade(Win32TestDriver::GdiObjectKind::Region);
  child.Invalidate();
  EXPECT_EQ(PixelAt(11, 11), kGreen);
  EXPECT_EQ(PixelAt(19, 19), kGreen);
  EXPECT_EQ(PixelAt(11, 25), kBlue);
  EXPECT_EQ(PixelAt(15, 15), kRed);
  EXPECT_EQ(green.draws.size(), 3u);  // the siblings at x 8, 12 and 16
  EXPECT_LE(Win32TestDriver::CountGdiObjectsMade(Win32TestDriver::GdiObjectKind::Region) - regions, 20u);
}

TEST_F(NativeWidgetPaintTest, MovingAChildRedrawsItsOldAndNewPlaceInTheParent) {
  CRecordingGraphics blue(CRGBColor(0, 0, 255));
  CRecordingGraphics red(CRGBColor(255, 0, 0));
  CTestWidget parent, child;
  parent.graphics = &blue;
  child.graphics = &red;
  parent.SetOffscreenType(2);
  Make(parent, top_, C2DRectangle(0, 0, 200, 150));
  Make(child, parent.GetHandle(), C2DRectangle(10, 10, 20, 20));
  EXPECT_EQ(PixelAt(15, 15), kRed);
  parent.invalidated.clear();
  child.SetPosition(C2DPoint(50, 50));
  EXPECT_NE(std::find(parent.invalidated.begin(), parent.invalidated.end(), C2DRectangle(10, 10, 20, 20)),
            parent.invalidated.end());
  EXPECT_NE(std::find(parent.invalidated.begin(), parent.invalidated.end(), C2DRectangle(50, 50, 20, 20)),
            parent.invalidated.end());
  EXPECT_EQ(PixelAt(15, 15), kBlue);
  EXPECT_EQ(PixelAt(55, 55), kRed);
}

TEST_F(NativeWidgetPaintTest, InvalidatingReachesOnlyTransparentVisibleOverlappingSiblingsAbove) {
  CTestWidget parent;
  Make(parent, top_, C2DRectangle(0, 0, 200, 150));
  // Created in z-order from the bottom: every new widget goes on top.
  CTestWidget below, target, above, opaque, hidden, apart;
  Make(below, parent.GetHandle(), C2DRectangle(0, 0, 100, 100));
  Make(target, parent.GetHandle(), C2DRectangle(10, 10, 50, 50));
  Make(above, parent.GetHandle(), C2DRectangle(30, 30, 50, 50));
  Make(opaque, parent.GetHandle(), C2DRectangle(30, 30, 50, 50));
  Make(hidden, parent.GetHandle(), C2DRectangle(30, 30, 50, 50));
  Make(apart, parent.GetHandle(), C2DRectangle(100, 100, 20, 20));
  for (CTestWidget* transparent : {&below, &above, &hidden, &apart}) transparent->SetOpacity(0.5f);
  ShowWindow(hidden.GetHandle(), SW_HIDE);
  for (CTestWidget* widget : {&below, &above, &opaque, &hidden, &apart}) widget->invalidated.clear();

  InvalidateTransparentSiblingsAbove(target, C2DRectangle(0, 0, 50, 50));
  EXPECT_EQ(above.invalidated, Rects{C2DRectangle(0, 0, 30, 30)});
  for (CTestWidget* widget : {&below, &opaque, &hidden, &apart}) EXPECT_TRUE(widget->invalidated.empty());
}

TEST_F(NativeWidgetPaintTest, PrintingAndErasingDrawTheGraphicsIntoTheGivenContext) {
  CRecordingGraphics red(CRGBColor(255, 0, 0));
  CTestWidget widget;
  widget.graphics = &red;
  Make(widget, top_, C2DRectangle(0, 0, 20, 20));
  red.draws.clear();
  Pollux::Graphics::CDIBBitmap bitmap(C2DSize(20, 20), 32);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap.GetHandle());
  HWND window = widget.GetHandle();

  // Erasing draws only when asked to.
  EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  EXPECT_TRUE(red.draws.empty());
  widget.SetPaintOnEraseBackground(true);
  EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  EXPECT_EQ(red.draws.size(), 1u);
  // A context without clip region gives nothing to draw; with one, its part.
  SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  EXPECT_EQ(red.draws.size(), 1u);
  IntersectClipRect(dc, 2, 3, 12, 13);
  SetViewportOrgEx(dc, 1, 1, nullptr);
  SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  ASSERT_EQ(red.draws.size(), 2u);
  EXPECT_EQ(red.draws[1], Rects{C2DRectangle(1, 2, 10, 10)});
  SelectObject(dc, previous);
  DeleteDC(dc);
  Win32TestDriver::BitmapPixels pixels;
  ASSERT_TRUE(Win32TestDriver::ReadBitmapPixels(bitmap.GetHandle(), pixels));
  EXPECT_EQ(pixels.At(5, 5) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(pixels.At(15, 15) & 0xFFFFFFu, 0xFF0000u);  // erased earlier
}

}  // namespace
