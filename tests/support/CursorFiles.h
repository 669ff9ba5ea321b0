// Cursor files (".cur") made by tests: one image with its AND and XOR masks
// in BMP form, at 1, 4, 8 or 32 bits, and the offsets of the fields tests
// damage.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Tests {

// Byte offsets in a file from MakeCursorFile.
constexpr size_t kCursorEntryLength = 6 + 8;    // the image's length in the directory
constexpr size_t kCursorEntryOffset = 6 + 12;   // the image's offset in the directory
constexpr size_t kCursorImage = 22;             // where the image (its header) starts
constexpr size_t kCursorBitCount = kCursorImage + 14;

inline void PutCursor16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}
inline void PutCursor32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A cursor file of one image. color(x, y) (y from the top) gives a colour
// 0xAARRGGBB at 32 bits, else an index into a table whose entry i is grey
// (i * 255 / (entries - 1)); hidden(x, y) sets the AND bit.
inline std::vector<uint8_t> MakeCursorFile(int width, int height, int bits, int hotX, int hotY,
                                           const std::function<uint32_t(int, int)>& color,
                                           const std::function<bool(int, int)>& hidden) {
  const size_t colorRow = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  const size_t maskRow = (static_cast<size_t>(width) + 31) / 32 * 4;
  const size_t entries = bits <= 8 ? size_t{1} << bits : 0;
  const size_t imageLength = 40 + entries * 4 + (colorRow + maskRow) * height;
  std::vector<uint8_t> bytes(kCursorImage + imageLength, 0);
  PutCursor16(bytes, 2, 2);  // a cursor
  PutCursor16(bytes, 4, 1);  // one image
  bytes[6] = static_cast<uint8_t>(width);
  bytes[7] = static_cast<uint8_t>(height);
  PutCursor16(bytes, 10, static_cast<uint32_t>(hotX));
  PutCursor16(bytes, 12, static_cast<uint32_t>(hotY));
  PutCursor32(bytes, kCursorEntryLength, static_cast<uint32_t>(imageLength));
  PutCursor32(bytes, kCursorEntryOffset, kCursorImage);
  const size_t header = kCursorImage;
  PutCursor32(bytes, header, 40);
  PutCursor32(bytes, header + 4, static_cast<uint32_t>(width));
  PutCursor32(bytes, header + 8, static_cast<uint32_t>(height * 2));
  PutCursor16(bytes, header + 12, 1);
  PutCursor16(bytes, kCursorBitCount, static_cast<uint32_t>(bits));
  size_t at = header + 40;
  for (size_t i = 0; i < entries; ++i, at += 4) {
    const uint8_t grey = static_cast<uint8_t>(entries > 1 ? i * 255 / (entries - 1) : 0);
    bytes[at] = bytes[at + 1] = bytes[at + 2] = grey;
  }
  const size_t colors = at;
  const size_t masks = colors + colorRow * height;
  for (int y = 0; y < height; ++y) {
    const size_t row = static_cast<size_t>(height - 1 - y);  // bottom-up
    for (int x = 0; x < width; ++x) {
      const uint32_t value = color(x, y);
      uint8_t* line = &bytes[colors + row * colorRow];
      if (bits == 32) {
        PutCursor32(bytes, colors + row * colorRow + x * 4, value);
      } else {
        const int perByte = 8 / bits;
        line[x / perByte] |= static_cast<uint8_t>(value << ((perByte - 1 - x % perByte) * bits));
      }
      if (hidden(x, y)) bytes[masks + row * maskRow + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return bytes;
}

inline bool WriteBytes(const std::string& linuxPath, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(linuxPath.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace Tests
