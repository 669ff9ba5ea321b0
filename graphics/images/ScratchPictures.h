// The pictures refused pictures are drawn through. An object whose picture
// the budget refuses to keep still draws through a picture of the part a
// draw shows; made anew at each draw, such pictures would cost every refused
// object an allocation and fresh pages at every paint. Each budget keeps
// instead a small pool of 32-bit pictures that draws lease for their length
// and give back. A lease takes, of the pictures not leased:
//   1. the smallest that holds the size asked;
//   2. else one grown to hold both its size and the size asked, when the
//      grown picture has at most kGrowth times the pixels asked (of those,
//      the one that grows to the fewest pixels; a picture within the size
//      asked grows to that size);
//   3. else a new picture of the size asked, in a place of the pool not yet
//      used, or in place of the picture leased least recently.
// A lease taken inside another (a translucent widget inside another) takes
// another picture; past kPictures leases at once, a lease makes a picture of
// its own for that draw.
//
// The pool's pictures count in the budget's total (GetScratch) and leave
// that much less room for kept pictures, but are never refused: they are
// the least a draw through a picture needs, what such a draw made for itself
// before, and nothing a skin repeats grows them. Every picture of the pool
// has at most kGrowth times the pixels of the part the draw that made it
// asked for, so no picture is larger than kGrowth times the largest part
// one draw asked for (a part a draw shows, a colour display's cells, strip
// or band, a text's capture or mask), and the pool holds at most kPictures
// times that; asks that cross (a thin wide part, then a thin tall one) each
// keep a picture of their own instead of growing one to both sides. The
// pictures live as long as the budget. GUI thread only.
//
// CKeptOrScratchPicture is the one place that chooses between an object's
// own picture and a leased one: every object that draws in a scratch
// picture when the budget refuses its own makes that choice through it.
#pragma once

#include "core/geometry/Geometry2D.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/images/PictureBudget.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Pollux {
namespace Graphics {

class CScratchPictures {
 public:
  static constexpr int kPictures = 4;
  // How many times the pixels asked a picture may hold once grown.
  static constexpr int kGrowth = 2;

  explicit CScratchPictures(CPictureBudget& budget) : m_budget(&budget) {}
  CScratchPictures(const CScratchPictures&) = delete;
  CScratchPictures& operator=(const CScratchPictures&) = delete;

  // Pictures the pool made, grown ones included, since it was made (tests).
  int GetMade() const { return m_made; }

 private:
  friend class CScratchLease;

  // A picture not leased of at least that size, by the rules above; null
  // when all are leased or none could be made.
  CDIBBitmap* Take(const Core::C2DSize& size);
  void Give(const CDIBBitmap* picture);

  struct SPicture {
    std::unique_ptr<CDIBBitmap> bitmap;
    bool leased = false;
    // When it was last leased (the count of leases then).
    uint64_t lastLease = 0;
  };

  CPictureBudget* m_budget;
  SPicture m_pictures[kPictures];
  int m_made = 0;
  uint64_t m_leases = 0;
};

// A picture for one draw, given back when the lease goes: one of the pool of
// the budget given, else (no budget, or every picture of the pool leased)
// one made for the lease. Its top-left size pixels are the draw's; they hold
// what an earlier draw left there (ClearPart zeroes them).
class CScratchLease {
 public:
  CScratchLease(const std::shared_ptr<CPictureBudget>& budget, const Core::C2DSize& size);
  ~CScratchLease();
  CScratchLease(const CScratchLease&) = delete;
  CScratchLease& operator=(const CScratchLease&) = delete;

  // 32 bits, at least the size asked; without a handle when it could not be
  // made.
  CDIBBitmap& GetPicture() { return *m_picture; }

 private:
  // Keeps the pool alive while the lease lasts.
  std::shared_ptr<CPictureBudget> m_budget;
  CDIBBitmap* m_picture = nullptr;
  std::unique_ptr<CDIBBitmap> m_own;
};

// The picture one draw works in, at least of the size asked: the object's
// own picture (own, empty while it has none), counted through the object's
// account, while the account holds it at the size it then has; otherwise own
// is emptied, nothing stays counted, and the picture is a scratch picture of
// the account's budget leased for as long as this object lives.
class CKeptOrScratchPicture {
 public:
  // How own follows the sizes asked while it is kept.
  enum ESizing {
    // Made again at the size asked whenever it has another: a picture of
    // exactly the part a draw shows.
    kExactSize,
    // Kept while it is at least the size asked, else made again at that
    // size.
    kAtLeastSize,
  };

  CKeptOrScratchPicture(CKeptPictureAccount& account, CDIBBitmap& own, const Core::C2DSize& size,
                        ESizing sizing = kExactSize);
  // A picture for this draw alone, leased whatever the budget holds (a part
  // one draw shows for itself only; null budget: one made for the draw).
  CKeptOrScratchPicture(const std::shared_ptr<CPictureBudget>& budget, const Core::C2DSize& size);
  CKeptOrScratchPicture(const CKeptOrScratchPicture&) = delete;
  CKeptOrScratchPicture& operator=(const CKeptOrScratchPicture&) = delete;

  // At least the size asked (own's depth when kept, else 32 bits); without
  // a handle when it could not be made, and then nothing is counted.
  CDIBBitmap& Get() const { return *m_picture; }
  // Own, which stays after the draw.
  bool IsKept() const { return !m_lease; }
  // Own made for this draw: every pixel zero. Own used again and a leased
  // picture hold what an earlier draw left (ClearPart zeroes a part).
  bool IsNew() const { return m_new; }

 private:
  CDIBBitmap* m_picture = nullptr;
  std::optional<CScratchLease> m_lease;
  bool m_new = false;
};

}  // namespace Graphics
}  // namespace Pollux
