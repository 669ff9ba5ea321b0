/*
 * Keeps pixels in memory that several bitmaps can share. A bitmap is a view: m_first points at its
 * first pixel, m_stride steps to the next row, and the shared m_memory keeps the bytes alive as
 * long as some view needs them. CopyOfSource turns any source into such a bitmap, by sharing where
 * it can and by copying otherwise.
 */
#include "platform/win32/wic/MemoryBitmap.h"

#include <cstring>
#include <new>

namespace Win32Imaging {

// Returns a zero-filled bitmap with one reference, or null without memory; limits on the size are
// the caller's task.
MemoryBitmap* MemoryBitmap::Create(unsigned width, unsigned height, const PixelFormat& format) {
  MemoryBitmap* bitmap = new (std::nothrow) MemoryBitmap;
  if (!bitmap) return nullptr;
  bitmap->SetPicture(width, height, format);
  bitmap->m_stride = RowBytes(format, width);
  try {
    bitmap->m_memory = std::make_shared<std::vector<BYTE>>(bitmap->m_stride * height);
  } catch (const std::bad_alloc&) {
    // Drops the only reference, which deletes the half-made bitmap.
    bitmap->Release();
    return nullptr;
  }
  bitmap->m_first = bitmap->m_memory->data();
  return bitmap;
}

HRESULT MemoryBitmap::Produce(const WICRect& rectangle, BYTE* first, ptrdiff_t stride) {
  const size_t bits = static_cast<size_t>(Format().bitsPerPixel);
  // Offsets are counted in bits, so one formula serves all depths: X 5 and Width 10 at 1 bit give
  // from 5 and count 10.
  const size_t from = static_cast<size_t>(rectangle.X) * bits, count = static_cast<size_t>(rectangle.Width) * bits;
  for (INT i = 0; i < rectangle.Height; ++i) {
    const BYTE* in = Row(static_cast<unsigned>(rectangle.Y + i));
    BYTE* out = first + i * stride;
    if (bits >= 8) {
      std::memcpy(out, in + from / 8, count / 8);
    } else {
      // Shifts the pixels so that the first one lands in the high bit of out, wherever it was in
      // its source byte.
      CopyBits(in, from, out, 0, count);
    }
  }
  return S_OK;
}

HRESULT CopyOfSource(IWICBitmapSource* source, const WICRect& rectangle, MemoryBitmap** copy) {
  *copy = nullptr;
  WICPixelFormatGUID id;
  HRESULT result = source->GetPixelFormat(&id);
  if (FAILED(result)) return result;
  const PixelFormat* format = FindPixelFormat(id);
  if (!format) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  const auto* parent = dynamic_cast<const MemoryBitmap*>(SourceOf(source));
  // Smaller pixels cannot be shared, as m_first addresses whole bytes and a part may start in the
  // middle of one.
  if (parent && format->bitsPerPixel >= 8) {
    MemoryBitmap* part = new (std::nothrow) MemoryBitmap;
    if (!part) return E_OUTOFMEMORY;
    part->SetPicture(static_cast<unsigned>(rectangle.Width), static_cast<unsigned>(rectangle.Height), *format);
    part->m_memory = parent->m_memory;
    part->m_stride = parent->m_stride;
    // With 24 bits, a parent stride of 300, X 10 and Y 2, the part starts 2 * 300 + 10 * 3 = 630
    // bytes in. It keeps the stride of 300, however narrow it is.
    part->m_first = parent->m_first + static_cast<size_t>(rectangle.Y) * parent->m_stride +
                    static_cast<size_t>(rectangle.X) * static_cast<size_t>(format->bitsPerPixel / 8);
    *copy = part;
    return S_OK;
  }
  MemoryBitmap* bitmap =
      MemoryBitmap::Create(static_cast<unsigned>(rectangle.Width), static_cast<unsigned>(rectangle.Height), *format);
  if (!bitmap) return E_OUTOFMEMORY;
  // Calling Produce directly skips the bounds check and the injected failure of CopyPixels, so the
  // rectangle must already lie inside the source.
  if (Source* own = SourceOf(source)) {
    result = own->Produce(rectangle, bitmap->Row(0), static_cast<ptrdiff_t>(bitmap->Stride()));
  } else {
    // Anyone else's source is read through its interface.
    const size_t row = bitmap->Stride();
    result = source->CopyPixels(&rectangle, static_cast<UINT>(row), static_cast<UINT>(row * rectangle.Height),
                                bitmap->Row(0));
  }
  if (FAILED(result)) {
    bitmap->Release();
    return result;
  }
  *copy = bitmap;
  return S_OK;
}

}  // namespace Win32Imaging
