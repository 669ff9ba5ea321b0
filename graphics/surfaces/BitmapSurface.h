// Surfaces drawing into bitmaps, and the factories that pick the surface for
// a device context. A bitmap surface is the GDI surface on a memory context
// with a bitmap selected; it reports that bitmap through GetBitmap, which
// sends text on 32-bit bitmaps through the alpha-preserving text renderer
// and scaled pictures through the replacing path. For DIB sections of 8, 16,
// 24 and 32 bits the surface is a TDIBSurface (DIBSurface.h), which draws
// lines and points itself in the bitmap's memory.
#pragma once

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/surfaces/GdiDrawSurface.h"

namespace Pollux {
namespace Graphics {

class CBitmapSurface : public CDrawSurface {
 public:
  // Takes the context, whose selected bitmap it reports; previousBitmap, when
  // given, is selected back into the context when the surface goes.
  explicit CBitmapSurface(HDC dc, HGDIOBJ previousBitmap = nullptr);
  ~CBitmapSurface() override;

  const IBitmap* GetBitmap() const override { return &m_bitmapView; }
  IBitmap* GetBitmap() override { return &m_bitmapView; }

 private:
  HGDIOBJ m_previousBitmap;
  CBitmapAdapter m_bitmapView;  // never deletes the bitmap
};

// The surface for a context by the bitmap selected in it: null unless that
// is a DIB section; a TDIBSurface for 8, 16, 24 and 32 bits, a plain bitmap
// surface for other depths. The surface owns the context; when null is
// returned the caller still does.
CBitmapSurface* CreateBitmapSurfaceForDC(HDC dc);

// A surface drawing into the bitmap, on a memory context compatible with
// the given surface's (the screen's when null): as CreateBitmapSurfaceForDC,
// and null for a device-dependent bitmap or one selected elsewhere. The
// caller deletes it, before the bitmap.
IDrawSurface* CreateBitmapDrawSurface(const IBitmap& bitmap, IDrawSurface* compatible);

// The surface for any context: the bitmap surface when a DIB section is
// selected, else a GDI surface; null for a null context. The surface owns the
// context (DetachHandle gives it back); the caller deletes the surface.
IAdaptedDrawSurface* CreateDrawSurface(HDC dc);

}  // namespace Graphics
}  // namespace Pollux
