#pragma once

// What a skin collection builds its items with: an item factory that keeps
// one slot per item and builds an item from the collection's recorded
// content with the item's attributes (its id among them).

#include <cstdint>

#include "core/containers/Count.h"
#include "core/objects/Disconnect.h"
#include "core/objects/NamedAttributes.h"
#include "core/system/MessageLog.h"
#include "core/text/CharString.h"
#include "skin/bounds/SkinBounds.h"

namespace Pollux {
namespace AppEngine {

// One item of a collection: its own objects, added to the model that holds
// the collection. Disconnect takes them out of that model and cuts them from
// everything they follow; destruction does the same if still needed.
class ISkinCollectionItem : public virtual Core::IDisconnect {};

// GetCount is the number of item slots. A resize is bracketed by
// BeginResize and EndResize with the difference between the new and the old
// count; the collection creates or destroys the items in between.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount {
 public:
  virtual void BeginResize(int delta) = 0;
  virtual void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) = 0;
  virtual void DestroyItem(int index) = 0;
  // Null for an empty slot or an index outside the slots.
  virtual ISkinCollectionItem* GetItem(int index) = 0;
  virtual void EndResize(int delta) = 0;
  // How many removed items it has put aside so far (a mark for
  // DeleteRemoved).
  virtual uint64_t CountRemoved() const { return 0; }
  // Deletes at once the removed items still put aside that it put aside
  // after the mark removed (CountRemoved) and that were made at or after
  // since (Core::CDispatchScope::Now): their collection knows that no code
  // of them runs any more. A factory that deletes at once keeps none.
  virtual void DeleteRemoved(uint64_t /*removed*/, uint64_t /*since*/) {}
  virtual ~ISkinCollectionItemFactory() = default;
};

// "Collection item <index>: <text>".
inline Core::CCharString CollectionItemLine(int index, const char* text) {
  Core::CCharString line;
  line.Format("Collection item %d: %s", index, text);
  return line;
}

// When the build of the item at index passed the skin's bounds, the line of
// the bound, said by the item as an error.
inline void SayExhaustion(CSkinBounds& bounds, int index) {
  if (bounds.TakeExhaustionReport())
    bounds.Say(Core::IMessageLog::kError, CollectionItemLine(index, bounds.GetExhaustedLine().c_str()).GetCString());
}

// The item's text as an error in log (may be null).
inline void LogCollectionItemError(Core::IMessageLog* log, int index, const char* text) {
  if (log != nullptr) log->AddMessage(Core::IMessageLog::kError, CollectionItemLine(index, text).GetCString(), 0);
}

}  // namespace AppEngine
}  // namespace Pollux
