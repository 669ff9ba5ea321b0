/*
 * Plots single pixels through GDI: a put is one write, a blend a read and a write.
 */
#include "graphics/raster/DCPixelIterator.h"

namespace Pollux {
namespace Graphics {

CDCPixelIterator::CDCPixelIterator(HDC dc, const CRGBColor& color, uint8_t opacity)
    : TPixelPlotter(opacity), m_dc(dc), m_color(color) {}

void CDCPixelIterator::Put(int x, int y) { SetPixel(m_dc, x, y, RGB(m_color.red, m_color.green, m_color.blue)); }

void CDCPixelIterator::Blend(int x, int y, uint8_t weight) {
  const COLORREF current = GetPixel(m_dc, x, y);
  // CLR_INVALID has all its bits set, so blending from it would start at white.
  if (current == CLR_INVALID) return;
  // Even weight 255 stops short of the target: 0 towards 255 gives 65025 >> 8 = 254.
  const int red = BlendChannel(GetRValue(current), m_color.red, weight);
  const int green = BlendChannel(GetGValue(current), m_color.green, weight);
  const int blue = BlendChannel(GetBValue(current), m_color.blue, weight);
  SetPixel(m_dc, x, y, RGB(red, green, blue));
}

}  // namespace Graphics
}  // namespace Pollux
