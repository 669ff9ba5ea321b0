// Picture files through the system's bitmap loader.
#include "graphics/bitmaps/CreateDIB.h"
#include "graphics/imagefiles/ImageFiles.h"
#include "graphics/imagefiles/Pixels32.h"

namespace Pollux {
namespace Graphics {

HBITMAP LoadSystemImageFile(const char* path, bool* hasAlpha) {
  if (hasAlpha != nullptr) *hasAlpha = false;
  if (path == nullptr || *path == '\0') return nullptr;
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
  uint8_t* pixels = nullptr;
  size_t pixelCount = 0;
  if (!GetPixels32(bitmap, pixels, pixelCount)) return ConvertTo32Bit(bitmap);

  bool anyAlpha = false;
  for (size_t i = 0; i < pixelCount && !anyAlpha; ++i) anyAlpha = pixels[4 * i + 3] != 0;
  if (!anyAlpha) {
    // The fourth byte was padding, as in most 32-bit files: opaque.
    for (size_t i = 0; i < pixelCount; ++i) pixels[4 * i + 3] = 255;
    return bitmap;
  }
  for (size_t i = 0; i < pixelCount; ++i) {
    uint8_t* pixel = pixels + 4 * i;
    const uint8_t alpha = pixel[3];
    for (int c = 0; c < 3; ++c) pixel[c] = Premultiply(pixel[c], alpha);
  }
  if (hasAlpha != nullptr) *hasAlpha = true;
  return bitmap;
}

HBITMAP ConvertTo32Bit(HBITMAP bitmap) {
  BITMAP description{};
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof description, &description) != sizeof description ||
      description.bmBitsPixel != 24 || description.bmWidth < 1 || description.bmHeight < 1 ||
      description.bmBits == nullptr) {
    return bitmap;
  }
  const int width = description.bmWidth, height = description.bmHeight;
  HBITMAP converted = CreateDIB(Core::C2DSize(width, height), 32);
  uint8_t* pixels = nullptr;
  size_t pixelCount = 0;
  if (!GetPixels32(converted, pixels, pixelCount)) return bitmap;
  // Both are bottom-up DIB sections (the system loader's and ours), so
  // memory rows correspond; each blue, green, red pixel gains alpha 255.
  const auto* source = static_cast<const uint8_t*>(description.bmBits);
  for (int row = 0; row < height; ++row) {
    const uint8_t* from = source + static_cast<size_t>(row) * static_cast<size_t>(description.bmWidthBytes);
    uint8_t* to = pixels + static_cast<size_t>(row) * static_cast<size_t>(width) * 4;
    for (int x = 0; x < width; ++x, from += 3, to += 4) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = 255;
    }
  }
  DeleteObject(bitmap);
  return converted;
}

}  // namespace Graphics
}  // namespace Pollux
