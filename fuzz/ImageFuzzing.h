// What the two picture-file targets share: each input is written as one file
// into a scratch folder of the target's own, to which every file call of the
// product is confined; a picture decoded from it must have the size its
// header gives, within the readers' caps, with premultiplied pixels, and
// reading must leave no GDI bitmap behind but the one returned.
#pragma once

#include "fuzz/FuzzChecks.h"
#include "graphics/imagefiles/ImageFiles.h"
#include "testdriver/Gdi.h"
#include "testdriver/Paths.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzSupport {

inline std::string& ImageScratchFolder() {
  static std::string folder;
  return folder;
}

inline void RemoveImageScratch() {
  Win32TestDriver::ConfineFilesTo("");
  if (!ImageScratchFolder().empty()) Win32TestDriver::RemoveFolderTree(ImageScratchFolder());
}

inline void InitializeImageScratch() {
  ImageScratchFolder() = Win32TestDriver::MakeScratchFolder();
  Win32TestDriver::ConfineFilesTo(ImageScratchFolder());
  std::atexit(RemoveImageScratch);
}

// Writes the bytes as name in the scratch folder; its Windows path.
inline std::string WriteImageInput(const char* name, const uint8_t* data, size_t size) {
  const std::string path = ImageScratchFolder() + "/" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr, "scratch file opened");
  Check(size == 0 || std::fwrite(data, 1, size, file) == size, "scratch file written");
  std::fclose(file);
  return Win32TestDriver::ToWindowsPath(path);
}

inline int LiveBitmaps() { return Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap); }

// Checks a decoded picture against the size its header gives, then deletes it.
inline void CheckPicture(HBITMAP bitmap, bool hasAlpha, int64_t width, int64_t height) {
  BITMAP info{};
  Check(GetObjectA(bitmap, sizeof info, &info) == sizeof info, "a bitmap");
  Check(info.bmWidth == width && info.bmHeight == height, "the header's size");
  Check(info.bmWidth <= Pollux::Graphics::kMaximumPictureSide &&
            info.bmHeight <= Pollux::Graphics::kMaximumPictureSide &&
            static_cast<uint64_t>(info.bmWidth) * static_cast<uint64_t>(info.bmHeight) <=
                Pollux::Graphics::kMaximumPicturePixels,
        "within the caps");
  if (info.bmBitsPixel == 32) {
    Check(info.bmBits != nullptr, "32-bit pixels in memory");
    const auto* pixels = static_cast<const uint8_t*>(info.bmBits);
    bool translucent = false;
    for (size_t i = 0; i < static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight); ++i) {
      const uint8_t* pixel = pixels + 4 * i;
      Check(pixel[0] <= pixel[3] && pixel[1] <= pixel[3] && pixel[2] <= pixel[3], "premultiplied pixels");
      translucent = translucent || pixel[3] != 255;
    }
    Check(!translucent || hasAlpha, "a translucent picture has alpha");
  } else {
    Check(!hasAlpha, "only 32-bit pictures have alpha");
  }
  DeleteObject(bitmap);
}

// Reads the file at path with the reader and checks the outcome; headerSize
// (int64_t& width, int64_t& height) tells the size a decoded picture must have.
template <typename HeaderSize>
void ReadAndCheckPicture(HBITMAP (*reader)(const char*, bool*), const std::string& path, HeaderSize headerSize) {
  const int before = LiveBitmaps();
  bool hasAlpha = true;
  HBITMAP bitmap = reader(path.c_str(), &hasAlpha);
  if (bitmap == nullptr) {
    Check(!hasAlpha, "no alpha without a picture");
  } else {
    int64_t width = -1, height = -1;
    headerSize(width, height);
    CheckPicture(bitmap, hasAlpha, width, height);
  }
  Check(LiveBitmaps() == before, "no bitmap left behind");
}

}  // namespace FuzzSupport
