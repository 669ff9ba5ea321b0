/*
 * Tests the device-dependent offscreen bitmap and the region wrapper, two owners of native GDI
 * handles. An offscreen makes its bitmap for a given size, lends it to short-lived surfaces and
 * gives it up on DetachHandle; a region combines rectangles and frees its handle if it owns it.
 * Counting the live objects around a block shows whether that ownership holds.
 */
#include "graphics/bitmaps/NativeBitmaps.h"
#include "graphics/bitmaps/Offscreen.h"
#include "graphics/bitmaps/Region.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::Graphics::CDDBOffscreen;
using Pollux::Graphics::CDrawSurface;
using Pollux::Graphics::CRGBColor;
using Pollux::Graphics::CSimple2DRegion;
using Pollux::Graphics::IDrawSurface;
using Pollux::Graphics::ISimple2DRegion;

int LiveObjects() { return Win32TestDriver::CountGdiObjects(); }

TEST(Offscreen, AZeroSizeOffscreenHasNoBitmap) {
  CDDBOffscreen offscreen(C2DSize(0, 5));
  EXPECT_EQ(offscreen.GetHandle(), nullptr);
  EXPECT_EQ(offscreen.GetSize(), C2DSize(0, 0));
  EXPECT_EQ(std::unique_ptr<IDrawSurface>(offscreen.CreateDrawSurface(nullptr)), nullptr);
}

// GDI makes a bitmap compatible with what the context currently holds, and a new memory context
// holds a 1-bit bitmap. The depth checks ensure that the offscreen does not inherit it.
TEST(Offscreen, ResizeMakesAColourBitmapOnlyForANewSize) {
  const int before = LiveObjects();
  {
    // A memory context still holding its monochrome default bitmap.
    CDrawSurface memory(CreateCompatibleDC(nullptr));
    CDDBOffscreen offscreen(C2DSize(4, 3), &memory);
    HBITMAP first = offscreen.GetHandle();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(Pollux::Graphics::GetBitmapBitsPerPixel(first), 1);
    EXPECT_EQ(Pollux::Graphics::GetBitmapBits(first), nullptr);  // device-dependent

    // The same size keeps the handle, so repeated calls with an unchanged size cost no new bitmap.
    // A zero component, further down, drops the bitmap altogether.
    offscreen.Resize(C2DSize(4, 3), memory);
    EXPECT_EQ(offscreen.GetHandle(), first);
    offscreen.Resize(C2DSize(6, 2), memory);
    EXPECT_NE(offscreen.GetHandle(), first);
    EXPECT_EQ(offscreen.GetSize(), C2DSize(6, 2));
    EXPECT_GT(Pollux::Graphics::GetBitmapBitsPerPixel(offscreen.GetHandle()), 1);
    offscreen.Resize(C2DSize(6, 0), memory);
    EXPECT_EQ(offscreen.GetHandle(), nullptr);
  }
  EXPECT_EQ(LiveObjects(), before);
}

TEST(Offscreen, ItsSurfaceDrawsIntoTheBitmapAndLeavesItAlive) {
  const int before = LiveObjects();
  {
    CDDBOffscreen offscreen(C2DSize(4, 4));
    // The second surface can be made only if the first one released the bitmap without deleting
    // it.
    for (int pass = 0; pass < 2; ++pass) {
      std::unique_ptr<IDrawSurface> surface(offscreen.CreateDrawSurface(nullptr));
      ASSERT_NE(surface, nullptr);
      EXPECT_EQ(surface->GetBitmap(), nullptr);  // plain native paths
      surface->SetFillColor(CRGBColor(0, 128, 255));
      surface->FillRectangle(C2DRectangle(1, 1, 2, 2));
    }
    Win32TestDriver::BitmapPixels pixels;
    ASSERT_TRUE(Win32TestDriver::ReadBitmapPixels(offscreen.GetHandle(), pixels));
    // The mask drops the top byte, which carries no colour. The rectangle is position and size, so
    // it covers columns and rows 1 to 2 and leaves (0, 0) black.
    EXPECT_EQ(pixels.At(1, 1) & 0xFFFFFF, 0x0080FFu);
    EXPECT_EQ(pixels.At(0, 0) & 0xFFFFFF, 0u);

    // Ownership passes to the caller, who must delete the handle; otherwise the count at the end
    // would be one too high.
    HBITMAP taken = offscreen.DetachHandle();
    EXPECT_EQ(offscreen.GetHandle(), nullptr);
    DeleteObject(taken);
  }
  EXPECT_EQ(LiveObjects(), before);
}

TEST(Region, BoundsIntersectionsAndOffsets) {
  const int before = LiveObjects();
  {
    EXPECT_TRUE(CSimple2DRegion(C2DRectangle(5, 5, 0, 10)).IsEmpty());

    CSimple2DRegion region(C2DRectangle(5, 5, 10, 10));
    EXPECT_FALSE(region.IsEmpty());
    // Rectangles are x, y, width and height. The region spans 5 to 15 and the other 0 to 10, so
    // they share 5 to 10. This call only asks; IntersectRectangle below changes the region itself.
    EXPECT_EQ(region.GetIntersectionBounds(C2DRectangle(0, 0, 10, 10)), C2DRectangle(5, 5, 5, 5));
    EXPECT_EQ(region.GetIntersectionBounds(C2DRectangle(20, 20, 5, 5)), C2DRectangle(0, 0, 0, 0));
    EXPECT_EQ(region.GetBoundingRectangle(), C2DRectangle(5, 5, 10, 10));  // unchanged

    std::unique_ptr<ISimple2DRegion> copy(region.Clone());
    region.Offset(C2DVector(-5, -5));
    EXPECT_EQ(region.GetBoundingRectangle(), C2DRectangle(0, 0, 10, 10));
    EXPECT_EQ(copy->GetBoundingRectangle(), C2DRectangle(5, 5, 10, 10));  // independent

    copy->IntersectRectangle(C2DRectangle(12, 0, 100, 8));
    // Columns 12 to 15 and rows 5 to 8 remain, which gives a size of 3 x 3.
    EXPECT_EQ(copy->GetBoundingRectangle(), C2DRectangle(12, 5, 3, 3));
    copy->IntersectRectangle(C2DRectangle(0, 0, 1, 1));
    EXPECT_TRUE(copy->IsEmpty());
    EXPECT_EQ(copy->GetBoundingRectangle(), C2DRectangle(0, 0, 0, 0));
  }
  EXPECT_EQ(LiveObjects(), before);
}

// The flag decides whether the destructor deletes the handle; passing true for a region that
// someone else also frees would delete it twice.
TEST(Region, AWrappedRegionIsDeletedOnlyWhenOwned) {
  HRGN native = CreateRectRgn(0, 0, 4, 4);
  { CSimple2DRegion borrowed(native, false); }
  RECT box{};
  // GetRgnBox returns 0 for an invalid handle, so any other result shows that the borrowed region
  // survived.
  EXPECT_NE(GetRgnBox(native, &box), 0);
  const int before = LiveObjects();
  { CSimple2DRegion owned(native, true); }
  EXPECT_EQ(LiveObjects(), before - 1);
}

}  // namespace
