// The process-wide cache of pictures named by skins: every widget and every
// plug-in instance that names the same file shares one native bitmap. Keys
// are compared exactly (letter case matters): the file path; path + "<+>" +
// mask path for a picture combined with a mask; path + ":alpha" for the
// hit-test mask made from a picture's alpha. A picture that fails to load is
// remembered under its path until Clear. GUI thread only: no lock.
#pragma once

#include "graphics/bitmaps/BitmapInterfaces.h"

#include <string>
#include <unordered_map>

namespace Pollux {
namespace Graphics {

class CGraphicResourcesManager {
 public:
  CGraphicResourcesManager() = default;
  CGraphicResourcesManager(const CGraphicResourcesManager&) = delete;
  CGraphicResourcesManager& operator=(const CGraphicResourcesManager&) = delete;
  virtual ~CGraphicResourcesManager();

  // Every result is a new holder that the caller deletes; null: no picture.
  ISharedImage* GetImage(const char* path, bool* hasAlpha = nullptr);
  // The picture with the mask's brightness as its opacity; a null or empty
  // mask path is GetImage, a mask that cannot be loaded gives the plain
  // picture (and nothing is stored under the combined key).
  ISharedImage* GetMaskedImage(const char* path, const char* maskPath, bool* hasAlpha = nullptr);
  // A 1-bit hit-test mask drawn from a picture file.
  ISharedBitmap* GetBitmap(const char* path);
  // A 1-bit hit-test mask from a picture's alpha; null for an opaque one.
  ISharedBitmap* GetAlphaMask(const char* path);

  // all: everything goes. Otherwise only the pictures no one else holds
  // (remembered failures stay).
  void Clear(bool all);

 private:
  struct SImageEntry {
    ISharedImage* image;
    bool hasAlpha;
  };

  std::unordered_map<std::string, ISharedBitmap*> m_bitmaps;
  std::unordered_map<std::string, SImageEntry> m_images;
};

}  // namespace Graphics
}  // namespace Pollux
