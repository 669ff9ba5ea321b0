/*
 * Decodes the first image of an in-memory cursor file into top-down pixels and a mask with one
 * byte per pixel. It follows the directory entry to the image, checks the header, then works out
 * where the colour table, colour rows and mask rows lie. The pixel loop has no bounds checks of
 * its own beyond the table index, so those checks must stay ahead of it. The caller's image is
 * replaced only on success.
 */
#include "platform/win32/user/CursorFile.h"

#include "platform/win32/LittleEndian.h"

namespace Win32StandIn {

namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;

// Rows are padded to 32 bits.
size_t RowBytes(size_t width, size_t bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace

bool ReadCursorFile(const uint8_t* bytes, size_t size, CursorImage& image) {
  if (!bytes || size < kDirectorySize + kEntrySize) return false;
  if (Little16(bytes) != 0 || Little16(bytes + 2) != 2) return false;
  const size_t count = Little16(bytes + 4);
  // The whole directory must be present though only its first entry is used: three entries need 6
  // + 3 * 16 = 54 bytes.
  if (count == 0 || size < kDirectorySize + count * kEntrySize) return false;

  const uint8_t* entry = bytes + kDirectorySize;
  const POINT hotSpot{static_cast<LONG>(Little16(entry + 4)), static_cast<LONG>(Little16(entry + 6))};
  // Held in 64 bits so the sum below cannot wrap: 0xFFFFFFF0 + 0x40 would come out as 0x30 in 32
  // bits and pass.
  const uint64_t length = Little32(entry + 8);
  const uint64_t offset = Little32(entry + 12);
  if (length < kInfoHeaderSize || offset + length > size) return false;

  const uint8_t* data = bytes + offset;
  const uint32_t headerSize = Little32(data);
  const int32_t width = static_cast<int32_t>(Little32(data + 4));
  const int32_t doubleHeight = static_cast<int32_t>(Little32(data + 8));
  const uint16_t planes = Little16(data + 12);
  const uint16_t bits = Little16(data + 14);
  const uint32_t compression = Little32(data + 16);
  const uint32_t colorsUsed = Little32(data + 32);
  if (headerSize < kInfoHeaderSize || headerSize > length) return false;
  // Both masks are stacked in the height; a top-down image is no cursor image.
  if (width <= 0 || width > kLargestCursorSide || doubleHeight <= 0 || doubleHeight % 2 != 0 ||
      doubleHeight / 2 > kLargestCursorSide)
    return false;
  if (planes != 1 || compression != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 32) return false;
  const int32_t height = doubleHeight / 2;
  // The hot spot comes from unsigned 16-bit fields, so it needs no test against zero.
  if (hotSpot.x >= width || hotSpot.y >= height) return false;

  const uint64_t tableLimit = bits <= 8 ? (uint64_t{1} << bits) : 0;
  // A count of 0 means a full table, 16 entries at 4 bits. At 32 bits there is no table and the
  // count is ignored.
  const uint64_t tableCount = bits <= 8 ? (colorsUsed != 0 ? colorsUsed : tableLimit) : 0;
  if (tableCount > tableLimit) return false;
  const uint64_t colorRow = RowBytes(static_cast<size_t>(width), bits);
  const uint64_t maskRow = RowBytes(static_cast<size_t>(width), 1);
  const uint64_t tableOffset = headerSize;
  const uint64_t colorOffset = tableOffset + tableCount * 4;
  const uint64_t maskOffset = colorOffset + colorRow * static_cast<uint64_t>(height);
  // The mask comes last, so this one test covers table and colour rows too. A 32 x 32 image at 4
  // bits with a 40-byte header has colours at 40 + 64 = 104, its mask at 104 + 16 * 32 = 616 and
  // its end at 616 + 4 * 32 = 744.
  if (maskOffset + maskRow * static_cast<uint64_t>(height) > length) return false;

  CursorImage read;
  read.width = width;
  read.height = height;
  read.hotSpot = hotSpot;
  read.bitsPerPixel = bits;
  read.colors.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  read.andMask.resize(read.colors.size());
  const uint8_t* table = data + tableOffset;
  for (int32_t y = 0; y < height; ++y) {
    // Bottom-up rows.
    const uint8_t* colorLine = data + colorOffset + colorRow * static_cast<uint64_t>(height - 1 - y);
    const uint8_t* maskLine = data + maskOffset + maskRow * static_cast<uint64_t>(height - 1 - y);
    for (int32_t x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
      read.andMask[at] = (maskLine[x / 8] >> (7 - x % 8)) & 1;
      uint32_t color = 0;
      if (bits == 32) {
        const uint8_t* pixel = colorLine + x * 4;
        color = (static_cast<uint32_t>(pixel[3]) << 24) | (static_cast<uint32_t>(pixel[2]) << 16) |
                (static_cast<uint32_t>(pixel[1]) << 8) | pixel[0];
      } else {
        const int perByte = 8 / bits;
        // Leftmost pixels sit in the high bits here too: at 4 bits, x = 2 shifts byte 1 by 4 and x
        // = 3 by 0.
        const int shift = (perByte - 1 - x % perByte) * bits;
        const uint32_t index = (colorLine[x / perByte] >> shift) & ((1u << bits) - 1);
        // An index past the table reads black.
        if (index < tableCount) {
          // Table entries are four bytes in blue, green, red order; the fourth is ignored.
          const uint8_t* entryColor = table + index * 4;
          color = (static_cast<uint32_t>(entryColor[2]) << 16) | (static_cast<uint32_t>(entryColor[1]) << 8) |
                  entryColor[0];
        }
        // Indexed colours become opaque, including those past the table; 32-bit pixels keep their
        // stored alpha.
        color |= 0xFF000000u;
      }
      read.colors[at] = color;
    }
  }
  image = std::move(read);
  return true;
}

}  // namespace Win32StandIn
