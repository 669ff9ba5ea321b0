/*
 * Reads and writes single pixels with one GDI call each. For a bitmap, a surface is opened on it
 * first and that surface's context is handed to the base class.
 */
#include "graphics/bitmaps/PixelAccess.h"

#include "graphics/surfaces/DrawSurface.h"

namespace Pollux {
namespace Graphics {

CRGBColor CPixelAccess::GetPixel(const Core::C2DPoint& position) {
  const COLORREF color = ::GetPixel(m_dc, position.x, position.y);
  // CLR_INVALID is 0xFFFFFFFF, whose three colour bytes would otherwise come out as white.
  if (color == CLR_INVALID) return CRGBColor();
  return CRGBColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

void CPixelAccess::SetPixel(const Core::C2DPoint& position, const CRGBColor& color) {
  ::SetPixel(m_dc, position.x, position.y, RGB(color.red, color.green, color.blue));
}

CSysBitmapPixelAccess::CSysBitmapPixelAccess(const IBitmap& bitmap) : m_surface(bitmap.CreateDrawSurface(nullptr)) {
  if (m_surface) SetContext(m_surface->GetHandle());
}

CSysBitmapPixelAccess::~CSysBitmapPixelAccess() = default;

}  // namespace Graphics
}  // namespace Pollux
