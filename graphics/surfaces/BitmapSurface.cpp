/*
 * Picks a surface for a device context by the bitmap selected in it. Both bitmap factories go
 * through MakeBitmapSurface, which turns the bit depth into a pixel iterator type and gives null
 * when the bitmap has no addressable bits. CreateDrawSurface answers that null with a plain
 * CDrawSurface, while CreateBitmapDrawSurface undoes its selection and fails. A previous bitmap is
 * passed along only where the selecting was done here, and the destructor then puts it back.
 */
#include "graphics/surfaces/BitmapSurface.h"

#include "graphics/bitmaps/NativeBitmaps.h"
#include "graphics/surfaces/DIBSurface.h"

namespace Pollux {
namespace Graphics {

namespace {

CBitmapSurface* MakeBitmapSurface(HDC dc, HGDIOBJ previousBitmap) {
  // One read of the selected bitmap: this runs for every text call on a
  // 32-bit picture (twice).
  BITMAP description{};
  // bmBits is null for a device-dependent bitmap, which offers no memory to plot into.
  if (dc == nullptr || !ReadBitmap(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)), description) ||
      description.bmBits == nullptr) {
    return nullptr;
  }
  void* bits = description.bmBits;
  const Core::C2DSize size(description.bmWidth, description.bmHeight);
  switch (description.bmBitsPixel) {
    case 8: return new TDIBSurface<CDIB8MonoIterator>(dc, previousBitmap, bits, size.width, size.height);
    case 16: return new TDIBSurface<CDIB16BGRIterator>(dc, previousBitmap, bits, size.width, size.height);
    case 24: return new TDIBSurface<CDIB24BGRIterator>(dc, previousBitmap, bits, size.width, size.height);
    case 32: return new TDIBSurface<CDIB32BGRIterator>(dc, previousBitmap, bits, size.width, size.height);
    // Other depths, such as 1 or 4 bits, get the surface without a pixel iterator.
    default: return new CBitmapSurface(dc, previousBitmap);
  }
}

}  // namespace

CBitmapSurface::CBitmapSurface(HDC dc, HGDIOBJ previousBitmap)
    : CDrawSurface(dc),
      m_previousBitmap(previousBitmap),
      m_bitmapView(dc ? static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)) : nullptr) {}

CBitmapSurface::~CBitmapSurface() {
  if (m_previousBitmap && GetHandle()) SelectObject(GetHandle(), m_previousBitmap);
  // The handle was only borrowed from the context, so the view gives it up.
  m_bitmapView.Detach();
}

CBitmapSurface* CreateBitmapSurfaceForDC(HDC dc) { return MakeBitmapSurface(dc, nullptr); }

IDrawSurface* CreateBitmapDrawSurface(const IBitmap& bitmap, IDrawSurface* compatible) {
  HBITMAP handle = bitmap.GetHandle();
  if (handle == nullptr) return nullptr;
  HDC dc = CreateCompatibleDC(compatible ? compatible->GetHandle() : nullptr);
  if (dc == nullptr) return nullptr;
  HGDIOBJ previous = SelectObject(dc, handle);
  // GDI selects a bitmap into one context at a time, so this fails while another holds it.
  if (previous == nullptr || previous == HGDI_ERROR) {
    DeleteDC(dc);
    return nullptr;
  }
  CBitmapSurface* surface = MakeBitmapSurface(dc, previous);
  if (surface == nullptr) {
    SelectObject(dc, previous);
    DeleteDC(dc);
  }
  return surface;
}

IAdaptedDrawSurface* CreateDrawSurface(HDC dc) {
  if (dc == nullptr) return nullptr;
  if (CBitmapSurface* surface = CreateBitmapSurfaceForDC(dc)) return surface;
  return new CDrawSurface(dc);
}

}  // namespace Graphics
}  // namespace Pollux
