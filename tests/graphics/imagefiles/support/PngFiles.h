// PNG files made with libpng for the image reader tests, and the patching
// of header fields that libpng would not write.
#pragma once

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

namespace ImageFileTest {

struct PngPicture {
  int width = 1;
  int height = 1;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  // The picture's rows from the top, each in PNG's own packed sample format
  // (16-bit samples big-endian).
  std::vector<std::string> rows;
  std::vector<png_color> palette;
  // Transparency: alpha per palette entry, or the one transparent colour of
  // grey (gray) and RGB pictures.
  std::vector<png_byte> paletteAlpha;
  bool transparentColor = false;
  png_color_16 transparent{};
};

inline void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
inline void FlushNothing(png_structp) {}

// The PNG file's bytes; empty when libpng refuses the picture.
inline std::string MakePng(const PngPicture& picture) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  for (const std::string& row : picture.rows) rows.push_back(reinterpret_cast<png_bytep>(const_cast<char*>(row.data())));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::string();
  }
  png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
               picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!picture.palette.empty()) {
    png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
  }
  if (!picture.paletteAlpha.empty() || picture.transparentColor) {
    png_set_tRNS(png, info, picture.paletteAlpha.empty() ? nullptr : picture.paletteAlpha.data(),
                 static_cast<int>(picture.paletteAlpha.size()), picture.transparentColor ? &picture.transparent : nullptr);
  }
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

inline void PutBig32(std::string& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// Changes the header's width and height and makes its checksum fit again.
inline void PatchPngSize(std::string& bytes, uint32_t width, uint32_t height) {
  PutBig32(bytes, 16, width);
  PutBig32(bytes, 20, height);
  const auto* chunk = reinterpret_cast<const Bytef*>(bytes.data() + 12);
  PutBig32(bytes, 29, static_cast<uint32_t>(crc32(0, chunk, 17)));
}

}  // namespace ImageFileTest
