/*
 * Size, depth and pixel memory are read from the native bitmap at each call, so that they follow
 * an Attach. The depth then picks the row stride to clear or the kind of pixel access, while the
 * part functions work on 32-bit rows alone. Resize attaches a new native bitmap instead of
 * changing the old one, so other holders of the old record keep their picture. A CDIBBitmap also
 * remembers a depth, which outlasts its native bitmap.
 */
#include "graphics/bitmaps/Bitmap.h"

#include "graphics/bitmaps/CreateDIB.h"
#include "graphics/bitmaps/Image.h"
#include "graphics/bitmaps/NativeBitmaps.h"
#include "graphics/bitmaps/PixelAccess.h"
#include "graphics/surfaces/BitmapSurface.h"

#include <cstdint>
#include <cstring>

namespace Pollux {
namespace Graphics {

CBitmap::CBitmap(HBITMAP bitmap) : m_holder(bitmap) {}

CBitmap::CBitmap(CSharedBitmapHandle* record) : m_holder(record) {}

void CBitmap::Attach(HBITMAP bitmap) { m_holder.Attach(bitmap); }

HBITMAP CBitmap::GetHandle() const { return m_holder.GetHandle(); }

Core::C2DSize CBitmap::GetSize() const { return GetBitmapSize(GetHandle()); }

int CBitmap::GetBitsPerPixel() const { return GetBitmapBitsPerPixel(GetHandle()); }

const void* CBitmap::GetBits() const { return GetBitmapBits(GetHandle()); }

void* CBitmap::GetBits() { return GetBitmapBits(GetHandle()); }

IDrawSurface* CBitmap::CreateDrawSurface(IDrawSurface* compatible) const {
  return CreateBitmapDrawSurface(*this, compatible);
}

IDrawSurface* CBitmap::CreateDrawSurface(IDrawSurface* compatible) {
  // The cast picks the const overload; without it this function would call itself without end.
  return static_cast<const CBitmap&>(*this).CreateDrawSurface(compatible);
}

namespace {

// Calls rowWork(first pixel, count) for each row of the top-left part of a
// 32-bit bitmap (the part cut to the bitmap); nothing for other depths.
template <class RowWork>
void ForEachPartRow(CBitmap& bitmap, const Core::C2DSize& part, RowWork rowWork) {
  auto* pixels = static_cast<uint32_t*>(bitmap.GetBits());
  if (pixels == nullptr || GetBitmapBitsPerPixel(bitmap.GetHandle()) != 32) return;
  const Core::C2DSize size = bitmap.GetSize();
  // A part of 50 x 10 in a bitmap of 40 x 30 is cut to 40 x 10: its top row starts at pixel 29 *
  // 40 = 1160, its last at 20 * 40 = 800.
  const int width = part.width < size.width ? part.width : size.width;
  const int height = part.height < size.height ? part.height : size.height;
  // A negative size must stop here, since as a size_t it would become a huge count.
  if (width <= 0 || height <= 0) return;
  // 32-bit rows have no padding; the top row is the last in memory.
  for (int y = 0; y < height; ++y)
    rowWork(pixels + static_cast<size_t>(size.height - 1 - y) * static_cast<size_t>(size.width),
            static_cast<size_t>(width));
}

}  // namespace

void MakeOpaque(CBitmap& bitmap) { MakeOpaque(bitmap, bitmap.GetSize()); }

void MakeOpaque(CBitmap& bitmap, const Core::C2DSize& part) {
  ForEachPartRow(bitmap, part, [](uint32_t* pixel, size_t count) {
    // Sets the alpha byte and keeps the colour: 0x00102030 becomes 0xFF102030.
    for (uint32_t* end = pixel + count; pixel != end; ++pixel) *pixel |= 0xFF000000u;
  });
}

void ClearPart(CBitmap& bitmap, const Core::C2DSize& part) {
  ForEachPartRow(bitmap, part, [](uint32_t* pixel, size_t count) { std::memset(pixel, 0, count * sizeof(uint32_t)); });
}

void CBitmap::Clear() {
  void* bits = GetBits();
  if (bits == nullptr) return;
  const Core::C2DSize size = GetSize();
  size_t stride = 0;
  switch (GetBitmapBitsPerPixel(GetHandle())) {
    case 8: stride = CDIB8MonoIterator::GetRowStride(size.width); break;
    case 16: stride = CDIB16BGRIterator::GetRowStride(size.width); break;
    case 24: stride = CDIB24BGRIterator::GetRowStride(size.width); break;
    case 32: stride = CDIB32BGRIterator::GetRowStride(size.width); break;
    default: return;
  }
  // The stride counts the padding too, so one call covers all rows, whichever way up they are
  // stored.
  std::memset(bits, 0, stride * static_cast<size_t>(size.height));
}

IImage* CBitmap::CreateImage() const { return new CSharedImage(m_holder.GetRecord()); }

IRGBPixelAccess* CBitmap::CreatePixelAccess() const {
  void* bits = GetBitmapBits(GetHandle());
  if (bits == nullptr) return nullptr;
  const Core::C2DSize size = GetSize();
  switch (GetBitmapBitsPerPixel(GetHandle())) {
    case 8: return new TDIBPixelAccess<CDIB8MonoIterator>(bits, size);
    case 16: return new TDIBPixelAccess<CDIB16BGRIterator>(bits, size);
    case 24: return new TDIBPixelAccess<CDIB24BGRIterator>(bits, size);
    case 32: return new TDIBPixelAccess<CDIB32BGRIterator>(bits, size);
    // Depths such as 1 and 4 bits get here, and the access works through the bitmap, not its
    // memory.
    default: return new CSysBitmapPixelAccess(*this);
  }
}

IRGBPixelAccess* CBitmap::CreatePixelAccess() { return static_cast<const CBitmap&>(*this).CreatePixelAccess(); }

void CBitmap::Resize(const Core::C2DSize& size) {
  if (size.width < 1 || size.height < 1) {
    Attach(nullptr);
    return;
  }
  // Resizing to the current size keeps the picture: callers need not check.
  if (GetHandle() != nullptr && size == GetSize()) return;
  // The depth is read before Attach drops the old bitmap. An emptied CDIBBitmap answers with its
  // remembered depth, so resizing to (0, 0) and then to (64, 64) keeps the depth. The old picture
  // is not copied, and a failed CreateDIB leaves the bitmap empty.
  Attach(CreateDIB(size, GetBitsPerPixel()));
}

ISharedBitmap* CSharedBitmap::CreateSharedCopy() const {
  CSharedBitmapHandle* record = GetHolder().GetRecord();
  // The cast is needed because a bare nullptr fits both constructors.
  return record ? new CSharedBitmap(record) : new CSharedBitmap(static_cast<HBITMAP>(nullptr));
}

int CSharedBitmap::GetShareCount() const { return GetHolder().GetHolderCount(); }

CDIBBitmap::CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel) : m_bitsPerPixel(bitsPerPixel) {
  Attach(CreateDIB(size, bitsPerPixel));
}

void CDIBBitmap::Attach(HBITMAP bitmap) {
  CSharedBitmap::Attach(bitmap);
  const int depth = GetBitmapBitsPerPixel(bitmap);
  // No bitmap reads as depth 0 and leaves the remembered depth alone.
  if (depth != 0) m_bitsPerPixel = depth;
}

int CDIBBitmap::GetBitsPerPixel() const {
  const int depth = CSharedBitmap::GetBitsPerPixel();
  return depth != 0 ? depth : m_bitsPerPixel;
}

HBITMAP CBitmapAdapter::Detach() { return GetHolder().Detach(); }

}  // namespace Graphics
}  // namespace Pollux
