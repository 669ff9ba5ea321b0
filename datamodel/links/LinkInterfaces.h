#pragma once

// What the skin model holds links and collections by, without knowing their
// classes: links are paused, resumed and disconnected; collections are
// counted, resized and disconnected. None of these is thread-safe.

#include "core/containers/Count.h"
#include "core/events/ArgEventProvider.h"
#include "core/events/EventProvider.h"
#include "core/objects/Disconnect.h"

namespace Pollux {
namespace DataModel {

// A link-like object. Paused, it ignores its sources (values and gestures)
// until resumed; resuming brings what it writes up to date. Pausing in the
// current state does nothing. Disconnect detaches it from its sources and
// targets for good (it never owns them).
class IDisconnectAndPause : public virtual Core::IDisconnect {
 public:
  virtual void Pause(bool paused) = 0;
};

// A collection of items built from recorded content. Disconnect disconnects
// every item, in ascending index order; the items stay until the count
// shrinks or the collection goes.
class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect {
 public:
  // Notified with the new count before any item is created or destroyed.
  virtual Core::TIArgEventProvider<int>& GetCountChangingEvent() const = 0;
  // Notified after the items changed.
  virtual Core::IEventProvider& GetCountChangedEvent() const = 0;
};

// SetCount with the current count does nothing; any other count notifies
// the count-changing event once, creates or destroys the items between the
// two counts, then notifies the count-changed event once.
class ICollection : public virtual IConstCollection, public virtual Containers::ICount {};

}  // namespace DataModel
}  // namespace Pollux
