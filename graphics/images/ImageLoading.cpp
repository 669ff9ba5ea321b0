/*
 * Chooses a picture loader by the path's extension and wraps the bitmap as a shared image on
 * request. The size estimate uses the same extension test.
 */
#include "graphics/images/ImageLoading.h"

#include "graphics/bitmaps/Image.h"
#include "graphics/imagefiles/ImageFiles.h"

#include <cctype>
#include <cstring>

namespace Pollux {
namespace Graphics {

namespace {

bool HasPngExtension(const char* path) {
  const char* dot = std::strrchr(path, '.');
  if (!dot) return false;
  const char png[] = ".png";
  // The count includes the terminating zero, so ".pngx" fails on its last letter, and a shorter
  // extension stops at its own terminator before anything past it is read.
  for (size_t i = 0; i < sizeof(png); ++i) {
    if (std::tolower(static_cast<unsigned char>(dot[i])) != png[i]) return false;
  }
  return true;
}

}  // namespace

HBITMAP LoadImageFile(const char* path, bool* hasAlpha) {
  // Cleared first, so that the early return reports no alpha too.
  if (hasAlpha) *hasAlpha = false;
  if (!path || !*path) return nullptr;
  return HasPngExtension(path) ? ReadPngFile(path, hasAlpha) : LoadSystemImageFile(path, hasAlpha);
}

uint64_t GetDeclaredPictureBytes(const char* path) {
  uint32_t width = 0, height = 0;
  if (!path || !HasPngExtension(path) || !ReadPngHeaderSize(path, &width, &height)) return 0;
  // Every picture is loaded with 32 bits a pixel.
  return uint64_t{width} * height * 4;
}

ISharedImage* LoadSharedImage(const char* path, bool* hasAlpha) {
  HBITMAP bitmap = LoadImageFile(path, hasAlpha);
  return bitmap ? new CSharedImage(bitmap) : nullptr;
}

}  // namespace Graphics
}  // namespace Pollux
