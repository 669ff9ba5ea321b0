// The area to be painted, handed to every drawer so that it can limit its
// work to the part that needs it.
#pragma once

#include "core/geometry/Rectangle2D.h"

#include <windows.h>

namespace Pollux {
namespace Graphics {

class ISimple2DRegion {
 public:
  // (0, 0, 0, 0) for no area.
  virtual Core::C2DRectangle GetBoundingRectangle() const = 0;
  virtual bool IsEmpty() const = 0;
  // An independent copy; the caller deletes it.
  virtual ISimple2DRegion* Clone() const = 0;
  virtual void IntersectRectangle(const Core::C2DRectangle& rectangle) = 0;
  virtual void Offset(const Core::C2DVector& offset) = 0;
  // The bounds of the part of the rectangle inside the region; the region
  // stays as it is.
  virtual Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rectangle) const = 0;
  virtual ~ISimple2DRegion() = default;
};

// A GDI region.
class CSimple2DRegion : public ISimple2DRegion {
 public:
  // A rectangular region of its own.
  explicit CSimple2DRegion(const Core::C2DRectangle& rectangle);
  // Wraps a region, deleted with the object when owned.
  CSimple2DRegion(HRGN region, bool owned);
  CSimple2DRegion(const CSimple2DRegion&) = delete;
  CSimple2DRegion& operator=(const CSimple2DRegion&) = delete;
  ~CSimple2DRegion() override;

  HRGN GetHandle() const { return m_region; }

  Core::C2DRectangle GetBoundingRectangle() const override;
  bool IsEmpty() const override;
  ISimple2DRegion* Clone() const override;
  void IntersectRectangle(const Core::C2DRectangle& rectangle) override;
  void Offset(const Core::C2DVector& offset) override;
  Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rectangle) const override;

 private:
  HRGN m_region;
  bool m_owned;
};

}  // namespace Graphics
}  // namespace Pollux
