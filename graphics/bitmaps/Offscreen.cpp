/*
 * Offscreen pictures for drawing through GDI: a holder keeps the native bitmap, and each surface
 * made from it is a new memory context with that bitmap selected. The surface does not join the
 * bitmap's holders, so it has to go before the bitmap does.
 */
#include "graphics/bitmaps/Offscreen.h"

#include "graphics/bitmaps/NativeBitmaps.h"

namespace Pollux {
namespace Graphics {

namespace {

// A colour bitmap compatible with the context (the screen's when null).
HBITMAP CreateColorCompatibleBitmap(const Core::C2DSize& size, HDC compatible) {
  if (size.width < 1 || size.height < 1) return nullptr;
  HDC screen = nullptr;
  // A new memory context has a 1-bit bitmap selected, and a bitmap compatible with it would be
  // monochrome too; the screen's context stands in to get colour.
  if (compatible == nullptr || GetBitmapBitsPerPixel(static_cast<HBITMAP>(GetCurrentObject(compatible, OBJ_BITMAP))) == 1) {
    screen = GetDC(nullptr);
    compatible = screen;
  }
  HBITMAP bitmap = CreateCompatibleBitmap(compatible, size.width, size.height);
  // Set only when the screen's context was fetched above, so the caller's own context is not
  // released.
  if (screen) ReleaseDC(nullptr, screen);
  return bitmap;
}

}  // namespace

COffscreen::COffscreen(HBITMAP bitmap) : m_holder(bitmap) {}

COffscreen::COffscreen(CSharedBitmapHandle* record) : m_holder(record) {}

void COffscreen::Attach(HBITMAP bitmap) { m_holder.Attach(bitmap); }

HBITMAP COffscreen::DetachHandle() { return m_holder.Detach(); }

HBITMAP COffscreen::GetHandle() const { return m_holder.GetHandle(); }

Core::C2DSize COffscreen::GetSize() const { return GetBitmapSize(GetHandle()); }

IDrawSurface* COffscreen::CreateDrawSurface(IDrawSurface* compatible) const {
  HBITMAP bitmap = GetHandle();
  if (bitmap == nullptr) return nullptr;
  return new COffscreenSurface(bitmap, compatible ? compatible->GetHandle() : nullptr);
}

CDDBOffscreen::CDDBOffscreen(const Core::C2DSize& size, IDrawSurface* compatible) {
  Attach(CreateColorCompatibleBitmap(size, compatible ? compatible->GetHandle() : nullptr));
}

void CDDBOffscreen::Resize(const Core::C2DSize& size, IDrawSurface& compatible) {
  // The same size keeps the bitmap and its picture, even if the surface given is another one.
  if (size == GetSize()) return;
  Attach(CreateColorCompatibleBitmap(size, compatible.GetHandle()));
}

COffscreenSurface::COffscreenSurface(HBITMAP bitmap, HDC compatible) {
  HDC dc = CreateCompatibleDC(compatible);
  // GDI lets a bitmap be selected into one context at a time, so two surfaces on the same bitmap
  // cannot both draw into it.
  if (dc) SelectObject(dc, bitmap);
  Attach(dc);
}

COffscreenSurface::~COffscreenSurface() = default;

}  // namespace Graphics
}  // namespace Pollux
