// Bitmaps: pictures drawn into, whose pixels can be read and written, held
// through the shared handle record so that copies, images made from them and
// surfaces' views of them share one native bitmap, deleted with its last
// holder. Holders are not copyable: share through CreateSharedCopy or
// CreateImage.
#pragma once

#include "graphics/bitmaps/BitmapInterfaces.h"
#include "graphics/bitmaps/SharedBitmapHandle.h"

namespace Pollux {
namespace Graphics {

class CBitmap : public virtual IBitmap {
 public:
  // A new record holding the bitmap (also none).
  explicit CBitmap(HBITMAP bitmap = nullptr);
  // One more holder of a record.
  explicit CBitmap(CSharedBitmapHandle* record);
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  // Leaves the current record and holds the bitmap (also none) in a new one.
  virtual void Attach(HBITMAP bitmap);

  HBITMAP GetHandle() const override;
  Core::C2DSize GetSize() const override;
  int GetBitsPerPixel() const override;
  const void* GetBits() const override;
  void* GetBits() override;
  // A surface drawing lines and points in memory for DIB sections of 8, 16,
  // 24 and 32 bits, a GDI surface for other DIB sections, null for
  // device-dependent bitmaps.
  IDrawSurface* CreateDrawSurface(IDrawSurface* compatible) const override;
  IDrawSurface* CreateDrawSurface(IDrawSurface* compatible) override;
  // Every byte 0 for 8, 16, 24 and 32 bits; other depths are left alone.
  void Clear() override;
  IImage* CreateImage() const override;
  // Positions outside the bitmap read black and write nothing. Null without
  // pixel memory.
  IRGBPixelAccess* CreatePixelAccess() const override;
  IRGBPixelAccess* CreatePixelAccess() override;

  // A new zeroed DIB section of the size and the current depth; nothing
  // changes when the size is the current one, and a size with a component
  // below 1 leaves the bitmap empty.
  void Resize(const Core::C2DSize& size);

 protected:
  CSharedBitmapHolder& GetHolder() const { return m_holder; }

 private:
  mutable CSharedBitmapHolder m_holder;
};

class CSharedBitmap : public CBitmap, public virtual ISharedBitmap {
 public:
  explicit CSharedBitmap(HBITMAP bitmap = nullptr) : CBitmap(bitmap) {}
  explicit CSharedBitmap(CSharedBitmapHandle* record) : CBitmap(record) {}

  // A holder of the same record, or an empty bitmap when there is none.
  ISharedBitmap* CreateSharedCopy() const override;
  ISharedBitmap* CreateSharedCopy() override { return static_cast<const CSharedBitmap&>(*this).CreateSharedCopy(); }
  int GetShareCount() const override;
};

// A DIB section made by the bitmap itself.
class CDIBBitmap : public CSharedBitmap {
 public:
  // Empty when the width or the height is below 1; it still remembers the
  // depth, so that it resizes into one of that depth.
  CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel);

  void Attach(HBITMAP bitmap) override;
  // The native bitmap's depth, else the one asked for.
  int GetBitsPerPixel() const override;

 private:
  int32_t m_bitsPerPixel;
};

// Gives every pixel of a 32-bit bitmap alpha 255, for a picture known to be
// opaque: GDI leaves the alpha of what it draws into such a bitmap at 0,
// which a premultiplied blend would add onto its target at full strength.
// Other depths, and bitmaps without pixel memory, are left alone.
void MakeOpaque(CBitmap& bitmap);
// The same for the top-left part of that size alone (a picture of a part
// drawn into a larger one).
void MakeOpaque(CBitmap& bitmap, const Core::C2DSize& part);
// Zeroes the top-left part of that size of a 32-bit bitmap, as a new one
// reads; other depths are left alone.
void ClearPart(CBitmap& bitmap, const Core::C2DSize& part);

// A view of a native bitmap that somebody else owns (a surface's target):
// Detach takes the bitmap back out before the view goes, so that it is never
// deleted through the view.
class CBitmapAdapter : public CBitmap {
 public:
  explicit CBitmapAdapter(HBITMAP bitmap = nullptr) : CBitmap(bitmap) {}

  // The native bitmap, which the view then no longer holds.
  virtual HBITMAP Detach();
};

}  // namespace Graphics
}  // namespace Pollux
