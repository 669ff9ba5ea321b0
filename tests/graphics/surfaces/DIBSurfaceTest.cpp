/*
 * These tests pin down how the software surface of a bitmap draws: each one draws through the
 * surface interface, then reads the bitmap's memory directly and compares pixels. Canvas32
 * supplies the 32-bit bitmap, its surface and a pixel view over the same memory, so a result shows
 * up without any copy. Coordinates pass through the surface's origin and clip before they reach
 * the bottom-up rows. Tests that check more than one drawing on a canvas clear the pixels in
 * between, because the view reports whatever has accumulated. The factory and detach tests also
 * follow who owns the device context at each step.
 */
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/CreateDIB.h"
#include "graphics/bitmaps/Image.h"
#include "graphics/raster/AntiAliasedDrawing.h"
#include "graphics/surfaces/DIBSurface.h"
#include "tests/graphics/surfaces/support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Pollux::Core::C2DFloatPoint;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::Graphics::CDIB32BGRIterator;
using Pollux::Graphics::CDIBBitmap;
using Pollux::Graphics::CRGBColor;
using Pollux::Graphics::IDrawSurface;
using SurfaceTest::CPixels32;

int LiveObjects() { return Win32TestDriver::CountGdiObjects(); }

// A 32-bit bitmap with its software surface.
struct Canvas32 {
  Canvas32(int width, int height)
      : bitmap(C2DSize(width, height), 32),
        surface(bitmap.CreateDrawSurface(nullptr)),
        pixels(bitmap.GetBits(), width, height) {}
  // The order of these members matters: the surface and the pixel view are built from the bitmap,
  // and reverse destruction drops the surface while the bitmap still exists.
  CDIBBitmap bitmap;
  std::unique_ptr<IDrawSurface> surface;
  CPixels32 pixels;
};

TEST(SurfaceFactory, PicksTheSurfaceByTheSelectedBitmap) {
  using namespace Pollux::Graphics;
  EXPECT_EQ(CreateDrawSurface(nullptr), nullptr);
  // Taken before any object is made, so the comparison at the end covers both halves of the block.
  const int before = LiveObjects();
  {
    // A DIB section: the software surface, which owns the context.
    HBITMAP dib = CreateDIB(C2DSize(4, 4), 32);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, dib);
    std::unique_ptr<IAdaptedDrawSurface> surface(CreateDrawSurface(dc));
    EXPECT_NE(dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(surface.get()), nullptr);
    EXPECT_EQ(surface->GetBitmap()->GetHandle(), dib);
    // Taken back, the context is the caller's again.
    EXPECT_EQ(surface->DetachHandle(), dc);
    // Since the context was detached, destroying the surface leaves it alive for the clean-up
    // below. The bitmap is deselected before it is deleted, because GDI does not delete one that
    // is still selected.
    surface.reset();
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(dib);

    // A device-dependent bitmap: no bitmap surface, a GDI surface.
    HDC screen = GetDC(nullptr);
    // Made from the screen context, since a fresh memory context holds a monochrome bitmap and
    // would yield a monochrome one.
    HBITMAP ddb = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, ddb);
    EXPECT_EQ(CreateBitmapSurfaceForDC(dc), nullptr);
    surface.reset(CreateDrawSurface(dc));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(dynamic_cast<CBitmapSurface*>(surface.get()), nullptr);
    EXPECT_EQ(surface->GetBitmap(), nullptr);
    // This has to come before the reset: afterwards the context no longer exists to select
    // anything into.
    SelectObject(dc, previous);
    surface.reset();  // deletes the context
    DeleteObject(ddb);
  }
  EXPECT_EQ(LiveObjects(), before);
}

TEST(DIBSurface, PointsLandInMemoryThroughTheOrigin) {
  Canvas32 canvas(20, 10);
  canvas.surface->SetColor(CRGBColor(1, 2, 3));
  canvas.surface->OffsetOrigin(C2DVector(10, 5));
  canvas.surface->DrawPoint(C2DPoint(0, 0));
  // Row height - 6 of the bottom-up memory.
  const auto* memory = static_cast<const uint32_t*>(canvas.bitmap.GetBits());
  // Device point (10, 5) is in memory row 10 - 1 - 5 = 4, so the index is 4 * 20 + 10 = 90. The
  // top byte shows that a solid point sets alpha to 255.
  EXPECT_EQ(memory[(10 - 6) * 20 + 10], 0xFF010203u);
  EXPECT_EQ(canvas.pixels.Drawn(), std::vector<std::string>{"10,5"});
}

TEST(DIBSurface, TheClipKeepsPointsInsideItsBox) {
  Canvas32 canvas(10, 10);
  canvas.surface->SetColor(CRGBColor(255, 255, 255));
  canvas.surface->IntersectClipRectangle(C2DRectangle(0, 0, 5, 5));
  canvas.surface->DrawPoint(C2DPoint(5, 0));
  canvas.surface->DrawPoint(C2DPoint(4, 4));
  EXPECT_EQ(canvas.pixels.Drawn(), std::vector<std::string>{"4,4"});
  canvas.pixels.Fill(0);
  // The box is 0 to 4, its edges excluded for points: only (3, 3) of the four.
  canvas.surface->DrawPoint(C2DFloatPoint(3.5f, 3.5f));
  EXPECT_EQ(canvas.pixels.Drawn(), std::vector<std::string>{"3,3"});
  // Lines reach the inclusive box and stop there.
  canvas.pixels.Fill(0);
  // Both ends lie outside the clip, so the line has to be cut at x = 0 and at x = 4.
  canvas.surface->DrawLine(C2DPoint(-3, 4), C2DPoint(9, 4));
  EXPECT_EQ(canvas.pixels.Drawn(), (std::vector<std::string>{"0,4", "1,4", "2,4", "3,4", "4,4"}));
}

TEST(DIBSurface, NothingIsWrittenOutsideTheBitmapWhateverTheOrigin) {
  Canvas32 canvas(6, 4);
  canvas.surface->SetColor(CRGBColor(255, 0, 0));
  canvas.surface->OffsetOrigin(C2DVector(-3, 2));
  const C2DFloatPoint floats[] = {{-100.0f, -50.0f}, {100.0f, 60.0f}, {-7.5f, 3.25f}, {20.0f, -1.0f}};
  canvas.surface->DrawPolyline(floats, 4);
  canvas.surface->DrawPoints(floats, 4);
  // Only the third segment crosses the bitmap. With the origin added, (-8, 3) to (20, -1) runs
  // from (-11, 5) to (17, 1), which is at y 3.4 for x = 0 and y 2.7 for x = 5. The last point puts
  // a coordinate at the top of the int range.
  const C2DPoint ints[] = {{-100, -50}, {100, 60}, {-8, 3}, {20, -1}, {2147483647, 5}};
  canvas.surface->DrawPolyline(ints, 5);
  canvas.surface->DrawPoints(ints, 5);
  // Clipped drawing reached the bitmap; the rest went nowhere (the sanitizer
  // builds would catch a stray write).
  EXPECT_FALSE(canvas.pixels.Drawn().empty());
}

TEST(DIBSurface, AFloatPolylineIsTheAntiAliasedAlgorithmThroughTheOrigin) {
  Canvas32 canvas(40, 30);
  const C2DFloatPoint points[] = {{1.25f, 2.5f}, {17.75f, 20.125f}, {30.5f, 3.0f}, {2.0f, 25.5f}};
  canvas.surface->SetColor(CRGBColor(200, 100, 50));
  canvas.surface->OffsetOrigin(C2DVector(3, 1));
  canvas.surface->DrawPolyline(points, 4);

  // The reference buffer starts at zero and has the bitmap's bottom-up layout, so the two can be
  // compared word for word, alpha included. Blending depends on what a pixel already holds, so the
  // segments are drawn in polyline order. The limits 39 and 29 are the last column and row.
  std::vector<uint32_t> expected(40 * 30, 0);
  CDIB32BGRIterator plotter(expected.data(), 40, 30, CRGBColor(200, 100, 50));
  for (int i = 1; i < 4; ++i) {
    Pollux::Graphics::DrawAntiAliasedLine(plotter, points[i - 1].x + 3, points[i - 1].y + 1, points[i].x + 3,
                                          points[i].y + 1, 0.0f, 39.0f, 0.0f, 29.0f);
  }
  const auto* memory = static_cast<const uint32_t*>(canvas.bitmap.GetBits());
  EXPECT_EQ(std::vector<uint32_t>(memory, memory + 40 * 30), expected);
}

TEST(DIBSurface, RestoringGivesSoftwareLinesTheEarlierColour) {
  Canvas32 canvas(10, 4);
  canvas.surface->SetColor(CRGBColor(0, 0, 255));
  canvas.surface->SaveState();
  canvas.surface->SetColor(CRGBColor(255, 0, 0));
  canvas.surface->RestoreState();
  // No colour is set after the restore, so the line shows what the software drawing itself
  // remembers: opaque blue, not the red set in between.
  canvas.surface->DrawLine(C2DPoint(0, 1), C2DPoint(9, 1));
  for (int x = 0; x < 10; ++x) EXPECT_EQ(canvas.pixels.At(x, 1), 0xFF0000FFu) << x;
}

TEST(DIBSurface, SoftwareLinesStaySolidAndNeedTwoPoints) {
  Canvas32 canvas(10, 4);
  canvas.surface->SetColor(CRGBColor(255, 255, 255));
  canvas.surface->SetLineStyle(Pollux::Graphics::kLineDash);
  canvas.surface->DrawLine(C2DPoint(0, 1), C2DPoint(9, 1));
  EXPECT_EQ(canvas.pixels.Drawn().size(), 10u);  // both ends, no gaps

  canvas.pixels.Fill(0);
  // The arrays hold one point each, so a polyline that read a second one would run past the end.
  const C2DPoint one[] = {{3, 3}};
  const C2DFloatPoint oneFloat[] = {{3.5f, 2.5f}};
  canvas.surface->DrawPolyline(one, 1);
  canvas.surface->DrawPolyline(oneFloat, 1);
  canvas.surface->DrawPolyline(one, 0);
  EXPECT_TRUE(canvas.pixels.Drawn().empty());
}

TEST(DIBSurface, EachFormatWritesItsOwnPixel) {
  struct Case {
    int depth;
    // Blue comes first in memory, then green and red. The length of the list also serves as the
    // pixel size in the checks below. The 8-bit value is the grey level (10 + 2 * 20 + 40) >> 2 =
    // 22.
    std::vector<uint8_t> bytes;  // of pixel (1, 0)
  };
  const Case cases[] = {
      {32, {0x28, 0x14, 0x0A, 0xFF}},
      {24, {0x28, 0x14, 0x0A}},
      {16, {0x45, 0x04}},  // (8 << 7) | (16 << 2) | (40 >> 3) = 0x0445
      {8, {22}},
  };
  for (const Case& c : cases) {
    CDIBBitmap bitmap(C2DSize(3, 1), c.depth);
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    surface->SetColor(CRGBColor(10, 20, 40));
    surface->DrawPoint(C2DPoint(1, 0));
    const auto* memory = static_cast<const uint8_t*>(bitmap.GetBits());
    const size_t size = c.bytes.size();
    // With a single row, pixel 1 starts one pixel size into the memory, whatever the row padding.
    // The next check makes sure that pixel 0 was not touched.
    EXPECT_EQ(std::vector<uint8_t>(memory + size, memory + 2 * size), c.bytes) << c.depth << " bits";
    EXPECT_EQ(std::vector<uint8_t>(memory, memory + size), std::vector<uint8_t>(size, 0)) << c.depth << " bits";
  }
}

TEST(DIBSurface, ADetachedSurfaceDrawsNothing) {
  Canvas32 canvas(4, 4);
  // The reference form of the cast throws if the surface is not an adapted one, which fails the
  // test at once.
  HDC dc = dynamic_cast<Pollux::Graphics::IAdaptedDrawSurface&>(*canvas.surface).DetachHandle();
  canvas.surface->DrawPoint(C2DPoint(1, 1));
  canvas.surface->DrawLine(C2DFloatPoint(0, 0), C2DFloatPoint(3, 3));
  EXPECT_TRUE(canvas.pixels.Drawn().empty());
  canvas.surface.reset();
  // Detaching made the context the test's own, so destroying the surface did not free it.
  DeleteDC(dc);
}

TEST(DIBSurface, NativeOperationsKeepTheirGdiRules) {
  Canvas32 canvas(6, 4);
  canvas.surface->SetFillColor(CRGBColor(255, 0, 0));
  // The rectangle is given as corner and size, so it covers x and y from 1 to 2.
  canvas.surface->FillRectangle(C2DRectangle(1, 1, 2, 2));
  EXPECT_EQ(canvas.pixels.At(1, 1), 0x00FF0000u);  // a fill leaves alpha 0
  EXPECT_EQ(canvas.pixels.Drawn(), (std::vector<std::string>{"1,1", "2,1", "1,2", "2,2"}));
}

TEST(DIBSurface, ScaledPicturesReplaceTheDestinationAlphaIncluded) {
  // A 2 x 2 premultiplied picture: opaque red, half-transparent green, clear,
  // opaque blue.
  CDIBBitmap source(C2DSize(2, 2), 32);
  // The view writes straight into the source bitmap, so the picture is complete before the image
  // is created from it.
  CPixels32 picture(source.GetBits(), 2, 2);
  picture.At(0, 0) = 0xFFFF0000;
  picture.At(1, 0) = 0x80008000;
  picture.At(0, 1) = 0x00000000;
  picture.At(1, 1) = 0xFF0000FF;
  std::unique_ptr<Pollux::Graphics::IImage> image(source.CreateImage());

  Canvas32 whole(4, 4);
  // Over opaque white a blend would give itself away: the clear pixel would leave white behind
  // instead of 0.
  whole.pixels.Fill(0xFFFFFFFF);
  whole.surface->DrawImageScaled(*image, C2DRectangle(0, 0, 4, 4));
  // Each source pixel becomes a 2 x 2 block with no smoothing: (3, 1), for example, takes picture
  // pixel (1, 0).
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(whole.pixels.At(x, y), picture.At(x / 2, y / 2)) << x << "," << y;

  Canvas32 part(4, 4);
  part.pixels.Fill(0xFFFFFFFF);
  // Here the destination is as large as the picture, so the pixels map one to one, shifted by (1,
  // 1), and the border around them must stay white.
  part.surface->DrawImageScaled(*image, C2DRectangle(1, 1, 2, 2));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
      EXPECT_EQ(part.pixels.At(x, y), inside ? picture.At(x - 1, y - 1) : 0xFFFFFFFFu) << x << "," << y;
    }
  }
}

}  // namespace
