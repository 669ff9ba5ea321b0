// Pixel access on bitmaps: straight into the memory of DIB sections of 8,
// 16, 24 and 32 bits, through a device context for anything else. Positions
// outside the picture read black and write nothing. An access must not
// outlive its bitmap.
#pragma once

#include "graphics/bitmaps/BitmapInterfaces.h"
#include "graphics/raster/DIBIterators.h"

#include <memory>

namespace Pollux {
namespace Graphics {

// Through a device context's GetPixel and SetPixel, in its logical
// coordinates; what the context cannot read (outside its bitmap or clip)
// reads black.
class CPixelAccess : public IRGBPixelAccess {
 public:
  explicit CPixelAccess(HDC dc = nullptr) : m_dc(dc) {}

  CRGBColor GetPixel(const Core::C2DPoint& position) override;
  void SetPixel(const Core::C2DPoint& position, const CRGBColor& color) override;

 protected:
  void SetContext(HDC dc) { m_dc = dc; }

 private:
  HDC m_dc;
};

// Pixels of a bitmap of any depth through a drawing surface of its own,
// deleted with the access.
class CSysBitmapPixelAccess : public CPixelAccess {
 public:
  explicit CSysBitmapPixelAccess(const IBitmap& bitmap);
  ~CSysBitmapPixelAccess() override;

 private:
  std::unique_ptr<IDrawSurface> m_surface;
};

// Straight into the memory of a bottom-up DIB section with the plotter of
// its format: 32-bit writes are opaque (alpha 255) and reads give the stored,
// possibly premultiplied, colour bytes; 16-bit pixels keep 5 bits a channel;
// 8-bit ones a grey level.
template <class Iterator>
class TDIBPixelAccess : public IRGBPixelAccess {
 public:
  TDIBPixelAccess(void* bits, const Core::C2DSize& size)
      : m_store(bits, size.width, size.height, CRGBColor()), m_offset(0, 0) {}

  CRGBColor GetPixel(const Core::C2DPoint& position) override {
    const int x = position.x + m_offset.x, y = position.y + m_offset.y;
    return m_store.Holds(x, y) ? m_store.Get(x, y) : CRGBColor();
  }
  void SetPixel(const Core::C2DPoint& position, const CRGBColor& color) override {
    const int x = position.x + m_offset.x, y = position.y + m_offset.y;
    if (!m_store.Holds(x, y)) return;
    m_store.SetColor(color);
    m_store.Put(x, y);
  }

 private:
  Iterator m_store;
  Core::C2DPoint m_offset;
};

}  // namespace Graphics
}  // namespace Pollux
