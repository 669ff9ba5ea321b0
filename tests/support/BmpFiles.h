// BMP files written byte by byte for the tests of the bitmap loader and the
// image readers: a 14-byte file header, an information header of 40, 108 or
// 124 bytes, bit-field masks, a colour table and rows padded to 4 bytes.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Tests {

struct BmpPicture {
  int width = 1;
  int height = 1;  // negative: rows stored top-down
  int bits = 24;
  uint32_t compression = 0;  // 0 plain, 3 bit fields
  uint32_t infoBytes = 40;   // 40, 108 or 124
  // Red, green, blue, alpha: after a 40-byte header (three of them) when the
  // compression is 3, inside a longer header always.
  uint32_t masks[4] = {0, 0, 0, 0};
  // The colour table as blue, green, red entries; biClrUsed is its size.
  std::vector<uint32_t> colors;  // 0x00RRGGBB
  // The picture's rows from the top, each unpadded in the file's format.
  std::vector<std::string> rows;
};

inline void PutLittle(std::string& bytes, size_t offset, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string MakeBmp(const BmpPicture& spec) {
  const bool maskWords = spec.compression == 3 && spec.infoBytes == 40;
  const uint32_t tableStart = 14 + spec.infoBytes + (maskWords ? 12 : 0);
  const uint32_t dataOffset = tableStart + static_cast<uint32_t>(spec.colors.size()) * 4;
  const size_t rowBytes = (static_cast<size_t>(spec.width) * spec.bits + 31) / 32 * 4;
  std::string bytes(dataOffset, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLittle(bytes, 10, dataOffset, 4);
  PutLittle(bytes, 14, spec.infoBytes, 4);
  PutLittle(bytes, 18, static_cast<uint32_t>(spec.width), 4);
  PutLittle(bytes, 22, static_cast<uint32_t>(spec.height), 4);
  PutLittle(bytes, 26, 1, 2);
  PutLittle(bytes, 28, static_cast<uint32_t>(spec.bits), 2);
  PutLittle(bytes, 30, spec.compression, 4);
  PutLittle(bytes, 46, static_cast<uint32_t>(spec.colors.size()), 4);
  if (maskWords) {
    for (int i = 0; i < 3; ++i) PutLittle(bytes, 54 + 4 * i, spec.masks[i], 4);
  } else if (spec.infoBytes > 40) {
    for (int i = 0; i < 4; ++i) PutLittle(bytes, 54 + 4 * i, spec.masks[i], 4);
  }
  for (size_t i = 0; i < spec.colors.size(); ++i) PutLittle(bytes, tableStart + 4 * i, spec.colors[i], 4);
  const int count = static_cast<int>(spec.rows.size());
  for (int i = 0; i < count; ++i) {
    // Bottom-up files start with the picture's last row.
    std::string row = spec.rows[spec.height < 0 ? i : count - 1 - i];
    row.resize(rowBytes, '\0');
    bytes += row;
  }
  PutLittle(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
  return bytes;
}

// Pixel bytes of a row, from values of the given byte size (little-endian).
inline std::string PixelBytes(const std::vector<uint32_t>& values, int bytesEach) {
  std::string row;
  for (uint32_t value : values) {
    for (int i = 0; i < bytesEach; ++i) row += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  return row;
}

// A 24-bit picture of one grey (0x606060) throughout: a knob's strip of
// frames that shows the same wherever it is drawn.
inline std::string MakeGreyBmp(int width, int height) {
  BmpPicture picture;
  picture.width = width;
  picture.height = height;
  picture.rows.assign(static_cast<size_t>(height), std::string(static_cast<size_t>(width) * 3, '\x60'));
  return MakeBmp(picture);
}

inline bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace Tests
