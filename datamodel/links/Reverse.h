#pragma once

#include "core/events/EventProvider.h"

namespace Pollux {
namespace DataModel {

// An object whose direction can be reversed.
class IReverse {
 public:
  virtual void SetReverse(bool reversed) = 0;
  virtual bool IsReverse() const = 0;
  // Notified when the state changes.
  virtual Core::IEventProvider& GetReverseChangedEvent() const = 0;
  virtual ~IReverse() = default;
};

}  // namespace DataModel
}  // namespace Pollux
