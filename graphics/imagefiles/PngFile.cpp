// PNG files through libpng. libpng reports errors by longjmp back to the
// set-jump point, which skips every frame in between without running
// destructors; so the libpng calls live in one function with plain locals
// only, and what it makes (the bitmap, the row array) is released by its
// caller on every path.
#include "core/system/FileSystem.h"
#include "graphics/bitmaps/CreateDIB.h"
#include "graphics/imagefiles/ImageFiles.h"
#include "graphics/imagefiles/Pixels32.h"

#include <wincrt.h>

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace Pollux {
namespace Graphics {

namespace {

constexpr png_alloc_size_t kMaximumChunkBytes = 8000000;
constexpr png_uint_32 kMaximumChunks = 1000;

// What the decoding makes; the caller releases it whatever the outcome.
struct PngDecoding {
  FILE* file = nullptr;
  HBITMAP bitmap = nullptr;
  png_bytep* rows = nullptr;
};

// Decodes the open file into decoding->bitmap as alpha, red, green, blue
// bytes per pixel; false on any error (the bitmap may then be half written).
bool DecodePng(PngDecoding* decoding) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, decoding->file);
  // libpng refuses larger headers itself; the pixel count is checked below.
  png_set_user_limits(png, kMaximumPictureSide, kMaximumPictureSide);
  // Compressed texts and profiles may unpack to at most 8 MB, and a file may
  // hold at most 1,000 ancillary chunks.
  png_set_chunk_malloc_max(png, kMaximumChunkBytes);
  png_set_chunk_cache_max(png, kMaximumChunks);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0, compression = 0, filter = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, &compression, &filter);
  if (width < 1 || height < 1 || width > kMaximumPictureSide || height > kMaximumPictureSide ||
      static_cast<uint64_t>(width) * height > kMaximumPicturePixels) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }

  // Every row arrives as alpha, red, green, blue bytes.
  const bool grey = (colorType & PNG_COLOR_MASK_COLOR) == 0;
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (bitDepth < 8) {
    // Grey levels of 1, 2 or 4 bits are scaled up to 8 bits (packing alone
    // would leave them as small numbers); palette indexes are unpacked.
    if (grey) png_set_expand_gray_1_2_4_to_8(png);
    png_set_packing(png);
  }
  if (grey) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
  png_set_swap_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }

  decoding->bitmap = CreateDIB(Core::C2DSize(static_cast<int>(width), static_cast<int>(height)), 32);
  uint8_t* pixels = nullptr;
  size_t pixelCount = 0;
  if (!GetPixels32(decoding->bitmap, pixels, pixelCount)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  decoding->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (decoding->rows == nullptr) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Picture row i is memory row height - 1 - i.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (png_uint_32 i = 0; i < height; ++i) decoding->rows[i] = pixels + (height - 1 - i) * rowBytes;
  png_read_image(png, decoding->rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

uint32_t Big32(const unsigned char* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// A chunk type is four ASCII letters.
bool IsChunkType(const unsigned char* type) {
  for (int i = 0; i < 4; ++i) {
    const unsigned char c = type[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// True when every chunk up to the end has a type of four letters and a
// length field that stays inside the file. libpng allocates an ancillary
// chunk's whole length before reading it, so a few bytes claiming a 2 GB text
// chunk would otherwise cost 2 GB; and the walk stops at the first chunk that
// is not one (a file of zeros is refused at its first chunk, not walked
// twelve bytes at a time).
bool ChunksFitFile(FILE* file, uint64_t length) {
  uint64_t offset = 8;  // after the signature
  unsigned char header[8];
  bool fits = true;
  while (offset + 8 <= length) {
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0 || std::fread(header, 1, 8, file) != 8) break;
    const uint64_t dataBytes = Big32(header);
    if (!IsChunkType(header + 4) || dataBytes > 0x7FFFFFFFu || dataBytes + 12 > length - offset) {
      fits = false;
      break;
    }
    offset += dataBytes + 12;
    if (std::memcmp(header + 4, "IEND", 4) == 0) break;
  }
  return fits && std::fseek(file, 0, SEEK_SET) == 0;
}

}  // namespace

bool ReadPngHeaderSize(const char* path, uint32_t* width, uint32_t* height) {
  if (!IsPictureFileWithinBound(path, nullptr)) return false;
  FILE* file = nullptr;
  if (fopen_s(&file, path, "rb") != 0 || file == nullptr) return false;
  // The signature, then the header chunk's length, type, width and height.
  unsigned char start[24];
  const bool read = std::fread(start, 1, sizeof start, file) == sizeof start;
  std::fclose(file);
  if (!read || png_sig_cmp(start, 0, 8) != 0 || std::memcmp(start + 12, "IHDR", 4) != 0) return false;
  if (width != nullptr) *width = Big32(start + 16);
  if (height != nullptr) *height = Big32(start + 20);
  return true;
}

HBITMAP ReadPngFile(const char* path, bool* hasAlpha) {
  if (hasAlpha != nullptr) *hasAlpha = false;
  // Regular files only (reading a pipe or a device might never end), of a
  // size a picture within the caps can have.
  uint64_t length = 0;
  if (!IsPictureFileWithinBound(path, &length)) return nullptr;
  PngDecoding decoding;
  if (fopen_s(&decoding.file, path, "rb") != 0 || decoding.file == nullptr) return nullptr;
  const bool decoded = ChunksFitFile(decoding.file, length) && DecodePng(&decoding);
  std::free(decoding.rows);
  std::fclose(decoding.file);
  if (!decoded) {
    if (decoding.bitmap != nullptr) DeleteObject(decoding.bitmap);
    return nullptr;
  }

  // Alpha, red, green, blue bytes become premultiplied blue, green, red, alpha.
  uint8_t* pixels = nullptr;
  size_t pixelCount = 0;
  GetPixels32(decoding.bitmap, pixels, pixelCount);
  bool translucent = false;
  for (size_t i = 0; i < pixelCount; ++i) {
    uint8_t* pixel = pixels + 4 * i;
    const uint8_t alpha = pixel[0], red = pixel[1], green = pixel[2], blue = pixel[3];
    pixel[0] = Premultiply(blue, alpha);
    pixel[1] = Premultiply(green, alpha);
    pixel[2] = Premultiply(red, alpha);
    pixel[3] = alpha;
    translucent = translucent || alpha != 255;
  }
  if (hasAlpha != nullptr) *hasAlpha = translucent;
  return decoding.bitmap;
}

}  // namespace Graphics
}  // namespace Pollux
