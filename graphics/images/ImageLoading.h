// Picture files named by skins, loaded by their extension: ".png" (in any
// letter case) through the PNG reader, anything else through the system's
// bitmap loader. Failures give null and has-alpha false.
#pragma once

#include "graphics/bitmaps/BitmapInterfaces.h"

#include <windows.h>

#include <cstdint>

namespace Pollux {
namespace Graphics {

// The native bitmap, which the caller owns, or null (also for a null or
// empty path).
HBITMAP LoadImageFile(const char* path, bool* hasAlpha = nullptr);

// The same as a new shared image owning the bitmap, or null.
ISharedImage* LoadSharedImage(const char* path, bool* hasAlpha = nullptr);

// The bytes the file's picture takes once loaded, as far as the file tells
// without decoding it (PNG files, by their header); 0 when it does not tell.
uint64_t GetDeclaredPictureBytes(const char* path);

}  // namespace Graphics
}  // namespace Pollux
