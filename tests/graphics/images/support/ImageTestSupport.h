// Helpers of the image tests: a surface that records the pictures drawn on
// it (and still draws them), shared images filled with one colour, and
// picture files written into a scratch folder.
#pragma once

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/Image.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/surfaces/GdiDrawSurface.h"
#include "tests/graphics/imagefiles/support/PngFiles.h"
#include "tests/graphics/support/DibTestSupport.h"
#include "tests/support/BmpFiles.h"

#include "testdriver/Paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ImageTest {

// "source x,y wxh -> x,y @opacity" of each picture drawn (opacity -1 for a
// plain copy) and "handle" of the picture.
struct SDrawn {
  HBITMAP picture;
  std::string call;
};

class CRecordingSurface : public Pollux::Graphics::CDrawSurface {
 public:
  explicit CRecordingSurface(HDC dc) : CDrawSurface(dc) {}
  using CDrawSurface::DrawBitmap;
  using CDrawSurface::DrawImage;

  void DrawImage(const Pollux::Graphics::IImage& image, const Pollux::Core::C2DPoint& source,
                 const Pollux::Core::C2DPoint& destination, const Pollux::Core::C2DSize& size) override {
    Record(image.GetHandle(), source, destination, size, -1);
    CDrawSurface::DrawImage(image, source, destination, size);
  }
  void DrawImage(const Pollux::Graphics::IImage& image, const Pollux::Core::C2DPoint& source,
                 const Pollux::Core::C2DPoint& destination, const Pollux::Core::C2DSize& size,
                 uint32_t opacity) override {
    Record(image.GetHandle(), source, destination, size, static_cast<int>(opacity));
    CDrawSurface::DrawImage(image, source, destination, size, opacity);
  }
  void DrawBitmap(const Pollux::Graphics::IBitmap& bitmap, const Pollux::Core::C2DPoint& source,
                  const Pollux::Core::C2DPoint& destination, const Pollux::Core::C2DSize& size) override {
    Record(bitmap.GetHandle(), source, destination, size, -1);
    CDrawSurface::DrawBitmap(bitmap, source, destination, size);
  }
  void DrawBitmap(const Pollux::Graphics::IBitmap& bitmap, const Pollux::Core::C2DPoint& source,
                  const Pollux::Core::C2DPoint& destination, const Pollux::Core::C2DSize& size,
                  uint32_t opacity) override {
    Record(bitmap.GetHandle(), source, destination, size, static_cast<int>(opacity));
    CDrawSurface::DrawBitmap(bitmap, source, destination, size, opacity);
  }

  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const SDrawn& drawn : drawns) calls.push_back(drawn.call);
    return calls;
  }

  std::vector<SDrawn> drawns;

 private:
  void Record(HBITMAP picture, const Pollux::Core::C2DPoint& source, const Pollux::Core::C2DPoint& destination,
              const Pollux::Core::C2DSize& size, int opacity) {
    std::ostringstream call;
    call << source.x << "," << source.y << " " << size.width << "x" << size.height << " -> " << destination.x << ","
         << destination.y;
    if (opacity >= 0) call << " @" << opacity;
    drawns.push_back({picture, call.str()});
  }
};

// A recording surface on a memory DC holding a 32-bit DIB section.
class CCanvas {
 public:
  CCanvas(int width = 64, int height = 64) : bitmap(GraphicsTest::MakeDib(width, height, 32, &bits)) {
    HDC dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, bitmap);
    surface.reset(new CRecordingSurface(dc));
  }
  ~CCanvas() {
    HDC dc = surface->GetHandle();
    SelectObject(dc, previous);
    surface.reset();
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  CRecordingSurface& operator*() { return *surface; }
  CRecordingSurface* operator->() { return surface.get(); }

  void* bits = nullptr;
  HBITMAP bitmap;
  HGDIOBJ previous = nullptr;
  std::unique_ptr<CRecordingSurface> surface;
};

// A bottom-up 32-bit picture whose every pixel is the value (0xAARRGGBB,
// premultiplied), as a shared image.
inline Pollux::Graphics::CSharedImage* MakeImage(int width, int height, uint32_t value = 0xFF808080) {
  void* bits = nullptr;
  HBITMAP bitmap = GraphicsTest::MakeDib(width, height, 32, &bits);
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int i = 0; i < width * height; ++i) pixels[i] = value;
  return new Pollux::Graphics::CSharedImage(bitmap);
}

// 32-bit mask bitmap: each pixel a grey of the given level, (x, y) from the
// top, level[y][x].
inline Pollux::Graphics::CSharedBitmap* MakeMask(const std::vector<std::vector<int>>& levels) {
  const int height = static_cast<int>(levels.size()), width = static_cast<int>(levels[0].size());
  void* bits = nullptr;
  HBITMAP bitmap = GraphicsTest::MakeDib(width, height, 32, &bits);
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t l = static_cast<uint32_t>(levels[y][x]);
      pixels[(height - 1 - y) * width + x] = 0xFF000000 | l << 16 | l << 8 | l;
    }
  return new Pollux::Graphics::CSharedBitmap(bitmap);
}

// An 8-bit RGB or RGBA PNG of one colour: bytes per pixel r, g, b(, a).
inline std::string SolidPng(int width, int height, std::string pixel) {
  ImageFileTest::PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colorType = pixel.size() == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
  std::string row;
  for (int x = 0; x < width; ++x) row += pixel;
  picture.rows.assign(height, row);
  return ImageFileTest::MakePng(picture);
}

// Picture files in a scratch folder, named by their Windows paths.
class CPictureFolder {
 public:
  std::string Write(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/" + name, bytes));
    return Path(name);
  }
  std::string Path(const std::string& name) const { return scratch.WindowsPath() + "\\" + name; }
  void Remove(const std::string& name) { std::remove((scratch.LinuxPath() + "/" + name).c_str()); }

 private:
  Win32TestDriver::ScratchFolder scratch;
};

// Counts a graphics object's redraw requests while it lives.
class CRedrawCount {
 public:
  explicit CRedrawCount(Pollux::Graphics::I2DGraphics& graphics)
      : m_graphics(graphics), m_command(this, &CRedrawCount::OnRedraw) {
    m_graphics.GetRedrawEvent().AddListener(m_command);
  }
  ~CRedrawCount() { m_graphics.GetRedrawEvent().RemoveListener(m_command); }
  int count = 0;

 private:
  void OnRedraw(const Pollux::Core::C2DRectangle&) { ++count; }
  Pollux::Graphics::I2DGraphics& m_graphics;
  Pollux::Core::TArgCommand<CRedrawCount, const Pollux::Core::C2DRectangle&> m_command;
};

}  // namespace ImageTest
