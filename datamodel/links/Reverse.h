#pragma once

#include "core/events/EventProvider.h"

namespace Pollux {
namespace DataModel {

// An object whose direction can be reversed.
class IReverse {
 public:
  virtual void SetReversed(bool reversed) = 0;
  virtual bool IsReversed() const = 0;
  // Notified when the state changes.
  virtual Core::IEventProvider& GetReversedChangedEvent() const = 0;
  virtual ~IReverse() = default;
};

}  // namespace DataModel
}  // namespace Pollux
