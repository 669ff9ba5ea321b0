// Objects whose value can change and that announce it through an event.
#pragma once

#include "core/events/EventProvider.h"

namespace Pollux {
namespace Core {

class IValueChangedEventProvider {
 public:
  // Listeners are added here; subscribing does not change the object, so it
  // is offered on read-only views too.
  virtual IEventProvider& GetValueChangedEvent() const = 0;
  virtual ~IValueChangedEventProvider() = default;
};

}  // namespace Core
}  // namespace Pollux
