// Offscreens: device-dependent bitmaps, compatible with a window's context,
// into which a widget draws before the result goes to the window in one
// copy. They hold their bitmap through the shared handle record, like
// bitmaps.
#pragma once

#include "graphics/bitmaps/SharedBitmapHandle.h"
#include "graphics/surfaces/GdiDrawSurface.h"

namespace Pollux {
namespace Graphics {

class IOffscreen {
 public:
  virtual HBITMAP GetHandle() const = 0;
  virtual HBITMAP GetHandle() = 0;
  // (0, 0) without a bitmap.
  virtual Core::C2DSize GetSize() const = 0;
  // A surface drawing into the offscreen, compatible with the given one (the
  // screen's when null); null without a bitmap. The caller deletes it.
  virtual IDrawSurface* CreateDrawSurface(IDrawSurface* compatible) const = 0;
  virtual IDrawSurface* CreateDrawSurface(IDrawSurface* compatible) = 0;
  virtual ~IOffscreen() = default;
};

class COffscreen : public virtual IOffscreen {
 public:
  explicit COffscreen(HBITMAP bitmap = nullptr);
  explicit COffscreen(CSharedBitmapHandle* record);
  COffscreen(const COffscreen&) = delete;
  COffscreen& operator=(const COffscreen&) = delete;

  // Leaves the current record and holds the bitmap (also none) in a new one.
  void Attach(HBITMAP bitmap);
  // The bitmap, which the record then no longer holds; the caller owns it.
  HBITMAP DetachHandle();

  HBITMAP GetHandle() const override;
  HBITMAP GetHandle() override { return static_cast<const COffscreen&>(*this).GetHandle(); }
  Core::C2DSize GetSize() const override;
  IDrawSurface* CreateDrawSurface(IDrawSurface* compatible) const override;
  IDrawSurface* CreateDrawSurface(IDrawSurface* compatible) override {
    return static_cast<const COffscreen&>(*this).CreateDrawSurface(compatible);
  }

 private:
  CSharedBitmapHolder m_holder;
};

// An offscreen whose bitmap is made compatible with a surface's context, or
// the screen's. The bitmap is always a colour one: a memory context still
// holding its 1 x 1 monochrome default bitmap would make a monochrome one,
// so the screen stands in for it.
class CDDBOffscreen : public COffscreen {
 public:
  // No bitmap when a component is below 1.
  explicit CDDBOffscreen(const Core::C2DSize& size, IDrawSurface* compatible = nullptr);

  // A new bitmap when the size differs (none for a component below 1).
  void Resize(const Core::C2DSize& size, IDrawSurface& compatible);
};

// The GDI surface on a memory context holding an offscreen's bitmap. Text
// and scaled pictures take the plain native paths (it reports no bitmap).
// The bitmap is not deleted with the surface.
class COffscreenSurface : public CDrawSurface {
 public:
  COffscreenSurface(HBITMAP bitmap, HDC compatible);
  ~COffscreenSurface() override;
};

}  // namespace Graphics
}  // namespace Pollux
