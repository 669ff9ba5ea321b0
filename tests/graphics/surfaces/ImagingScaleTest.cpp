// Scaled drawing that replaces a whole 32-bit target goes through the
// imaging component (Fant scaling, flipped into the bottom-up rows) when COM
// is initialised on the thread, and through the native blend otherwise or
// when any step fails.
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/Image.h"
#include "tests/graphics/surfaces/support/SurfaceTestSupport.h"

#include <objbase.h>
#include <wincodec.h>

#include "testdriver/Gdi.h"
#include "testdriver/Imaging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Graphics::CDIBBitmap;
using Pollux::Graphics::IDrawSurface;
using Pollux::Graphics::IImage;
using SurfaceTest::CPixels32;
using Win32TestDriver::ImagingStep;
using Pixels = std::vector<uint32_t>;  // 0xAARRGGBB, rows top-down

// A 32-bit picture and an image of it.
struct Picture {
  Picture(int width, int height, const Pixels& pixels) : bitmap(C2DSize(width, height), 32) {
    CPixels32 rows(bitmap.GetBits(), width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) rows.At(x, y) = pixels[y * width + x];
    image.reset(bitmap.CreateImage());
  }
  CDIBBitmap bitmap;
  std::unique_ptr<IImage> image;
};

// A 32-bit bitmap with its software surface, every pixel opaque white.
struct Target {
  Target(int width, int height)
      : bitmap(C2DSize(width, height), 32),
        surface(bitmap.CreateDrawSurface(nullptr)),
        width(width),
        height(height),
        pixels(bitmap.GetBits(), width, height) {
    pixels.Fill(0xFFFFFFFFu);
  }
  Pixels Read() const {
    Pixels read;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) read.push_back(pixels.At(x, y));
    return read;
  }
  CDIBBitmap bitmap;
  std::unique_ptr<IDrawSurface> surface;
  int width, height;
  CPixels32 pixels;
};

// The native blend's result for the same draw: COM is not initialised on a
// thread of its own.
Pixels BlendedResult(const IImage& image, int width, int height) {
  Pixels result;
  std::thread([&] {
    Target target(width, height);
    target.surface->DrawImageScaled(image, C2DRectangle(0, 0, width, height));
    result = target.Read();
  }).join();
  return result;
}

class ImagingScale : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    m_imaging = Win32TestDriver::CountImagingObjects();
    m_gdi = Win32TestDriver::CountGdiObjects();
  }
  void TearDown() override {
    Win32TestDriver::ClearImagingFailures();
    CoUninitialize();
    // Every interface obtained is released, and no GDI object is left.
    EXPECT_EQ(Win32TestDriver::CountImagingObjects(), m_imaging);
    EXPECT_EQ(Win32TestDriver::CountGdiObjects(), m_gdi);
  }

 private:
  int m_imaging = 0;
  int m_gdi = 0;
};

struct ScaleCase {
  const char* name;
  int sourceWidth, sourceHeight;
  Pixels source;
  int width, height;
  Pixels expected;
};

}  // namespace

TEST_F(ImagingScale, FantScalingReplacesEveryPixelUpright) {
  // Premultiplied pictures, no two rows alike, so that a picture upside
  // down would show.
  const Pixels picture4x4 = {0xFF102030, 0xFF304050, 0x80101010, 0x80303030,  //
                             0xFF506070, 0xFF708090, 0x80505050, 0x80707070,  //
                             0x00000000, 0x40102030, 0x20080808, 0x20101010,  //
                             0x40302010, 0x40101010, 0x20181818, 0x20101010};
  const ScaleCase cases[] = {
      // Each destination pixel the mean of its 2 x 2 block, per channel.
      {"4x4 to 2x2", 4, 4, picture4x4, 2, 2, {0xFF405060, 0x80404040, 0x30141414, 0x20101010}},
      // Each source pixel a 2 x 2 block.
      {"2x2 to 4x4",
       2,
       2,
       {0xFF102030, 0x80404040, 0x00000000, 0x40201008},
       4,
       4,
       {0xFF102030, 0xFF102030, 0x80404040, 0x80404040, 0xFF102030, 0xFF102030, 0x80404040, 0x80404040,
        0x00000000, 0x00000000, 0x40201008, 0x40201008, 0x00000000, 0x00000000, 0x40201008, 0x40201008}},
      // The middle pixel weighs half into each side: (2a + b) / 3, (b + 2c) / 3.
      {"3x1 to 2x1", 3, 1, {0xFF3090C0, 0x60306090, 0x00000000}, 2, 1, {0xCA3080B0, 0x20102030}},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture picture(c.sourceWidth, c.sourceHeight, c.source);
    Target target(c.width, c.height);
    target.surface->DrawImageScaled(*picture.image, C2DRectangle(0, 0, c.width, c.height));
    EXPECT_EQ(target.Read(), c.expected);
  }
}

TEST_F(ImagingScale, APartOfThePictureIsScaledOverTheWholeTarget) {
  const Picture picture(3, 2, {0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555, 0x66666666});
  Target target(2, 4);
  target.surface->DrawBitmapScaled(picture.bitmap, C2DRectangle(1, 0, 1, 2), C2DRectangle(0, 0, 2, 4));
  EXPECT_EQ(target.Read(), Pixels({0x22222222, 0x22222222, 0x22222222, 0x22222222, 0x55555555, 0x55555555,
                                   0x55555555, 0x55555555}));
}

TEST_F(ImagingScale, AnyFailingStepGivesTheNativeBlendPixelForPixel) {
  const Picture picture(3, 1, {0xFF3090C0, 0x60306090, 0x00000000});
  const Pixels blended = BlendedResult(*picture.image, 2, 1);
  {
    // The component's own result differs, so each failure below shows.
    Target target(2, 1);
    target.surface->DrawImageScaled(*picture.image, C2DRectangle(0, 0, 2, 1));
    ASSERT_NE(target.Read(), blended);
  }
  struct FailureCase {
    const char* name;
    ImagingStep step;
    HRESULT result;
  };
  const FailureCase failures[] = {
      {"bitmap from the picture", ImagingStep::CreateBitmapFromHBITMAP, E_OUTOFMEMORY},
      {"source rectangle", ImagingStep::CreateBitmapFromSourceRect, E_OUTOFMEMORY},
      {"scaler", ImagingStep::CreateBitmapScaler, E_OUTOFMEMORY},
      {"scaler's size", ImagingStep::InitializeScaler, WINCODEC_ERR_VALUEOUTOFRANGE},
      {"flip", ImagingStep::CreateBitmapFlipRotator, E_OUTOFMEMORY},
      {"flip's source", ImagingStep::InitializeFlipRotator, WINCODEC_ERR_UNSUPPORTEDOPERATION},
      {"short copy buffer", ImagingStep::CopyPixels, E_INVALIDARG},
  };
  for (const FailureCase& c : failures) {
    SCOPED_TRACE(c.name);
    Win32TestDriver::FailImagingStep(c.step, c.result);
    Target target(2, 1);
    target.surface->DrawImageScaled(*picture.image, C2DRectangle(0, 0, 2, 1));
    EXPECT_EQ(target.Read(), blended);
    Win32TestDriver::ClearImagingFailures();
  }
  // Without COM on the thread the factory cannot be had.
  CoUninitialize();
  Target target(2, 1);
  target.surface->DrawImageScaled(*picture.image, C2DRectangle(0, 0, 2, 1));
  EXPECT_EQ(target.Read(), blended);
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
}

TEST_F(ImagingScale, PicturesOfOtherDepthsAndPartialDestinationsTakeTheNativeBlend) {
  // A 24-bit picture keeps 3-byte pixels through the component: not copied
  // into 32-bit rows.
  CDIBBitmap picture24(C2DSize(2, 1), 24);
  auto* bytes = static_cast<uint8_t*>(picture24.GetBits());
  const uint8_t row[6] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
  std::copy(row, row + 6, bytes);
  std::unique_ptr<IImage> image(picture24.CreateImage());
  const Pixels blended = BlendedResult(*image, 4, 1);
  Target target(4, 1);
  target.surface->DrawImageScaled(*image, C2DRectangle(0, 0, 4, 1));
  EXPECT_EQ(target.Read(), blended);

  // A destination that is not the whole target changes only itself.
  const Picture picture(1, 1, {0x40201008});
  Target part(3, 3);
  part.surface->DrawImageScaled(*picture.image, C2DRectangle(1, 1, 2, 2));
  const uint32_t w = 0xFFFFFFFF, p = 0x40201008;
  EXPECT_EQ(part.Read(), Pixels({w, w, w, w, p, p, w, p, p}));
}
