/*
 * Images read their size and depth from the native bitmap at each call, and a shared copy is one
 * more holder of the same record, not a copy of the pixels.
 */
#include "graphics/bitmaps/Image.h"

#include "graphics/bitmaps/NativeBitmaps.h"

namespace Pollux {
namespace Graphics {

CImage::CImage(HBITMAP bitmap) : m_holder(bitmap) {}

CImage::CImage(CSharedBitmapHandle* record) : m_holder(record) {}

HBITMAP CImage::GetHandle() const { return m_holder.GetHandle(); }

Core::C2DSize CImage::GetSize() const { return GetBitmapSize(GetHandle()); }

int CImage::GetBitsPerPixel() const { return GetBitmapBitsPerPixel(GetHandle()); }

ISharedImage* CSharedImage::CreateSharedCopy() const {
  CSharedBitmapHandle* record = GetHolder().GetRecord();
  // A bare nullptr would be ambiguous between the two constructors.
  return record ? new CSharedImage(record) : new CSharedImage(static_cast<HBITMAP>(nullptr));
}

int CSharedImage::GetShareCount() const { return GetHolder().GetHolderCount(); }

}  // namespace Graphics
}  // namespace Pollux
