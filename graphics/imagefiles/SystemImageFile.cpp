// Picture files through the system's bitmap loader.
#include "graphics/bitmaps/CreateDIB.h"
#include "graphics/imagefiles/ImageFiles.h"
#include "graphics/imagefiles/Pixels32.h"

namespace Pollux {
namespace Graphics {

HBITMAP LoadSystemImageFile(const char* path, bool* hasAlpha) {
  if (hasAlpha != nullptr) *hasAlpha = false;
  if (path == nullptr || *path == '\0' || !IsPictureFileWithinBound(path, nullptr)) return nullptr;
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
  if (GetBitmapBitsPerPixel(bitmap) != 24) return bitmap;
  const Core::C2DSize size = GetBitmapSize(bitmap);
  HBITMAP converted = CreateDIB(size, 32);
  if (converted == nullptr) return bitmap;
  // A blit between two memory contexts reads the picture whichever way its
  // rows are stored; it leaves alpha 0, so every pixel is made opaque after.
  HDC source = CreateCompatibleDC(nullptr);
  HDC target = CreateCompatibleDC(nullptr);
  HGDIOBJ previousSource = source ? SelectObject(source, bitmap) : nullptr;
  HGDIOBJ previousTarget = target ? SelectObject(target, converted) : nullptr;
  const bool copied = previousSource && previousTarget &&
                      BitBlt(target, 0, 0, size.width, size.height, source, 0, 0, SRCCOPY);
  if (previousSource) SelectObject(source, previousSource);
  if (previousTarget) SelectObject(target, previousTarget);
  if (source) DeleteDC(source);
  if (target) DeleteDC(target);
  uint8_t* pixels = nullptr;
  size_t pixelCount = 0;
  if (!copied || !GetPixels32(converted, pixels, pixelCount)) {
    DeleteObject(converted);
    return bitmap;
  }
  for (size_t i = 0; i < pixelCount; ++i) pixels[4 * i + 3] = 255;
  DeleteObject(bitmap);
  return converted;
}

}  // namespace Graphics
}  // namespace Pollux
