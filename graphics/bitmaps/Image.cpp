#include "graphics/bitmaps/Image.h"

#include "graphics/bitmaps/NativeBitmaps.h"

namespace Pollux {
namespace Graphics {

CImage::CImage(HBITMAP bitmap) : m_record(CSharedBitmapHandle::Create(bitmap)) {}

CImage::CImage(CSharedBitmapHandle* record) : m_record(record) {
  if (m_record) m_record->AddHolder();
}

CImage::~CImage() {
  if (m_record) m_record->Release();
}

HBITMAP CImage::GetHandle() const { return m_record ? m_record->GetHandle() : nullptr; }

Core::C2DSize CImage::GetSize() const { return GetBitmapSize(GetHandle()); }

int CImage::GetBitsPerPixel() const { return GetBitmapBitsPerPixel(GetHandle()); }

ISharedImage* CSharedImage::CreateSharedCopy() const {
  return GetRecord() ? new CSharedImage(GetRecord()) : new CSharedImage(static_cast<HBITMAP>(nullptr));
}

int CSharedImage::GetShareCount() const { return GetRecord() ? GetRecord()->GetHolderCount() : 0; }

}  // namespace Graphics
}  // namespace Pollux
