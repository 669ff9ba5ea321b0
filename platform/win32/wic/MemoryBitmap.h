// A picture the imaging component holds in its own memory, rows top-down.
// Its pixels never change once made (no method writes them), so a bitmap of
// a part of another one shares that one's memory instead of copying it.
#pragma once

#include "platform/win32/wic/ImagingObjects.h"

#include <memory>
#include <vector>

namespace Win32Imaging {

class MemoryBitmap : public SourceObject<IWICBitmap> {
 public:
  // A zeroed picture to be filled through Row before it is handed out; null
  // when the memory cannot be had.
  static MemoryBitmap* Create(unsigned width, unsigned height, const PixelFormat& format);

  BYTE* Row(unsigned y) { return m_first + y * m_stride; }
  const BYTE* Row(unsigned y) const { return m_first + y * m_stride; }
  // Bytes from one row to the next.
  size_t Stride() const { return m_stride; }

  HRESULT Produce(const WICRect& rectangle, BYTE* first, ptrdiff_t stride) override;

 protected:
  bool Answers(REFIID id) const override { return id == IID_IWICBitmapSource || id == IID_IWICBitmap; }

 private:
  friend HRESULT CopyOfSource(IWICBitmapSource*, const WICRect&, MemoryBitmap**);
  MemoryBitmap() = default;

  std::shared_ptr<std::vector<BYTE>> m_memory;
  BYTE* m_first = nullptr;
  size_t m_stride = 0;
};

// A picture of a rectangle of any source (the rectangle inside it): a
// component bitmap's memory shared where its pixels start on a byte, a copy
// otherwise.
HRESULT CopyOfSource(IWICBitmapSource* source, const WICRect& rectangle, MemoryBitmap** copy);

}  // namespace Win32Imaging
