#include "graphics/text/Font.h"
#include "support/SurfaceTestSupport.h"
#include "tests/graphics/text/support/FontTestSupport.h"

#include <cstring>

using namespace Pollux::Graphics;
using Pollux::Core::C2DFloatPoint;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using SurfaceTest::CSurfaceCanvas;
using SurfaceTest::CTestBitmap;
using SurfaceTest::CTestImage;
using Strings = std::vector<std::string>;
using FontTest::Described;
using Win32TestDriver::CountGdiObjects;

namespace {

// A surface reporting a bitmap as its target, as the bitmap surfaces do.
class CTargetSurface : public CDrawSurface {
 public:
  using CDrawSurface::CDrawSurface;
  // The const form asks this one.
  using CDrawSurface::GetBitmap;
  IBitmap* GetBitmap() override { return target.get(); }
  std::unique_ptr<CTestBitmap> target;
};

}  // namespace

TEST(DrawSurface, FillsNeedAFillColourThatSaveAndRestoreDoNotTouch) {
  CSurfaceCanvas canvas(8, 4);
  CDrawSurface& surface = *canvas.surface;
  surface.FillRectangle(C2DRectangle(0, 0, 8, 4));
  EXPECT_TRUE(canvas.pixels.Drawn().empty());
  surface.SetFillColor(CRGBColor(0, 0, 255));
  surface.SaveState();
  surface.SetFillColor(CRGBColor(255, 0, 0));
  surface.RestoreState();
  // The fill brush is the surface's own: the red fill stays, while the text
  // background colour went back to blue.
  surface.FillRectangle(C2DRectangle(1, 1, 2, 2));
  EXPECT_EQ(canvas.pixels.Drawn(), Strings({"1,1", "2,1", "1,2", "2,2"}));
  EXPECT_EQ(canvas.pixels.At(1, 1), 0x00FF0000u);
  EXPECT_EQ(GetBkColor(canvas.dc()), RGB(0, 0, 255));
}

TEST(DrawSurface, TheColourInForceBeforeASaveComesBackWithTheRestore) {
  CSurfaceCanvas canvas(12, 4);
  CDrawSurface& surface = *canvas.surface;
  surface.SetColor(CRGBColor(0, 0, 255));
  surface.SaveState();
  surface.SetColor(CRGBColor(255, 0, 0));
  surface.RestoreState();
  EXPECT_EQ(surface.GetColor(), CRGBColor(0, 0, 255));
  EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 255));
  surface.SetColor(CRGBColor(0, 0, 255));
  surface.DrawLine(C2DFloatPoint(0.0f, 1.0f), C2DFloatPoint(10.0f, 1.0f));
  EXPECT_EQ(GetPixel(canvas.dc(), 5, 1), RGB(0, 0, 255));
  // Without a pen object the colour is black.
  CSurfaceCanvas fresh(2, 2);
  EXPECT_EQ(fresh.surface->GetColor(), CRGBColor(0, 0, 0));
}

TEST(DrawSurface, ADrawingPassLeaksNoGdiObject) {
  HBITMAP bitmap = SurfaceTest::MakeDib(32, 32, 32);
  const int before = CountGdiObjects();
  for (int pass = 0; pass < 100; ++pass) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    CDrawSurface surface(dc);
    surface.SetColor(CRGBColor(255, 0, uint8_t(pass)));
    surface.SetLineStyle(kLineDot);
    surface.DrawLine(C2DPoint(0, 0), C2DPoint(20, 20));
    surface.DrawRectangle(C2DRectangle(2, 2, 10, 10));
    surface.SaveState();
    surface.SetColor(CRGBColor(0, 255, 0));
    surface.SetFillColor(CRGBColor(0, 0, 255));
    surface.FillRectangle(C2DRectangle(4, 4, 4, 4));
    surface.DrawLine(C2DFloatPoint(0.5f, 3.5f), C2DFloatPoint(30.0f, 9.0f));
    surface.RestoreState();
    surface.DrawRectangle(C2DRectangle(1, 1, 5, 5));
  }
  EXPECT_EQ(CountGdiObjects(), before);
  DeleteObject(bitmap);
}

TEST(DrawSurface, TheSurfaceOwnsItsContextUnlessItIsDetached) {
  const int contexts = CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext);
  {
    CDrawSurface surface(CreateCompatibleDC(nullptr));
    surface.SetColor(CRGBColor(1, 2, 3));
    HDC dc = surface.DetachHandle();
    EXPECT_EQ(surface.GetHandle(), nullptr);
    // The lender gets its context back with its own pen.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    surface.Attach(dc);
    EXPECT_EQ(surface.GetBitmap(), nullptr);
  }
  EXPECT_EQ(CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext), contexts);
  // A surface without a context draws nothing and fails quietly.
  CDrawSurface none;
  none.SetColor(CRGBColor(1, 2, 3));
  none.DrawLine(C2DFloatPoint(0.0f, 0.0f), C2DFloatPoint(5.0f, 5.0f));
  none.FillRectangle(C2DRectangle(0, 0, 5, 5));
  EXPECT_EQ(none.GetTextSize("abc"), C2DSize(0, 0));
}

TEST(DrawSurface, AWindowSurfaceGivesItsContextBackWithReleaseDC) {
  // A window of a CS_OWNDC class keeps its one context for its life:
  // released, the context stays; deleted, it would be gone.
  WNDCLASSA windowClass{};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "SurfaceTestWindow";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "SurfaceTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 10, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  HDC dc = GetDC(window);
  {
    CDrawSurface surface(dc);
    EXPECT_EQ(surface.GetBitmap(), nullptr);
    EXPECT_EQ(surface.GetClipRectangle(), C2DRectangle(0, 0, 20, 10));
    surface.SetColor(CRGBColor(255, 0, 0));
    surface.DrawLine(C2DPoint(0, 0), C2DPoint(5, 0));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0));
  }
  EXPECT_EQ(WindowFromDC(dc), window);
  EXPECT_EQ(GetDC(window), dc);
  ReleaseDC(window, dc);
  DestroyWindow(window);
  UnregisterClassA("SurfaceTestWindow", windowClass.hInstance);
}

TEST(DrawSurface, OriginAndClipAreLogicalAndSaved) {
  CSurfaceCanvas canvas(20, 20);
  CDrawSurface& surface = *canvas.surface;
  surface.SaveState();
  surface.OffsetOrigin(C2DVector(5, 3));
  surface.IntersectClipRectangle(C2DRectangle(0, 0, 4, 4));
  EXPECT_EQ(surface.GetOrigin(), C2DVector(5, 3));
  EXPECT_EQ(surface.GetClipRectangle(), C2DRectangle(0, 0, 4, 4));
  surface.SetFillColor(CRGBColor(255, 255, 255));
  surface.FillRectangle(C2DRectangle(-10, -10, 100, 100));
  EXPECT_EQ(canvas.pixels.Drawn().size(), 16u);
  EXPECT_EQ(canvas.pixels.At(5, 3), 0x00FFFFFFu);
  surface.RestoreState();
  EXPECT_EQ(surface.GetOrigin(), C2DVector(0, 0));
  EXPECT_EQ(surface.GetClipRectangle(), C2DRectangle(0, 0, 20, 20));
}

TEST(DrawSurface, ImagesAreCopiedBlendedAndScaled) {
  void* bits = nullptr;
  HBITMAP picture = SurfaceTest::MakeDib(2, 2, 32, &bits);
  const SurfaceTest::CPixels32 source(bits, 2, 2);
  source.At(0, 0) = 0x80402010u;  // premultiplied, half transparent
  source.At(1, 0) = 0xFF804020u;
  source.At(0, 1) = 0xFF000000u;
  source.At(1, 1) = 0xFFFFFFFFu;
  const CTestImage image(picture);

  CSurfaceCanvas canvas(8, 4);
  CDrawSurface& surface = *canvas.surface;
  canvas.pixels.Fill(0xFF000000u);
  surface.DrawImage(image, C2DPoint(0, 0));  // a copy, alpha as stored
  EXPECT_EQ(canvas.pixels.At(0, 0), 0x80402010u);
  // Opacity 0x1FF blends with constant alpha 255: the premultiplied pixel
  // over opaque black.
  surface.DrawImage(image, C2DPoint(0, 0), C2DPoint(2, 0), C2DSize(1, 1), 0x1FF);
  EXPECT_EQ(canvas.pixels.At(2, 0), 0xFF402010u);
  surface.DrawImage(image, C2DPoint(0, 0), C2DPoint(3, 0), C2DSize(1, 1), 0x100);  // opacity 0
  EXPECT_EQ(canvas.pixels.At(3, 0), 0xFF000000u);
  // Scaled on a plain surface: StretchBlt in HALFTONE, the mean of 2 x 2.
  surface.DrawImageScaled(image, C2DRectangle(4, 0, 1, 1));
  const uint32_t mean = canvas.pixels.At(4, 0);
  EXPECT_NEAR(int((mean >> 16) & 0xFF), (0x40 + 0x80 + 0x00 + 0xFF) / 4, 1);
  EXPECT_EQ(SetStretchBltMode(canvas.dc(), BLACKONWHITE), BLACKONWHITE);  // put back
  // Bitmaps draw the same way; another surface's pixels are copied.
  const CTestBitmap bitmap(picture);
  surface.DrawBitmap(bitmap, C2DPoint(1, 1), C2DPoint(5, 0), C2DSize(1, 1));
  EXPECT_EQ(canvas.pixels.At(5, 0), 0xFFFFFFFFu);
  CSurfaceCanvas other(2, 2);
  other.surface->CopySurface(surface, C2DPoint(4, 0), C2DPoint(1, 1), C2DSize(1, 1));
  EXPECT_EQ(other.pixels.At(1, 1), mean);
  DeleteObject(picture);
}

TEST(DrawSurface, APictureIsSelectedOnlyWhileItIsBlitted) {
  void* bits = nullptr;
  HBITMAP picture = SurfaceTest::MakeDib(2, 2, 32, &bits);
  SurfaceTest::CPixels32(bits, 2, 2).Fill(0xFF102030u);
  const CTestImage image(picture);
  const CTestBitmap bitmap(picture);
  const int objects = CountGdiObjects();
  {
    CSurfaceCanvas canvas(8, 2);
    CDrawSurface& surface = *canvas.surface;
    for (int pass = 0; pass < 3; ++pass) {
      surface.DrawImage(image, C2DPoint(0, 0));
      surface.DrawImage(image, C2DPoint(1, 0), 200);
      surface.DrawImageScaled(image, C2DRectangle(2, 0, 1, 1));
      surface.DrawBitmap(bitmap, C2DPoint(0, 0), C2DPoint(3, 0), C2DSize(1, 1), 255);
      // Between draws the picture is free: another context may take it.
      HDC elsewhere = CreateCompatibleDC(nullptr);
      HGDIOBJ previous = SelectObject(elsewhere, picture);
      ASSERT_NE(previous, nullptr);
      // While it is held there, drawing it fails quietly and a next picture
      // still draws.
      canvas.pixels.Fill(0);
      surface.DrawImage(image, C2DPoint(4, 0), 255);
      EXPECT_EQ(canvas.pixels.At(4, 0), 0u);
      SelectObject(elsewhere, previous);
      DeleteDC(elsewhere);
      surface.DrawImage(image, C2DPoint(4, 0), 255);
      EXPECT_EQ(canvas.pixels.At(4, 0), 0xFF102030u);
    }
    // Handing the context back lets go of everything the surface made.
    const int contexts = CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext);
    HDC dc = surface.DetachHandle();
    EXPECT_EQ(CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext), contexts - 1);  // the blitting one
    surface.Attach(dc);
    surface.DrawImage(image, C2DPoint(5, 0), 255);
    EXPECT_EQ(canvas.pixels.At(5, 0), 0xFF102030u);
  }
  EXPECT_EQ(CountGdiObjects(), objects);
  // Its owner may delete it while a surface that drew it lives on.
  CSurfaceCanvas canvas(2, 2);
  canvas.surface->DrawImage(image, C2DPoint(0, 0), 128);
  EXPECT_TRUE(DeleteObject(picture));
}

TEST(DrawSurface, ScalingIntoAThirtyTwoBitTargetReplacesTheDestinationPixels) {
  void* bits = nullptr;
  HBITMAP picture = SurfaceTest::MakeDib(2, 2, 32, &bits);
  SurfaceTest::CPixels32(bits, 2, 2).Fill(0x40201008u);  // a quarter opaque
  const CTestImage image(picture);

  SurfaceTest::TSurfaceCanvas<CTargetSurface> canvas(4, 4);
  canvas.surface->target.reset(new CTestBitmap(canvas.bitmap));
  canvas.pixels.Fill(0xFFFFFFFFu);
  // The whole target: every pixel, alpha included, is the scaled picture
  // (without COM on the thread the imaging component cannot be made; the
  // blend over transparent black gives the same).
  canvas.surface->DrawImageScaled(image, C2DRectangle(0, 0, 4, 4));
  EXPECT_EQ(canvas.pixels.Drawn(0x40201008u), Strings());
  // A smaller destination: only that rectangle.
  canvas.pixels.Fill(0xFFFFFFFFu);
  canvas.surface->DrawImageScaled(image, C2DRectangle(1, 1, 2, 1));
  EXPECT_EQ(canvas.pixels.Drawn(0xFFFFFFFFu), Strings({"1,1", "2,1"}));
  EXPECT_EQ(canvas.pixels.At(2, 1), 0x40201008u);
  DeleteObject(picture);
}

TEST(DrawSurface, TextIsDataAndMeasuresAsDrawn) {
  CSurfaceCanvas canvas(200, 40);
  CDrawSurface& surface = *canvas.surface;
  CFont font(Described("DejaVu Sans", -14));
  surface.SetFont(font);
  surface.SetColor(CRGBColor(255, 255, 255));
  surface.SetTextBackgroundTransparent(true);
  // DrawTextInRectangle shows the ampersand and underlines nothing: the
  // same pixels as the plain text output.
  surface.DrawTextInRectangle("Drum & Bass", C2DRectangle(2, 2, 190, 30), CTextFormat());
  const Strings drawn = canvas.pixels.Drawn();
  ASSERT_FALSE(drawn.empty());
  canvas.pixels.Fill(0);
  TextOutA(canvas.dc(), 2, 2, "Drum & Bass", 11);
  EXPECT_EQ(canvas.pixels.Drawn(), drawn);
  // A null text draws and measures nothing.
  canvas.pixels.Fill(0);
  surface.DrawText(nullptr, C2DPoint(0, 0));
  surface.DrawTextInRectangle(nullptr, C2DRectangle(0, 0, 10, 10), CTextFormat());
  EXPECT_TRUE(canvas.pixels.Drawn().empty());
  EXPECT_EQ(surface.GetTextSize(nullptr), C2DSize(0, 0));

  SIZE extent{};
  GetTextExtentPoint32A(canvas.dc(), "Drum & Bass", 11, &extent);
  EXPECT_EQ(surface.GetTextSize("Drum & Bass"), C2DSize(extent.cx, extent.cy));
  // Single-line text ignores the width; wrapped text breaks at it.
  const CTextFormat singleLine(kTextSingleLine | kTextWordWrap, kTextTop, kTextLeft);
  EXPECT_EQ(surface.GetWrappedTextSize("Drum & Bass", singleLine, 10), C2DSize(extent.cx, extent.cy));
  const CTextFormat wrapped(kTextWordWrap, kTextTop, kTextLeft);
  const C2DSize size = surface.GetWrappedTextSize("Drum & Bass", wrapped, 10);
  EXPECT_EQ(size.height, 3 * extent.cy);
  EXPECT_LT(size.width, extent.cx);
}

TEST(DrawSurface, RotatedFontsMeasureAndPlaceTheirTurnedText) {
  CSurfaceCanvas canvas(100, 100);
  CDrawSurface& surface = *canvas.surface;
  surface.SetColor(CRGBColor(255, 255, 255));
  surface.SetTextBackgroundTransparent(true);
  CFont flat(Described("DejaVu Sans", -12));
  surface.SetFont(flat);
  const C2DSize unrotated = surface.GetTextSize("Gain");
  CFont turned(Described("DejaVu Sans", -12, 90.0f));
  surface.SetFont(turned);
  EXPECT_EQ(surface.GetCurrentFontDescription().GetAngle(), 90.0f);
  EXPECT_EQ(surface.GetTextSize("Gain"), C2DSize(unrotated.height, unrotated.width));
  EXPECT_EQ(surface.GetWrappedTextSize("Gain", CTextFormat(kTextWordWrap, 0, 0), 5),
            C2DSize(unrotated.height, unrotated.width));
  // Turned a quarter counter-clockwise, the text goes up from its corner:
  // the corner moves down by the text's width so that it stays inside the
  // rectangle.
  surface.DrawTextInRectangle("Gain", C2DRectangle(10, 10, 80, 80), CTextFormat());
  const Strings drawn = canvas.pixels.Drawn();
  ASSERT_FALSE(drawn.empty());
  canvas.pixels.Fill(0);
  TextOutA(canvas.dc(), 10, 10 + unrotated.width, "Gain", 4);
  EXPECT_EQ(canvas.pixels.Drawn(), drawn);
}
