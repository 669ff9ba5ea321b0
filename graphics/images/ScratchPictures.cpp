#include "graphics/images/ScratchPictures.h"

#include <algorithm>

namespace Pollux {
namespace Graphics {

CDIBBitmap* CScratchPictures::Take(const Core::C2DSize& size) {
  SPicture* largest = nullptr;
  SPicture* unmade = nullptr;
  for (SPicture& picture : m_pictures) {
    if (picture.leased) continue;
    if (!picture.bitmap) {
      if (!unmade) unmade = &picture;
      continue;
    }
    const Core::C2DSize held = picture.bitmap->GetSize();
    if (held.width >= size.width && held.height >= size.height) {
      picture.leased = true;
      return picture.bitmap.get();
    }
    if (!largest || PictureBytes(held) > PictureBytes(largest->bitmap->GetSize())) largest = &picture;
  }
  // The largest picture too small grows, so that the pool holds few
  // pictures; a new one is made only when all that exist are leased.
  SPicture* grown = largest ? largest : unmade;
  if (!grown) return nullptr;
  Core::C2DSize wanted = size;
  uint64_t removed = 0;
  if (grown->bitmap) {
    const Core::C2DSize held = grown->bitmap->GetSize();
    wanted = Core::C2DSize(std::max(held.width, size.width), std::max(held.height, size.height));
    removed = PictureBytes(held);
    grown->bitmap.reset();
  }
  std::unique_ptr<CDIBBitmap> bitmap(new CDIBBitmap(wanted, 32));
  m_budget->CountScratch(bitmap->GetHandle() ? PictureBytes(wanted) : 0, removed);
  if (!bitmap->GetHandle()) return nullptr;
  ++m_made;
  grown->bitmap = std::move(bitmap);
  grown->leased = true;
  return grown->bitmap.get();
}

void CScratchPictures::Give(const CDIBBitmap* picture) {
  for (SPicture& held : m_pictures) {
    if (held.bitmap.get() == picture) held.leased = false;
  }
}

CScratchLease::CScratchLease(const std::shared_ptr<CPictureBudget>& budget, const Core::C2DSize& size)
    : m_budget(budget) {
  if (m_budget) m_picture = m_budget->GetScratchPictures().Take(size);
  if (!m_picture) {
    m_own.reset(new CDIBBitmap(size, 32));
    m_picture = m_own.get();
  }
}

CScratchLease::~CScratchLease() {
  if (m_budget && !m_own) m_budget->GetScratchPictures().Give(m_picture);
}

CDIBBitmap& KeptOrScratchPicture(CKeptPictureAccount& account, CDIBBitmap& own, const Core::C2DSize& size,
                                 std::optional<CScratchLease>& lease) {
  const Core::C2DSize held = own.GetSize();
  const bool large = own.GetHandle() != nullptr && held.width >= size.width && held.height >= size.height;
  if (account.Hold(large ? held : size, own.GetBitsPerPixel())) {
    if (!large) own.Resize(size);
    return own;
  }
  own.Resize(Core::C2DSize(0, 0));
  lease.emplace(account.GetBudget(), size);
  return lease->GetPicture();
}

}  // namespace Graphics
}  // namespace Pollux
