// The size of a drawable object, read-only and writable, with an event that
// announces changes. Windows, widgets, graphics and layout cells all have one.
#pragma once

#include "core/events/EventProvider.h"
#include "core/geometry/Geometry2D.h"

namespace Pollux {
namespace Graphics {

class IConst2DSize {
 public:
  virtual Core::C2DSize GetSize() const = 0;
  // Notified after the size has changed.
  virtual Core::IEventProvider& GetSizeChangedEvent() const = 0;
  virtual ~IConst2DSize() = default;
};

class I2DSize : public virtual IConst2DSize {
 public:
  virtual void SetSize(const Core::C2DSize& size) = 0;
};

}  // namespace Graphics
}  // namespace Pollux
