// The pixel plotter of a device context: each blended pixel is read with
// GetPixel, blended and written back with SetPixel, in the context's logical
// coordinates (its origin and clip apply). Slow by nature: it serves the
// pen's anti-aliased drawing on plain GDI surfaces.
#pragma once

#include "graphics/color/RGBColor.h"
#include "graphics/raster/PixelPlotter.h"

#include <windows.h>

namespace Pollux {
namespace Graphics {

class CDCPixelIterator : public TPixelPlotter<CDCPixelIterator> {
 public:
  CDCPixelIterator(HDC dc, const CRGBColor& color, uint8_t opacity = 255);

  void SetColor(const CRGBColor& color) { m_color = color; }

  void Put(int x, int y);
  // Nothing where the context cannot read the pixel (outside its clip).
  void Blend(int x, int y, uint8_t weight);

 private:
  HDC m_dc;
  CRGBColor m_color;
};

}  // namespace Graphics
}  // namespace Pollux
