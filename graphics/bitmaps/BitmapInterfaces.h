// The picture types of the graphics code. An image is a picture that is
// drawn; a bitmap is also drawn into, and its pixels can be read and
// written. Implementations hold their native bitmap through one shared
// handle record (SharedBitmapHandle.h), so that copies, images made from a
// bitmap and a surface's view of its bitmap share one native bitmap.
//
// Where an operation comes in a const and a non-const form, both behave the
// same.
#pragma once

#include "core/geometry/Geometry2D.h"
#include "graphics/color/RGBColor.h"

#include <windows.h>

namespace Pollux {
namespace Graphics {

class IDrawSurface;
class IImage;

// Reads and writes single pixels as colours; positions are not checked, the
// caller keeps them inside the picture.
class IRGBPixelAccess {
 public:
  virtual CRGBColor GetPixel(const Core::C2DPoint& position) = 0;
  virtual void SetPixel(const Core::C2DPoint& position, const CRGBColor& color) = 0;
  virtual ~IRGBPixelAccess() = default;
};

class IBitmap {
 public:
  virtual HBITMAP GetHandle() const = 0;
  // (0, 0) without a native bitmap.
  virtual Core::C2DSize GetSize() const = 0;
  virtual int GetBitsPerPixel() const = 0;
  // The pixel memory of a DIB section; null for other bitmaps.
  virtual const void* GetBits() const = 0;
  virtual void* GetBits() = 0;
  // A surface drawing into the bitmap, compatible with the given one (the
  // screen's when null), or null; the caller deletes it, before the bitmap.
  virtual IDrawSurface* CreateDrawSurface(IDrawSurface* compatible) const = 0;
  virtual IDrawSurface* CreateDrawSurface(IDrawSurface* compatible) = 0;
  // Black, and transparent for 32 bits.
  virtual void Clear() = 0;
  // An image sharing the native bitmap; the caller deletes it.
  virtual IImage* CreateImage() const = 0;
  // Pixel access on the bitmap, or null; the caller deletes it, before the
  // bitmap.
  virtual IRGBPixelAccess* CreatePixelAccess() const = 0;
  virtual IRGBPixelAccess* CreatePixelAccess() = 0;
  virtual ~IBitmap() = default;
};

class ISharedBitmap : public virtual IBitmap {
 public:
  // Another holder of the same native bitmap; the caller deletes it.
  virtual ISharedBitmap* CreateSharedCopy() const = 0;
  virtual ISharedBitmap* CreateSharedCopy() = 0;
  // How many holders share the native bitmap.
  virtual int GetShareCount() const = 0;
};

class IImage {
 public:
  virtual HBITMAP GetHandle() const = 0;
  virtual HBITMAP GetHandle() = 0;
  virtual Core::C2DSize GetSize() const = 0;
  virtual int GetBitsPerPixel() const = 0;
  virtual ~IImage() = default;
};

class ISharedImage : public virtual IImage {
 public:
  virtual ISharedImage* CreateSharedCopy() const = 0;
  virtual ISharedImage* CreateSharedCopy() = 0;
  virtual int GetShareCount() const = 0;
};

}  // namespace Graphics
}  // namespace Pollux
