// The process-wide cache of pictures named by skins: every widget and every
// plug-in instance that names the same file shares one native bitmap. Keys
// are compared exactly (letter case matters): the file path; path + "<+>" +
// mask path for a picture combined with a mask; path + ":alpha" for the
// hit-test mask made from a picture's alpha. A picture that fails to load is
// remembered under its path until Clear.
//
// Each getter may be given the picture budget of the skin asking: every
// picture it hands out (and every picture it loads or makes for it) is
// counted there, and one past the budget is refused like a broken one
// (null), before it is decoded when the file declares its size. A refused
// picture is neither kept nor remembered as a failure: a skin with room
// left may load it. GUI thread only: no lock.
#pragma once

#include "graphics/bitmaps/BitmapInterfaces.h"
#include "graphics/images/PictureBudget.h"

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
  // The budget (may be null: no bound) is not owned.
  ISharedImage* GetImage(const char* path, bool* hasAlpha = nullptr, CPictureBudget* budget = nullptr);
  // The picture with the mask's brightness as its opacity; a null or empty
  // mask path is GetImage, a mask that cannot be loaded gives the plain
  // picture (and nothing is stored under the combined key).
  ISharedImage* GetMaskedImage(const char* path, const char* maskPath, bool* hasAlpha = nullptr,
                               CPictureBudget* budget = nullptr);
  // A 1-bit hit-test mask drawn from a picture file.
  ISharedBitmap* GetBitmap(const char* path, CPictureBudget* budget = nullptr);
  // A 1-bit hit-test mask from a picture's alpha; null for an opaque one.
  ISharedBitmap* GetAlphaMask(const char* path, CPictureBudget* budget = nullptr);

  // all: everything goes. Otherwise only the pictures no one else holds
  // (remembered failures stay).
  void Clear(bool all);

 private:
  struct SImageEntry {
    ISharedImage* image;
    bool hasAlpha;
  };

  // The hit-test mask under key, made by make() (a new mask or null) when
  // it is not kept yet.
  template <class Make>
  ISharedBitmap* GetMask(const std::string& key, CPictureBudget* budget, Make make);

  std::unordered_map<std::string, ISharedBitmap*> m_bitmaps;
  std::unordered_map<std::string, SImageEntry> m_images;
};

}  // namespace Graphics
}  // namespace Pollux
