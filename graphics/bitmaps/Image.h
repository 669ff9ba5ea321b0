// Images: pictures that are only drawn, held through the shared handle
// record like bitmaps (an image made from a bitmap shares its native bitmap).
#pragma once

#include "graphics/bitmaps/BitmapInterfaces.h"
#include "graphics/bitmaps/SharedBitmapHandle.h"

namespace Pollux {
namespace Graphics {

class CImage : public virtual IImage {
 public:
  explicit CImage(HBITMAP bitmap = nullptr);
  explicit CImage(CSharedBitmapHandle* record);
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  HBITMAP GetHandle() const override;
  HBITMAP GetHandle() override { return static_cast<const CImage&>(*this).GetHandle(); }
  Core::C2DSize GetSize() const override;
  int GetBitsPerPixel() const override;

 protected:
  const CSharedBitmapHolder& GetHolder() const { return m_holder; }

 private:
  CSharedBitmapHolder m_holder;
};

class CSharedImage : public CImage, public virtual ISharedImage {
 public:
  explicit CSharedImage(HBITMAP bitmap = nullptr) : CImage(bitmap) {}
  explicit CSharedImage(CSharedBitmapHandle* record) : CImage(record) {}

  ISharedImage* CreateSharedCopy() const override;
  ISharedImage* CreateSharedCopy() override { return static_cast<const CSharedImage&>(*this).CreateSharedCopy(); }
  int GetShareCount() const override;
};

}  // namespace Graphics
}  // namespace Pollux
