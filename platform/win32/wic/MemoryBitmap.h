// A picture the imaging component holds in its own memory: rows top-down,
// each RowBytes long without padding.
#pragma once

#include "platform/win32/wic/ImagingObjects.h"

#include <vector>

namespace Win32Imaging {

class MemoryBitmap : public SourceObject<IWICBitmap> {
 public:
  // Null when the memory cannot be had.
  static MemoryBitmap* Create(unsigned width, unsigned height, const PixelFormat& format);

  BYTE* Row(unsigned y) { return m_pixels.data() + y * m_rowBytes; }
  const BYTE* Row(unsigned y) const { return m_pixels.data() + y * m_rowBytes; }
  size_t RowLength() const { return m_rowBytes; }

  HRESULT Produce(const WICRect& rectangle, BYTE* first, ptrdiff_t stride) override;

 protected:
  bool Answers(REFIID id) const override { return id == IID_IWICBitmapSource || id == IID_IWICBitmap; }

 private:
  MemoryBitmap() = default;

  size_t m_rowBytes = 0;
  std::vector<BYTE> m_pixels;
};

// A copy of a rectangle of any source (the rectangle inside it).
HRESULT CopyOfSource(IWICBitmapSource* source, const WICRect& rectangle, MemoryBitmap** copy);

}  // namespace Win32Imaging
