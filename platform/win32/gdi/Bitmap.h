// A GDI bitmap: real pixel memory in one of GDI's formats, wrapped by a
// pixman image (no copy) where pixman has that format.
//
// DIB sections keep Windows' layout, since product code writes their memory
// directly: rows padded to 4 bytes, bottom-up unless made with a negative
// height; 32-bit pixels are blue, green, red, alpha (premultiplied), 24-bit
// blue, green, red, 16-bit x-5-5-5, 8, 4 and 1 bit an index into the colour
// table, the leftmost pixel in the high bits of a byte. Device-dependent
// bitmaps use the same formats with top-down rows.
#pragma once

#include "platform/win32/gdi/GdiObjects.h"

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Win32Gdi {

class Bitmap : public GdiObject {
 public:
  struct Format {
    int bitsPerPixel = 32;
    bool bottomUp = false;
    bool dibSection = false;
    // Colour table of 1-, 4- and 8-bit bitmaps; missing entries are black.
    std::vector<RGBQUAD> colors;
  };

  // A zeroed bitmap; null (with the last error set) when the size or format
  // is not possible or the memory cannot be had.
  static std::shared_ptr<Bitmap> Create(int width, int height, Format format);
  ~Bitmap() override;

  int Describe(int size, void* buffer) const override;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int BitsPerPixel() const { return m_format.bitsPerPixel; }
  bool IsDIBSection() const { return m_format.dibSection; }
  const Format& GetFormat() const { return m_format; }
  // Whether the fourth byte of 32-bit pixels is alpha (DIB sections) rather
  // than unused (device-dependent bitmaps).
  bool HasAlphaChannel() const { return m_format.bitsPerPixel == 32 && m_format.dibSection; }
  // The pixel memory (its lowest address) and the bytes of one row.
  uint8_t* Memory() const { return m_memory.get(); }
  size_t RowBytes() const { return m_rowBytes; }
  // Row y, counted from the top of the picture.
  uint8_t* Row(int y) const { return m_memory.get() + (m_format.bottomUp ? m_height - 1 - y : y) * m_rowBytes; }
  // Bytes from one row to the one below it in the picture.
  ptrdiff_t Stride() const {
    return m_format.bottomUp ? -static_cast<ptrdiff_t>(m_rowBytes) : static_cast<ptrdiff_t>(m_rowBytes);
  }
  // pixman's view of the pixels (a8r8g8b8 or x8r8g8b8, r8g8b8, x1r5g5b5, or
  // c8 with the colour table); null for 1 and 4 bits, whose bit order pixman
  // does not share. Writes through pixman into an 8-bit bitmap would need its
  // table of nearest colours (pixman_indexed_t::ent), which is left at 0:
  // blits write indexed bitmaps themselves (Encode).
  pixman_image_t* Image() const { return m_image; }
  // A new pixman image over the same pixels, read as format (another one of
  // the same depth: x8r8g8b8 reads 32-bit pixels as opaque), with the colour
  // table of an 8-bit bitmap; the caller unreferences it. Null where Image()
  // is null. Blits that transform or filter their source use one of their
  // own, so that the bitmap's image keeps no such setting.
  pixman_image_t* CreateView(pixman_format_code_t format) const;
  // A new bitmap of the same size and format holding a copy of the pixels.
  std::shared_ptr<Bitmap> Copy() const;

  // The stored value nearest to a colour, and the colour of a stored value.
  uint32_t Encode(COLORREF color) const;
  COLORREF Decode(uint32_t value) const;
  // One pixel, inside the bitmap.
  uint32_t Read(int x, int y) const;
  void Write(int x, int y, uint32_t value);
  // Fills boxes inside the bitmap with a colour, as plain GDI writes do:
  // 32-bit pixels get alpha 0.
  void Fill(const pixman_box32_t* boxes, int count, COLORREF color);

 private:
  struct FreeMemory {
    void operator()(uint8_t* memory) const;
  };
  using PixelMemory = std::unique_ptr<uint8_t, FreeMemory>;

  Bitmap(int width, int height, Format format, PixelMemory memory, size_t rowBytes);
  bool IsIndexed() const { return m_format.bitsPerPixel <= 8; }

  const int m_width;
  const int m_height;
  const Format m_format;
  const PixelMemory m_memory;
  const size_t m_rowBytes;
  std::unique_ptr<pixman_indexed_t> m_indexed;
  pixman_image_t* m_image = nullptr;
};

}  // namespace Win32Gdi
