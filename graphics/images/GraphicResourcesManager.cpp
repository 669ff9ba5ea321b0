/*
 * Serves pictures and hit-test masks out of two maps, loading or building each one on first
 * request and handing out a fresh shared copy while the map keeps its own. A request asks the
 * budget about earlier refusals, then looks in the map, and only then goes to the file; when a
 * budget is given, the picture is charged to it before it is handed out, cached or not. Combined
 * pictures and masks get their sources through the plain picture path, so those sources are cached
 * and charged as well.
 */
#include "graphics/images/GraphicResourcesManager.h"

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/NativeBitmaps.h"
#include "graphics/images/ImageLoading.h"
#include "graphics/images/MaskPictures.h"

#include <cstdlib>
#include <memory>

namespace Pollux {
namespace Graphics {

namespace {

template <class Holder>
Holder* CopyOf(Holder* holder) {
  return holder ? holder->CreateSharedCopy() : nullptr;
}

bool IsEmpty(const char* text) { return !text || !*text; }

// The bytes of a picture's pixels: its rows, padded as the system pads them,
// times its height.
uint64_t DecodedBytes(HBITMAP picture) {
  BITMAP description{};
  if (!ReadBitmap(picture, description)) return 0;
  // Both factors are widened to 64 bits before abs and the product, so neither the lowest int nor
  // a huge picture overflows. A picture of 100 x 50 pixels at 32 bits has rows of 400 bytes and
  // counts 20,000.
  return uint64_t(std::abs(int64_t{description.bmWidthBytes})) * uint64_t(std::abs(int64_t{description.bmHeight}));
}

// Counts the picture under its key; true without a budget.
bool Charge(CPictureBudget* budget, const std::string& key, HBITMAP picture) {
  return budget == nullptr || budget->Charge(key, DecodedBytes(picture));
}

// Hit-test masks are counted apart from the pictures of the same path.
const char kMaskKeyPrefix[] = "mask ";

}  // namespace

CGraphicResourcesManager::~CGraphicResourcesManager() { Clear(true); }

ISharedImage* CGraphicResourcesManager::GetImage(const char* path, bool* hasAlpha, CPictureBudget* budget) {
  if (hasAlpha) *hasAlpha = false;
  if (IsEmpty(path)) return nullptr;
  const std::string key(path);
  if (budget && budget->IsRefused(key)) return nullptr;
  const auto found = m_images.find(key);
  if (found != m_images.end()) {
    ISharedImage* image = found->second.image;
    // A cached picture is charged too, because the skin asking need not be the one that loaded it.
    // A null image is a remembered failure: it costs nothing and is returned as null.
    if (image && !Charge(budget, key, image->GetHandle())) return nullptr;
    if (hasAlpha) *hasAlpha = found->second.hasAlpha;
    return CopyOf(image);
  }
  // A file that tells its size is refused before it is decoded.
  if (budget && !budget->Fits(GetDeclaredPictureBytes(path))) {
    // Recorded under the key, so the next request with this budget ends at the refusal check
    // above.
    budget->Refuse(key);
    return nullptr;
  }
  bool alpha = false;
  std::unique_ptr<ISharedImage> image(LoadSharedImage(path, &alpha));
  // The charge comes before the map entry: on a refusal the picture is deleted here and leaves no
  // trace in the map. A failed load skips the charge and is stored as null.
  if (image && !Charge(budget, key, image->GetHandle())) return nullptr;
  m_images.emplace(key, SImageEntry{CopyOf(image.get()), alpha});
  if (hasAlpha) *hasAlpha = alpha;
  return image.release();
}

ISharedImage* CGraphicResourcesManager::GetMaskedImage(const char* path, const char* maskPath, bool* hasAlpha,
                                                       CPictureBudget* budget) {
  if (IsEmpty(maskPath)) return GetImage(path, hasAlpha, budget);
  if (hasAlpha) *hasAlpha = false;
  if (IsEmpty(path)) return nullptr;
  const std::string key = std::string(path) + "<+>" + maskPath;
  if (budget && budget->IsRefused(key)) return nullptr;
  const auto found = m_images.find(key);
  if (found != m_images.end()) {
    ISharedImage* image = found->second.image;
    // A hit charges the combined picture alone; the request that built it also charged the two
    // sources under their own paths.
    if (image && !Charge(budget, key, image->GetHandle())) return nullptr;
    if (hasAlpha) *hasAlpha = found->second.hasAlpha;
    return CopyOf(image);
  }
  bool imageAlpha = false;
  std::unique_ptr<ISharedImage> image(GetImage(path, &imageAlpha, budget));
  if (!image) return nullptr;
  std::unique_ptr<ISharedImage> mask(GetImage(maskPath, nullptr, budget));
  if (!mask) {
    // The mask may be missing only because this budget refused it, so storing the plain picture
    // under the combined key would hand it to skins that have room for the mask.
    if (hasAlpha) *hasAlpha = imageAlpha;
    return image.release();
  }
  std::unique_ptr<ISharedImage> combined(CreateAlphaMaskedBitmap(*image, *mask, 255));
  if (combined && !Charge(budget, key, combined->GetHandle())) return nullptr;
  m_images.emplace(key, SImageEntry{CopyOf(combined.get()), true});
  if (hasAlpha) *hasAlpha = true;
  return combined.release();
}

ISharedBitmap* CGraphicResourcesManager::GetBitmap(const char* path, CPictureBudget* budget) {
  if (IsEmpty(path)) return nullptr;
  return GetMask(path, budget, [&]() -> ISharedBitmap* {
    std::unique_ptr<ISharedImage> image(GetImage(path, nullptr, budget));
    if (!image) return nullptr;
    auto* mask = new CDIBBitmap(image->GetSize(), 1);
    DrawImageIntoBitmap(*image, *mask);
    return mask;
  });
}

ISharedBitmap* CGraphicResourcesManager::GetAlphaMask(const char* path, CPictureBudget* budget) {
  if (IsEmpty(path)) return nullptr;
  return GetMask(std::string(path) + ":alpha", budget, [&]() -> ISharedBitmap* {
    bool hasAlpha = false;
    std::unique_ptr<ISharedImage> image(GetImage(path, &hasAlpha, budget));
    // Null for an opaque picture is not stored by GetMask, so each request comes here again and
    // asks GetImage for the picture.
    return image && hasAlpha ? CreateMaskFromAlpha(*image) : nullptr;
  });
}

template <class Make>
ISharedBitmap* CGraphicResourcesManager::GetMask(const std::string& key, CPictureBudget* budget, Make make) {
  const std::string budgetKey = kMaskKeyPrefix + key;
  if (budget && budget->IsRefused(budgetKey)) return nullptr;
  const auto found = m_bitmaps.find(key);
  if (found != m_bitmaps.end()) {
    ISharedBitmap* mask = found->second;
    if (mask && !Charge(budget, budgetKey, mask->GetHandle())) return nullptr;
    return CopyOf(mask);
  }
  std::unique_ptr<ISharedBitmap> mask(make());
  // Unlike m_images, m_bitmaps never receives a null: a mask that cannot be made is tried again on
  // the next request.
  if (!mask || !Charge(budget, budgetKey, mask->GetHandle())) return nullptr;
  m_bitmaps.emplace(key, mask->CreateSharedCopy());
  return mask.release();
}

void CGraphicResourcesManager::Clear(bool all) {
  for (auto entry = m_images.begin(); entry != m_images.end();) {
    ISharedImage* image = entry->second.image;
    // A share count of 1 means that the map's own holder is the last one.
    if (all || (image && image->GetShareCount() == 1)) {
      // The map stores raw pointers, so the holder must be deleted before its entry goes; erase
      // returns the next entry, which keeps the loop valid.
      delete image;
      entry = m_images.erase(entry);
    } else {
      ++entry;
    }
  }
  for (auto entry = m_bitmaps.begin(); entry != m_bitmaps.end();) {
    ISharedBitmap* bitmap = entry->second;
    if (all || (bitmap && bitmap->GetShareCount() == 1)) {
      delete bitmap;
      entry = m_bitmaps.erase(entry);
    } else {
      ++entry;
    }
  }
}

}  // namespace Graphics
}  // namespace Pollux
