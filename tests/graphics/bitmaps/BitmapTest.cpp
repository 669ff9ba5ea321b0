/*
 * Exercises the bitmap classes on real GDI handles: sharing, resizing, clearing, pixel access and
 * the surfaces that draw into them. Tests write through an access object, a surface or the raw
 * bits and mostly read back from the bits, which are stored bottom row first. Several tests count
 * the live GDI objects before and after an inner block, so the objects under test must be
 * destroyed inside that block for the counts to match.
 */
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/CreateDIB.h"
#include "graphics/bitmaps/Image.h"
#include "graphics/bitmaps/NativeBitmaps.h"
#include "graphics/bitmaps/PixelAccess.h"
#include "graphics/surfaces/DIBSurface.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Graphics::CBitmap;
using Pollux::Graphics::CBitmapAdapter;
using Pollux::Graphics::CDIBBitmap;
using Pollux::Graphics::CRGBColor;
using Pollux::Graphics::IDrawSurface;
using Pollux::Graphics::IImage;
using Pollux::Graphics::IRGBPixelAccess;
using Pollux::Graphics::ISharedBitmap;

// Compared before and after a block, the count shows both a leaked handle and one deleted too
// often.
int LiveObjects() { return Win32TestDriver::CountGdiObjects(); }

// The 32-bit pixel (x, y) from the top of a bottom-up bitmap.
uint32_t Pixel32(const CBitmap& bitmap, int x, int y) {
  // Memory starts with the bottom row, so y is flipped: in a 4 x 3 picture (0, 0) is element 8.
  // Rows of 32-bit pixels need no padding, which is why the width can serve as the stride; this
  // does not hold for other depths.
  const C2DSize size = bitmap.GetSize();
  return static_cast<const uint32_t*>(bitmap.GetBits())[static_cast<size_t>(size.height - 1 - y) * size.width + x];
}

// One component below 1 makes the whole size 0 x 0, yet the depth must survive because a later
// Resize builds the new bitmap from it.
TEST(Bitmap, AnEmptyDIBBitmapHasNoPictureButKeepsItsDepth) {
  CDIBBitmap empty(C2DSize(0, 10), 32);
  EXPECT_EQ(empty.GetHandle(), nullptr);
  EXPECT_EQ(empty.GetSize(), C2DSize(0, 0));
  EXPECT_EQ(empty.GetBitsPerPixel(), 32);
  EXPECT_EQ(empty.GetBits(), nullptr);
  // The unique_ptr frees a surface that is returned against expectation, so a failure does not
  // leak as well.
  EXPECT_EQ(std::unique_ptr<IDrawSurface>(empty.CreateDrawSurface(nullptr)), nullptr);
  EXPECT_EQ(std::unique_ptr<IRGBPixelAccess>(empty.CreatePixelAccess()), nullptr);
  empty.Clear();  // nothing to clear

  // It grows into a picture of the depth it was asked for.
  empty.Resize(C2DSize(4, 3));
  EXPECT_EQ(empty.GetSize(), C2DSize(4, 3));
  EXPECT_EQ(Pollux::Graphics::GetBitmapBitsPerPixel(empty.GetHandle()), 32);
}

TEST(Bitmap, ASharedCopyOutlivesTheFirstHolder) {
  const int before = LiveObjects();
  {
    // Held by a raw pointer so that the first holder can be destroyed while the copy lives on.
    auto* first = new CDIBBitmap(C2DSize(4, 4), 32);
    std::unique_ptr<ISharedBitmap> copy(first->CreateSharedCopy());
    EXPECT_EQ(copy->GetHandle(), first->GetHandle());
    EXPECT_EQ(copy->GetShareCount(), 2);
    delete first;
    EXPECT_EQ(copy->GetShareCount(), 1);

    std::unique_ptr<IDrawSurface> surface(copy->CreateDrawSurface(nullptr));
    ASSERT_NE(surface, nullptr);
    surface->SetColor(CRGBColor(10, 20, 30));
    surface->DrawPoint(C2DPoint(1, 2));
    // The surface goes first, before the bits are read and before the copy that holds its bitmap
    // goes away.
    surface.reset();
    const auto* bits = static_cast<const uint32_t*>(copy->GetBits());
    // Row 2 of 4 from the top is row 1 in memory, so the index is 1 * 4 + 1 = 5. The value is 10,
    // 20, 30 as 0A, 14, 1E with the alpha byte set to FF.
    EXPECT_EQ(bits[(4 - 1 - 2) * 4 + 1], 0xFF0A141Eu);
  }
  EXPECT_EQ(LiveObjects(), before);  // the last holder deleted the bitmap
}

TEST(Bitmap, ResizeReplacesThePictureOnlyForAnotherSize) {
  const int before = LiveObjects();
  {
    CDIBBitmap bitmap(C2DSize(3, 2), 32);
    static_cast<uint32_t*>(bitmap.GetBits())[0] = 0x80402010;
    // The image shares the handle instead of copying pixels. It must keep the old bitmap alive
    // when Resize below gives the bitmap another one.
    std::unique_ptr<IImage> image(bitmap.CreateImage());
    HBITMAP old = bitmap.GetHandle();
    EXPECT_EQ(image->GetHandle(), old);

    // The same size keeps the bitmap and its picture.
    bitmap.Resize(C2DSize(3, 2));
    EXPECT_EQ(bitmap.GetHandle(), old);
    EXPECT_EQ(static_cast<uint32_t*>(bitmap.GetBits())[0], 0x80402010u);

    // Another size: a new, zeroed bitmap; the image keeps the old picture.
    bitmap.Resize(C2DSize(5, 4));
    EXPECT_NE(bitmap.GetHandle(), old);
    EXPECT_EQ(bitmap.GetSize(), C2DSize(5, 4));
    EXPECT_EQ(Pixel32(bitmap, 0, 3), 0u);
    EXPECT_EQ(image->GetHandle(), old);
    EXPECT_EQ(image->GetSize(), C2DSize(3, 2));
    // The old bits can still be read through the saved handle because the image holds it.
    EXPECT_EQ(static_cast<const uint32_t*>(Pollux::Graphics::GetBitmapBits(old))[0], 0x80402010u);

    // A component below 1 empties it.
    bitmap.Resize(C2DSize(0, 4));
    EXPECT_EQ(bitmap.GetHandle(), nullptr);
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 32);
  }
  EXPECT_EQ(LiveObjects(), before);
}

TEST(Bitmap, ClearZeroesEveryByteOfTheSupportedDepths) {
  for (int depth : {8, 16, 24, 32}) {
    CDIBBitmap bitmap(C2DSize(3, 2), depth);  // odd width: padded rows
    BITMAP description{};
    ASSERT_EQ(GetObjectA(bitmap.GetHandle(), sizeof description, &description), int(sizeof description));
    // bmWidthBytes includes the padding: three 24-bit pixels take 9 bytes, padded to 12, so two
    // rows are 24 bytes. Filling them all checks that Clear reaches the padding too.
    const size_t bytes = static_cast<size_t>(description.bmWidthBytes) * 2;
    std::memset(bitmap.GetBits(), 0xAB, bytes);
    bitmap.Clear();
    const auto* memory = static_cast<const uint8_t*>(bitmap.GetBits());
    EXPECT_EQ(std::vector<uint8_t>(memory, memory + bytes), std::vector<uint8_t>(bytes, 0)) << depth << " bits";
  }
  // Other depths are left alone.
  CDIBBitmap mono(C2DSize(8, 1), 1);
  *static_cast<uint8_t*>(mono.GetBits()) = 0x5A;
  // One bit per pixel is not among the depths Clear handles, so the byte must stay.
  mono.Clear();
  EXPECT_EQ(*static_cast<uint8_t*>(mono.GetBits()), 0x5A);
}

TEST(Bitmap, PartHelpersTouchOnlyTheTopLeftPartCutToTheBitmap) {
  // A 4 x 3 picture of 0x11223344; the top-left 2 x 2 (and a part larger
  // than the picture) cleared or made opaque.
  const auto fill = [](CDIBBitmap& bitmap) {
    // 4 x 3 pixels without row padding, hence one run of 12.
    auto* pixels = static_cast<uint32_t*>(bitmap.GetBits());
    for (int i = 0; i < 12; ++i) pixels[i] = 0x11223344u;
  };
  // States the expected cut: a 9 x 9 part covers the whole picture, and a 0 x 3 part covers no
  // pixel although its height is not zero.
  const auto inPart = [](int x, int y, const C2DSize& part) { return x < part.width && y < part.height; };
  for (const C2DSize part : {C2DSize(2, 2), C2DSize(9, 9), C2DSize(0, 3)}) {
    CDIBBitmap cleared(C2DSize(4, 3), 32), opaque(C2DSize(4, 3), 32);
    fill(cleared);
    fill(opaque);
    Pollux::Graphics::ClearPart(cleared, part);
    // Making a pixel opaque sets the alpha byte and keeps the colour: 0x11223344 becomes
    // 0xFF223344.
    Pollux::Graphics::MakeOpaque(opaque, part);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(std::to_string(part.width) + "x" + std::to_string(part.height) + " at " + std::to_string(x) + "," +
                     std::to_string(y));
        EXPECT_EQ(Pixel32(cleared, x, y), inPart(x, y, part) ? 0u : 0x11223344u);
        EXPECT_EQ(Pixel32(opaque, x, y), inPart(x, y, part) ? 0xFF223344u : 0x11223344u);
      }
    }
  }
  // Other depths are left alone.
  CDIBBitmap deep(C2DSize(2, 1), 24);
  // Two 24-bit pixels are 6 bytes, padded to a row of 8.
  std::memset(deep.GetBits(), 0x5A, 8);
  Pollux::Graphics::ClearPart(deep, C2DSize(2, 1));
  EXPECT_EQ(*static_cast<uint8_t*>(deep.GetBits()), 0x5A);
}

// Each depth stores what it can, so the colour read back may differ from the one written.
TEST(Bitmap, PixelAccessConvertsPerDepthAndIgnoresPositionsOutside) {
  struct Case {
    int depth;
    CRGBColor written;
    CRGBColor read;
  };
  // With 16 bits each channel keeps its upper five bits, green as well: 10 becomes 8, 20 becomes
  // 16 and 40 stays 40. With 8 bits the three channels become one grey, with green counted twice.
  const Case cases[] = {
      {32, CRGBColor(10, 20, 40), CRGBColor(10, 20, 40)},
      {24, CRGBColor(10, 20, 40), CRGBColor(10, 20, 40)},
      {16, CRGBColor(10, 20, 40), CRGBColor(8, 16, 40)},
      {8, CRGBColor(10, 20, 40), CRGBColor(22, 22, 22)},  // (10 + 40 + 40) / 4
      {1, CRGBColor(255, 255, 255), CRGBColor(255, 255, 255)},
  };
  for (const Case& c : cases) {
    CDIBBitmap bitmap(C2DSize(4, 3), c.depth);
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    ASSERT_NE(access, nullptr) << c.depth;
    access->SetPixel(C2DPoint(1, 2), c.written);
    EXPECT_EQ(access->GetPixel(C2DPoint(1, 2)), c.read) << c.depth << " bits";
    // The right-hand neighbour stays black, which matters most for the depths where pixels share a
    // byte or a word boundary.
    EXPECT_EQ(access->GetPixel(C2DPoint(2, 2)), CRGBColor(0, 0, 0)) << c.depth << " bits";

    // Outside the bitmap: reads black, writes nothing.
    access->SetPixel(C2DPoint(0, 2), c.written);
    BITMAP description{};
    GetObjectA(bitmap.GetHandle(), sizeof description, &description);
    const size_t bytes = static_cast<size_t>(description.bmWidthBytes) * 3;
    const auto* memory = static_cast<const uint8_t*>(bitmap.GetBits());
    // A snapshot of all three rows, padding included, so a stray write shows even where no pixel
    // would reveal it.
    const std::vector<uint8_t> inside(memory, memory + bytes);
    for (const C2DPoint& outside : {C2DPoint(-1, 0), C2DPoint(4, 0), C2DPoint(0, -1), C2DPoint(0, 3)}) {
      access->SetPixel(outside, c.written);
      EXPECT_EQ(access->GetPixel(outside), CRGBColor(0, 0, 0)) << c.depth << " bits";
    }
    EXPECT_EQ(std::vector<uint8_t>(memory, memory + bytes), inside) << c.depth << " bits";
  }
}

TEST(Bitmap, EveryPixelAccessReadsZerosJustOutsideAWhitePicture) {
  // Each kind over a picture white to its edges: a read past the left or
  // right edge must not reach a neighbouring row or the memory beyond.
  const int width = 5, height = 2;
  // Declared before the accesses and so destroyed after them, since an access works on its
  // bitmap's memory.
  std::vector<std::unique_ptr<CDIBBitmap>> bitmaps;
  std::vector<std::unique_ptr<IRGBPixelAccess>> accesses;
  for (int depth : {32, 24, 16, 8, 1}) {
    bitmaps.emplace_back(new CDIBBitmap(C2DSize(width, height), depth));
    accesses.emplace_back(bitmaps.back()->CreatePixelAccess());
  }
  // Straight through a device context with the picture selected.
  HDC dc = CreateCompatibleDC(nullptr);
  bitmaps.emplace_back(new CDIBBitmap(C2DSize(width, height), 32));
  HGDIOBJ previous = SelectObject(dc, bitmaps.back()->GetHandle());
  accesses.emplace_back(new Pollux::Graphics::CPixelAccess(dc));

  for (size_t kind = 0; kind < accesses.size(); ++kind) {
    IRGBPixelAccess& access = *accesses[kind];
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) access.SetPixel(C2DPoint(x, y), CRGBColor(255, 255, 255));
    // Proves that the white really arrived at the edge; otherwise black outside the picture would
    // say nothing.
    EXPECT_NE(access.GetPixel(C2DPoint(width - 1, 0)), CRGBColor(0, 0, 0)) << "kind " << kind;
    for (const C2DPoint& outside : {C2DPoint(-1, 0), C2DPoint(width, 0), C2DPoint(-1, 1), C2DPoint(width, 1)})
      EXPECT_EQ(access.GetPixel(outside), CRGBColor(0, 0, 0)) << "kind " << kind << " at " << outside.x;
  }
  // GDI does not delete a bitmap that is still selected into a context, so the earlier object goes
  // back before the context and the bitmaps are released.
  SelectObject(dc, previous);
  DeleteDC(dc);
}

// CRGBColor is given three channels and no alpha, so SetPixel itself must fill the top byte.
TEST(Bitmap, ThirtyTwoBitPixelsWrittenThroughAccessAreOpaque) {
  CDIBBitmap bitmap(C2DSize(2, 2), 32);
  std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
  access->SetPixel(C2DPoint(0, 0), CRGBColor(1, 2, 3));
  EXPECT_EQ(Pixel32(bitmap, 0, 0), 0xFF010203u);
}

// Depths of 8 bits and up get a surface that draws in software through an iterator for their pixel
// layout, while 1 and 4 bits get a bitmap surface without one. Both kinds pass the cast to
// CBitmapSurface, so callers can rely on that base.
TEST(Bitmap, SurfacesByKindOfBitmap) {
  using namespace Pollux::Graphics;
  struct Case {
    int depth;
    bool software;
  };
  for (const Case& c : {Case{1, false}, Case{4, false}, Case{8, true}, Case{16, true}, Case{24, true}, Case{32, true}}) {
    CDIBBitmap bitmap(C2DSize(4, 4), c.depth);
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    ASSERT_NE(surface, nullptr) << c.depth;
    EXPECT_NE(dynamic_cast<CBitmapSurface*>(surface.get()), nullptr) << c.depth;
    const bool software = dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(surface.get()) ||
                          dynamic_cast<TDIBSurface<CDIB24BGRIterator>*>(surface.get()) ||
                          dynamic_cast<TDIBSurface<CDIB16BGRIterator>*>(surface.get()) ||
                          dynamic_cast<TDIBSurface<CDIB8MonoIterator>*>(surface.get());
    EXPECT_EQ(software, c.software) << c.depth;
    EXPECT_EQ(surface->GetBitmap()->GetHandle(), bitmap.GetHandle());
  }
  // A device-dependent bitmap gets none.
  HDC screen = GetDC(nullptr);
  CBitmap ddb(CreateCompatibleBitmap(screen, 4, 4));
  ReleaseDC(nullptr, screen);
  ASSERT_NE(ddb.GetHandle(), nullptr);
  EXPECT_EQ(std::unique_ptr<IDrawSurface>(ddb.CreateDrawSurface(nullptr)), nullptr);
  EXPECT_EQ(ddb.GetBits(), nullptr);
}

TEST(Bitmap, ASurfaceNeitherDeletesItsBitmapNorKeepsItSelected) {
  const int before = LiveObjects();
  {
    CDIBBitmap bitmap(C2DSize(4, 4), 32);
    // GDI allows a bitmap in one device context at a time, so the second pass works only if the
    // first surface deselected it.
    for (int pass = 0; pass < 2; ++pass) {
      std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
      ASSERT_NE(surface, nullptr) << pass;  // the first surface gave it back
      surface->SetColor(CRGBColor(255, 0, 0));
      surface->DrawLine(C2DPoint(0, 0), C2DPoint(3, 3));
    }
    // The line includes its end point, unlike GDI's own LineTo, which stops one pixel short.
    EXPECT_EQ(Pixel32(bitmap, 3, 3), 0xFFFF0000u);
  }
  EXPECT_EQ(LiveObjects(), before);
}

// Detach hands the handle back and empties the adapter, so its destructor has nothing left to
// delete and the caller must free the bitmap.
TEST(Bitmap, AnAdapterGivesItsBitmapBack) {
  HBITMAP native = Pollux::Graphics::CreateDIB(C2DSize(2, 2), 32);
  {
    CBitmapAdapter view(native);
    EXPECT_EQ(view.GetSize(), C2DSize(2, 2));
    EXPECT_EQ(view.Detach(), native);
    EXPECT_EQ(view.GetHandle(), nullptr);
  }
  EXPECT_EQ(Pollux::Graphics::GetBitmapSize(native), C2DSize(2, 2));  // still alive
  DeleteObject(native);
}

// Null handles get neutral answers, so callers may ask before they know whether a bitmap exists.
TEST(NativeBitmaps, QuestionsOnNoBitmapAnswerEmpty) {
  using namespace Pollux::Graphics;
  EXPECT_EQ(GetBitmapSize(nullptr), C2DSize(0, 0));
  EXPECT_EQ(GetBitmapBitsPerPixel(nullptr), 0);
  EXPECT_EQ(GetBitmapBits(nullptr), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetSelectedDIB(dc), nullptr);  // the default monochrome bitmap
  HBITMAP dib = CreateDIB(C2DSize(2, 2), 24);
  HGDIOBJ previous = SelectObject(dc, dib);
  EXPECT_EQ(GetSelectedDIB(dc), dib);
  // The bitmap must leave the context before it can be deleted.
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteGdiObject(dib);
  DeleteGdiObject(nullptr);
  EXPECT_TRUE(IsRegionEmpty(nullptr));
}

}  // namespace
