// Helpers of the surface tests: DIB sections with their memory, a drawing
// surface owning a memory DC that holds one, and images and bitmaps over
// native bitmaps.
#pragma once

#include "graphics/bitmaps/BitmapInterfaces.h"
#include "graphics/surfaces/GdiDrawSurface.h"
#include "tests/graphics/support/DibTestSupport.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SurfaceTest {

using GraphicsTest::MakeDib;

// 32-bit pixels of a bottom-up DIB section's memory, (x, y) from the top.
class CPixels32 {
 public:
  CPixels32(void* bits, int width, int height) : m_bits(static_cast<uint32_t*>(bits)), m_width(width), m_height(height) {}
  uint32_t& At(int x, int y) const { return m_bits[static_cast<size_t>(m_height - 1 - y) * m_width + x]; }
  void Fill(uint32_t value) const {
    for (int i = 0; i < m_width * m_height; ++i) m_bits[i] = value;
  }
  // "x,y" of the pixels that differ from background, in row order.
  std::vector<std::string> Drawn(uint32_t background = 0) const {
    std::vector<std::string> drawn;
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x)
        if (At(x, y) != background) drawn.push_back(std::to_string(x) + "," + std::to_string(y));
    return drawn;
  }

 private:
  uint32_t* m_bits;
  int m_width;
  int m_height;
};

// A CDrawSurface (or a class derived from it) owning a memory DC that holds
// a 32-bit DIB section of the given size. The bitmap is deleted after the
// surface.
template <class Surface = Pollux::Graphics::CDrawSurface>
class TSurfaceCanvas {
 public:
  TSurfaceCanvas(int width, int height) : bitmap(MakeDib(width, height, 32, &bits)), pixels(bits, width, height) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    surface.reset(new Surface(dc));
  }
  ~TSurfaceCanvas() {
    surface.reset();
    DeleteObject(bitmap);
  }
  TSurfaceCanvas(const TSurfaceCanvas&) = delete;
  TSurfaceCanvas& operator=(const TSurfaceCanvas&) = delete;

  HDC dc() const { return surface->GetHandle(); }

  void* bits = nullptr;
  HBITMAP bitmap;
  CPixels32 pixels;
  std::unique_ptr<Surface> surface;
};
typedef TSurfaceCanvas<> CSurfaceCanvas;

// An image over a native bitmap it does not own.
class CTestImage : public Pollux::Graphics::IImage {
 public:
  explicit CTestImage(HBITMAP bitmap) : m_bitmap(bitmap) {}
  HBITMAP GetHandle() const override { return m_bitmap; }
  HBITMAP GetHandle() override { return m_bitmap; }
  Pollux::Core::C2DSize GetSize() const override {
    BITMAP description{};
    GetObjectA(m_bitmap, sizeof description, &description);
    return Pollux::Core::C2DSize(description.bmWidth, description.bmHeight);
  }
  int GetBitsPerPixel() const override {
    BITMAP description{};
    GetObjectA(m_bitmap, sizeof description, &description);
    return description.bmBitsPixel;
  }

 private:
  HBITMAP m_bitmap;
};

// A bitmap over a native bitmap it does not own: handle, size and depth;
// nothing is made from it.
class CTestBitmap : public Pollux::Graphics::IBitmap {
 public:
  explicit CTestBitmap(HBITMAP bitmap) : m_image(bitmap) {}
  HBITMAP GetHandle() const override { return m_image.GetHandle(); }
  Pollux::Core::C2DSize GetSize() const override { return m_image.GetSize(); }
  int GetBitsPerPixel() const override { return m_image.GetBitsPerPixel(); }
  const void* GetBits() const override { return nullptr; }
  void* GetBits() override { return nullptr; }
  Pollux::Graphics::IDrawSurface* CreateDrawSurface(Pollux::Graphics::IDrawSurface*) const override { return nullptr; }
  Pollux::Graphics::IDrawSurface* CreateDrawSurface(Pollux::Graphics::IDrawSurface*) override { return nullptr; }
  void Clear() override {}
  Pollux::Graphics::IImage* CreateImage() const override { return nullptr; }
  Pollux::Graphics::IRGBPixelAccess* CreatePixelAccess() const override { return nullptr; }
  Pollux::Graphics::IRGBPixelAccess* CreatePixelAccess() override { return nullptr; }

 private:
  CTestImage m_image;
};

}  // namespace SurfaceTest
