#include "platform/win32/wic/MemoryBitmap.h"

#include <cstring>
#include <new>

namespace Win32Imaging {

MemoryBitmap* MemoryBitmap::Create(unsigned width, unsigned height, const PixelFormat& format) {
  MemoryBitmap* bitmap = new (std::nothrow) MemoryBitmap;
  if (!bitmap) return nullptr;
  bitmap->SetPicture(width, height, format);
  bitmap->m_rowBytes = RowBytes(format, width);
  try {
    bitmap->m_pixels.resize(bitmap->m_rowBytes * height);
  } catch (const std::bad_alloc&) {
    bitmap->Release();
    return nullptr;
  }
  return bitmap;
}

HRESULT MemoryBitmap::Produce(const WICRect& rectangle, BYTE* first, ptrdiff_t stride) {
  const size_t bits = static_cast<size_t>(Format().bitsPerPixel);
  const size_t from = static_cast<size_t>(rectangle.X) * bits, count = static_cast<size_t>(rectangle.Width) * bits;
  for (INT i = 0; i < rectangle.Height; ++i) {
    const BYTE* in = Row(static_cast<unsigned>(rectangle.Y + i));
    BYTE* out = first + i * stride;
    if (bits >= 8) {
      std::memcpy(out, in + from / 8, count / 8);
    } else {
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
  MemoryBitmap* bitmap =
      MemoryBitmap::Create(static_cast<unsigned>(rectangle.Width), static_cast<unsigned>(rectangle.Height), *format);
  if (!bitmap) return E_OUTOFMEMORY;
  if (Source* own = SourceOf(source)) {
    result = own->Produce(rectangle, bitmap->Row(0), static_cast<ptrdiff_t>(bitmap->RowLength()));
  } else {
    // Anyone else's source is read through its interface.
    const size_t row = bitmap->RowLength();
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
