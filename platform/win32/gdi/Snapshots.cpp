// The test driver's view of bitmaps: their pixels, and PNG files of them
// written and read with libpng.
#include "platform/win32/gdi/Bitmap.h"
#include "testdriver/Gdi.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace Win32Gdi;

namespace Win32TestDriver {

namespace {

// A unique_ptr does not call its deleter for a null pointer, so a File made from a failed fopen
// needs no special care. The result of fclose is dropped here, so a writer that must know whether
// its data went out has to flush first.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Rounds to the nearest by adding half the divisor: value 64 at alpha 128 gives (16320 + 64) / 128
// = 128. A value above its alpha, which premultiplied colour should not have, is held to 255
// instead of wrapping in the byte. The alpha must not be 0, as it is the divisor.
uint8_t Unpremultiply(uint32_t value, uint32_t alpha) {
  const uint32_t straight = (value * 255 + alpha / 2) / alpha;
  return static_cast<uint8_t>(straight > 255 ? 255 : straight);
}

// The inverse, also rounded: 128 at alpha 128 gives (16384 + 127) / 255 = 64. For byte inputs the
// result cannot exceed the alpha.
uint8_t Premultiply(uint32_t value, uint32_t alpha) { return static_cast<uint8_t>((value * alpha + 127) / 255); }

// libpng's failures end the call through its jump point, without a word on stderr.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Returning lets libpng carry on after a warning; only errors end the call.
void PngWarning(png_structp, png_const_charp) {}

}  // namespace

// Returns false, with pixels untouched, when the handle does not lead to a bitmap. Otherwise fills
// pixels row by row from y = 0, each as 0xAARRGGBB.
bool ReadBitmapPixels(HBITMAP handle, BitmapPixels& pixels) {
  std::shared_ptr<Bitmap> bitmap = LookupAs<Bitmap>(handle, OBJ_BITMAP);
  if (!bitmap) return false;
  pixels.width = bitmap->Width();
  pixels.height = bitmap->Height();
  pixels.pixels.resize(static_cast<size_t>(pixels.width) * pixels.height);
  const bool withAlpha = bitmap->HasAlphaChannel();
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const uint32_t value = bitmap->Read(x, y);
      uint32_t argb;
      if (withAlpha) {
        // Taken as stored, so the colours stay premultiplied; WritePixelsPng undoes that.
        argb = value;
      } else {
        const COLORREF color = bitmap->Decode(value);
        // COLORREF keeps red in its low byte, so the channels are put in order one by one: RGB(1,
        // 2, 3) becomes 0xFF010203. Such bitmaps carry no alpha and count as opaque.
        argb = 0xFF000000u | (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) | GetBValue(color);
      }
      pixels.pixels[static_cast<size_t>(y) * pixels.width + x] = argb;
    }
  }
  return true;
}

// When the pixels cannot be read, the write is not tried and no file is created.
bool WriteBitmapPng(HBITMAP handle, const std::string& path) {
  BitmapPixels pixels;
  return ReadBitmapPixels(handle, pixels) && WritePixelsPng(pixels, path);
}

// Sets reason, if given, only on failure. The size checks come before fopen because opening with
// "wb" empties a file that already exists.
bool WritePixelsPng(const BitmapPixels& pixels, const std::string& path, std::string* reason) {
  const auto fail = [reason](const std::string& why, int error) {
    if (reason) *reason = error != 0 ? why + ": " + std::strerror(error) : why;
    return false;
  };
  const std::string size = std::to_string(pixels.width) + " x " + std::to_string(pixels.height);
  if (pixels.width <= 0 || pixels.height <= 0) return fail("the picture is empty (" + size + " pixels)", 0);
  if (pixels.pixels.size() != static_cast<size_t>(pixels.width) * pixels.height) {
    return fail("the pixels given do not fill a picture of " + size, 0);
  }
  // Cleared so that a libpng error without a failed system call behind it is not reported with an
  // older error's text; fail adds text only for a nonzero code.
  errno = 0;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return fail("the file could not be opened", errno);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return fail("the PNG writer could not be made", 0);
  }
  // Made before setjmp, so that a jump back does not skip its construction and it is still freed
  // on return.
  std::vector<png_byte> row(static_cast<size_t>(pixels.width) * 4);
  if (setjmp(png_jmpbuf(png))) {
    // Saved first, since the clean-up may change errno.
    const int error = errno;
    png_destroy_write_struct(&png, &info);
    return fail("the file could not be written", error);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const uint32_t argb = pixels.At(x, y);
      const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
      png_byte* out = &row[static_cast<size_t>(x) * 4];
      // PNG stores straight colour, so partly transparent pixels are divided by their alpha. Alpha
      // 0 would divide by zero, and its colour bytes are kept because plain GDI writes leave alpha
      // 0 on visible pixels.
      const bool keep = a == 0 || a == 255;
      out[0] = keep ? static_cast<png_byte>(r) : Unpremultiply(r, a);
      out[1] = keep ? static_cast<png_byte>(g) : Unpremultiply(g, a);
      out[2] = keep ? static_cast<png_byte>(b) : Unpremultiply(b, a);
      out[3] = static_cast<png_byte>(a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Brings out errors of data still in the stdio buffer while they can be reported.
  if (std::fflush(file.get()) != 0) return fail("the file could not be written", errno);
  return true;
}

// Assigns pixels only once the whole picture is decoded, so a file that libpng rejects leaves them
// as they were.
bool ReadPngPixels(const std::string& path, BitmapPixels& pixels) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Declared before the jump point: libpng's errors come back through it.
  std::vector<png_byte> image;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Every kind of PNG as 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Applies the transforms asked for above to the row layout; the four bytes per pixel used below
  // depend on it.
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  // Multiplied in 64 bits, before anything is allocated. 16384 x 16384 is exactly 2^28 and still
  // passes. png_error does not return: it jumps to the clean-up above.
  if (uint64_t{width} * height > (uint64_t{1} << 28)) png_error(png, "picture too large");
  image.resize(static_cast<size_t>(width) * height * 4);
  rows.resize(height);
  // The pointers lead into image, which must not be resized from here on.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = &image[static_cast<size_t>(y) * width * 4];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  pixels.width = static_cast<int>(width);
  pixels.height = static_cast<int>(height);
  pixels.pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.pixels.size(); ++i) {
    const png_byte* in = &image[i * 4];
    const uint32_t a = in[3];
    // The same exception as in WritePixelsPng, so colours under alpha 0 survive being written and
    // read back.
    const bool keep = a == 0 || a == 255;
    const uint32_t r = keep ? in[0] : Premultiply(in[0], a);
    const uint32_t g = keep ? in[1] : Premultiply(in[1], a);
    const uint32_t b = keep ? in[2] : Premultiply(in[2], a);
    pixels.pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
  return true;
}

}  // namespace Win32TestDriver
