// The pictures refused pictures are drawn through. An object whose picture
// the budget refuses to keep still draws through a picture of the part a
// draw shows; made anew at each draw, such pictures would cost every refused
// object an allocation and fresh pages at every paint. Each budget keeps
// instead a small pool of 32-bit pictures that draws lease for their length
// and give back, each grown to the largest part asked of it. A lease taken
// inside another (a translucent widget inside another) takes another
// picture; past kPictures leases at once, a lease makes a picture of its own
// for that draw.
//
// The pool's pictures count in the budget's total (GetScratch) and leave
// that much less room for kept pictures, but are never refused: they are
// the least a draw through a picture needs, what such a draw made for itself
// before, and nothing a skin repeats grows them: at most kPictures pictures,
// none larger than the largest picture one draw asked for (the part it
// shows; a colour map's cells). They live as long as the budget. GUI thread
// only.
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

  explicit CScratchPictures(CPictureBudget& budget) : m_budget(&budget) {}
  CScratchPictures(const CScratchPictures&) = delete;
  CScratchPictures& operator=(const CScratchPictures&) = delete;

  // Pictures the pool made, grown ones included, since it was made (tests).
  int GetMade() const { return m_made; }

 private:
  friend class CScratchLease;

  // A picture not leased of at least that size, grown when none is that
  // large; null when all are leased or none could be made.
  CDIBBitmap* Take(const Core::C2DSize& size);
  void Give(const CDIBBitmap* picture);

  struct SPicture {
    std::unique_ptr<CDIBBitmap> bitmap;
    bool leased = false;
  };

  CPictureBudget* m_budget;
  SPicture m_pictures[kPictures];
  int m_made = 0;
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

// The picture a draw works in, at least of that size, for an object that
// keeps a picture made anew only when too small: own (remade at the size
// when smaller) while the account holds it at the size it then has;
// otherwise own is emptied and the picture is that of lease, taken for this
// draw. The lease must outlive every use of the picture.
CDIBBitmap& KeptOrScratchPicture(CKeptPictureAccount& account, CDIBBitmap& own, const Core::C2DSize& size,
                                 std::optional<CScratchLease>& lease);

}  // namespace Graphics
}  // namespace Pollux
