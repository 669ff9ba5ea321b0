/*
 * Chooses the bitmap a draw works in and hands it back afterwards. An object's account is asked
 * first to count the object's own picture; on refusal that picture is emptied and a lease takes
 * one from the budget's pool, or makes a private one when the pool gives none. A pool picture
 * stays marked as leased until the lease's destructor runs, which keeps nested draws from sharing
 * pixels.
 */
#include "graphics/images/ScratchPictures.h"

#include <algorithm>

namespace Pollux {
namespace Graphics {

namespace {

bool Holds(const Core::C2DSize& held, const Core::C2DSize& size) {
  return held.width >= size.width && held.height >= size.height;
}

}  // namespace

CDIBBitmap* CScratchPictures::Take(const Core::C2DSize& size) {
  const uint64_t asked = PictureBytes(size);
  SPicture* holding = nullptr;  // the smallest that holds the size
  SPicture* growing = nullptr;  // the one that grows least, within kGrowth
  SPicture* unmade = nullptr;
  SPicture* oldest = nullptr;  // the one leased least recently
  uint64_t holdingBytes = 0, grownBytes = 0;
  Core::C2DSize grownSize;
  for (SPicture& picture : m_pictures) {
    if (picture.leased) continue;
    if (!picture.bitmap) {
      if (!unmade) unmade = &picture;
      continue;
    }
    const Core::C2DSize held = picture.bitmap->GetSize();
    if (Holds(held, size)) {
      const uint64_t bytes = PictureBytes(held);
      if (!holding || bytes < holdingBytes) holding = &picture, holdingBytes = bytes;
      continue;
    }
    const Core::C2DSize grown(std::max(held.width, size.width), std::max(held.height, size.height));
    const uint64_t bytes = PictureBytes(grown);
    // A held 100 x 50 asked for 120 x 40 would grow to 120 x 50, 24000 bytes against a bound of 2
    // * 19200, and qualifies; a held 100 x 10 asked for 10 x 100 would need 40000 against 8000 and
    // does not.
    if (bytes <= kGrowth * asked && (!growing || bytes < grownBytes))
      growing = &picture, grownBytes = bytes, grownSize = grown;
    if (!oldest || picture.lastLease < oldest->lastLease) oldest = &picture;
  }
  SPicture* taken = holding;
  if (!taken) {
    // A picture grown within kGrowth, else one of the size asked: in a
    // place not yet used, else in place of the one leased least recently.
    taken = growing ? growing : unmade ? unmade : oldest;
    if (!taken) return nullptr;
    const Core::C2DSize wanted = growing ? grownSize : size;
    const uint64_t removed = taken->bitmap ? PictureBytes(taken->bitmap->GetSize()) : 0;
    // The old bitmap goes before the new one is made, so the two never take memory together; its
    // pixels are not carried over.
    taken->bitmap.reset();
    std::unique_ptr<CDIBBitmap> bitmap(new CDIBBitmap(wanted, 32));
    // The removed bytes are uncounted even when the new bitmap fails, since the old one is already
    // gone and its place is empty.
    m_budget->CountScratch(bitmap->GetHandle() ? PictureBytes(wanted) : 0, removed);
    if (!bitmap->GetHandle()) return nullptr;
    ++m_made;
    taken->bitmap = std::move(bitmap);
  }
  taken->leased = true;
  taken->lastLease = ++m_leases;
  return taken->bitmap.get();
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
  // m_own is set only when the pool gave nothing, and then there is no place to give back.
  if (m_budget && !m_own) m_budget->GetScratchPictures().Give(m_picture);
}

CKeptOrScratchPicture::CKeptOrScratchPicture(CKeptPictureAccount& account, CDIBBitmap& own, const Core::C2DSize& size,
                                             ESizing sizing) {
  const Core::C2DSize held = own.GetSize();
  const bool reused = own.GetHandle() != nullptr && (sizing == kExactSize ? held == size : Holds(held, size));
  // A reused picture is counted at the size it has, not the size asked: a 32-bit 100 x 100 picture
  // serving 80 x 80 under kAtLeastSize still counts 40000 bytes.
  if (account.Hold(reused ? held : size, own.GetBitsPerPixel())) {
    if (!reused) {
      own.Resize(size);
      m_new = true;
      // Nothing stays counted for a picture that could not be made.
      if (!own.GetHandle()) account.Release();
    }
    m_picture = &own;
    return;
  }
  // Hold has already given the old bytes back, so a picture left in own would take memory that is
  // not counted.
  own.Resize(Core::C2DSize(0, 0));
  m_lease.emplace(account.GetBudget(), size);
  m_picture = &m_lease->GetPicture();
}

CKeptOrScratchPicture::CKeptOrScratchPicture(const std::shared_ptr<CPictureBudget>& budget, const Core::C2DSize& size) {
  m_lease.emplace(budget, size);
  m_picture = &m_lease->GetPicture();
}

}  // namespace Graphics
}  // namespace Pollux
