#include "graphics/images/GraphicResourcesManager.h"

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/images/ImageLoading.h"
#include "graphics/images/MaskPictures.h"

#include <memory>

namespace Pollux {
namespace Graphics {

namespace {

template <class Holder>
Holder* CopyOf(Holder* holder) {
  return holder ? holder->CreateSharedCopy() : nullptr;
}

bool IsEmpty(const char* text) { return !text || !*text; }

}  // namespace

CGraphicResourcesManager::~CGraphicResourcesManager() { Clear(true); }

ISharedImage* CGraphicResourcesManager::GetImage(const char* path, bool* hasAlpha) {
  if (hasAlpha) *hasAlpha = false;
  if (IsEmpty(path)) return nullptr;
  const auto found = m_images.find(path);
  if (found != m_images.end()) {
    if (hasAlpha) *hasAlpha = found->second.hasAlpha;
    return CopyOf(found->second.image);
  }
  bool alpha = false;
  ISharedImage* image = LoadSharedImage(path, &alpha);
  m_images.emplace(path, SImageEntry{CopyOf(image), alpha});
  if (hasAlpha) *hasAlpha = alpha;
  return image;
}

ISharedImage* CGraphicResourcesManager::GetMaskedImage(const char* path, const char* maskPath, bool* hasAlpha) {
  if (IsEmpty(maskPath)) return GetImage(path, hasAlpha);
  if (hasAlpha) *hasAlpha = false;
  if (IsEmpty(path)) return nullptr;
  const std::string key = std::string(path) + "<+>" + maskPath;
  const auto found = m_images.find(key);
  if (found != m_images.end()) {
    if (hasAlpha) *hasAlpha = found->second.hasAlpha;
    return CopyOf(found->second.image);
  }
  bool imageAlpha = false;
  std::unique_ptr<ISharedImage> image(GetImage(path, &imageAlpha));
  if (!image) return nullptr;
  std::unique_ptr<ISharedImage> mask(GetImage(maskPath));
  if (!mask) {
    if (hasAlpha) *hasAlpha = imageAlpha;
    return image.release();
  }
  ISharedImage* combined = CreateAlphaMaskedBitmap(*image, *mask, 255);
  m_images.emplace(key, SImageEntry{CopyOf(combined), true});
  if (hasAlpha) *hasAlpha = true;
  return combined;
}

ISharedBitmap* CGraphicResourcesManager::GetBitmap(const char* path) {
  if (IsEmpty(path)) return nullptr;
  const auto found = m_bitmaps.find(path);
  if (found != m_bitmaps.end()) return CopyOf(found->second);
  std::unique_ptr<ISharedImage> image(GetImage(path));
  if (!image) return nullptr;
  auto* mask = new CDIBBitmap(image->GetSize(), 1);
  DrawImageIntoBitmap(*image, *mask);
  m_bitmaps.emplace(path, mask->CreateSharedCopy());
  return mask;
}

ISharedBitmap* CGraphicResourcesManager::GetAlphaMask(const char* path) {
  if (IsEmpty(path)) return nullptr;
  const std::string key = std::string(path) + ":alpha";
  const auto found = m_bitmaps.find(key);
  if (found != m_bitmaps.end()) return CopyOf(found->second);
  bool hasAlpha = false;
  std::unique_ptr<ISharedImage> image(GetImage(path, &hasAlpha));
  if (!image || !hasAlpha) return nullptr;
  ISharedBitmap* mask = CreateMaskFromAlpha(*image);
  if (mask) m_bitmaps.emplace(key, mask->CreateSharedCopy());
  return mask;
}

void CGraphicResourcesManager::Clear(bool all) {
  for (auto entry = m_images.begin(); entry != m_images.end();) {
    ISharedImage* image = entry->second.image;
    if (all || (image && image->GetShareCount() == 1)) {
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
