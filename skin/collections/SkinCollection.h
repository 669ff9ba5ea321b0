#pragma once

// The collections of a skin model. A COLLECTION repeats its recorded content
// for a count of items that can be set (by its count parameter, a link, a
// preset); a FOREACH follows the smallest count of its source collections.
// Each item is built by the collection's item factory with attributes that
// name it: the item at index i of the collection C carries the id "C[i]"
// under the item id attribute name ("item_id" unless the skin names it).
//
// Counts are bounded: never below 0 nor above kMaxCount, and a COLLECTION
// keeps its count within its own bounds whatever sets it. A collection that
// builds items takes them from its skin's bounds: a count that would take
// the skin's items past them is refused and the collection keeps the count
// it had.
//
// A count written back by its own change must end, and nothing else is
// refused. Which writes those are is told by their cause
// (core/events/Cause.h): a change of the count runs in a cause that names
// the count, and so does what that change builds or wakes acting on its own
// account (an item's formula or widget computing as it is built, a glide an
// item starts, a notification already under way reaching what the change
// built) and whatever follows from them. A value that reaches the count
// from outside that change (a root value, the host, the user, a timer of
// the root's) is taken however it travels, through whatever an item holds,
// and however often it comes: the count ends at the last value written. A
// change asked for while the count updates is taken up by the running update
// in another round; it, and every change a write-back asks for, is counted
// against the skin's bounds of write-backs of one count and of items rebuilt
// by them in one span of dispatches (CSkinBounds::ChargeWriteBack,
// core/threads/DispatchScope.h). Past them the change is refused: the count
// keeps the value its items have, its followers hear that value, and the
// skin's log says once which count did not settle. A count refused in the
// last span it was written back in loops: its write-backs are refused at
// once, so that a loop that comes back at every tick costs each tick no
// round of its items; writes from outside are taken all the same, and one
// that nothing writes back ends the loop's mark. Without skin bounds the
// default bound of write-backs holds. Outside every dispatch a write from
// elsewhere starts the write-backs afresh.
//
// Once the count's items are built, followers that heard another value as
// it was written back meanwhile hear the count again, so that every
// widget, link and mirror shows what the count holds.
//
// A collection lies as deep in the skin as the item that made it
// (skin/collections/NestingScope.h). Written while an item it does not hold
// is being built (a sibling's item writing the next count of a chain), it
// builds its items once that build is done, not inside it: a chain of any
// length builds at a flat depth, whole.
//
// The items a count removes go once no code of them can run
// (core/threads/DispatchScope.h). At a nested loop's own level (a host's
// callback writing a value while a box waits) code of theirs further up the
// stack runs as a listener, which their removal takes out while its call
// runs (core/events/ListenerList.h; the layout's and the light widgets'
// walks survive what they reach going): an update in which no listener was
// taken out so deletes, as it ends, the items it removed that were made
// since the loop began, so that many writes in one callback hold a few
// items, not one for each removal.
// Single-threaded:
// collections live on the thread that owns their skin model; their events
// run synchronously on it.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/events/ArgEventProvider.h"
#include "core/events/Cause.h"
#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/text/CharString.h"
#include "datamodel/links/LinkInterfaces.h"
#include "core/system/MessageLog.h"
#include "skin/bounds/SkinBounds.h"
#include "skin/collections/CollectionItems.h"

namespace Pollux {
namespace AppEngine {

class CSkinCollectionBase : public virtual DataModel::IConstCollection {
 public:
  // The most items any collection holds.
  static constexpr int kMaxCount = 4096;

  // A null id counts as empty; the items' ids then start with "[".
  explicit CSkinCollectionBase(const char* id);
  CSkinCollectionBase(const CSkinCollectionBase&) = delete;
  CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;
  // Destroys every item (each disconnected first), then the item factory.
  ~CSkinCollectionBase() override;

  const char* GetId() const { return m_id.GetCString(); }
  void SetItemIdAttributeName(const char* name);
  const char* GetItemIdAttributeName() const { return m_itemIdName.GetCString(); }
  // Takes ownership of factory and builds the items of the current count at
  // once (none when the bounds cannot give them: the count becomes 0). A
  // factory held before loses its items and is destroyed.
  void SetItemFactory(ISkinCollectionItemFactory* factory);
  // The skin's bounds, shared (they say their refusals); without bounds the
  // items are not bounded beyond kMaxCount. Set before the collection has
  // items.
  void SetItemBounds(std::shared_ptr<CSkinBounds> bounds) { m_bounds = std::move(bounds); }
  ISkinCollectionItemFactory* GetItemFactory() const { return m_factory.get(); }
  // "C[i]".
  Core::CCharString MakeItemId(int index) const;

  int GetCount() const override { return m_count; }

  // While it lives, the counts set at the level it was made at (the
  // collections of the model being linked) wait, and its release builds
  // them in the order they were set: what an item built then writes into a
  // later collection's count is not set back by that one's own.
  class CCountsHold {
   public:
    CCountsHold();
    ~CCountsHold();
    CCountsHold(const CCountsHold&) = delete;
    CCountsHold& operator=(const CCountsHold&) = delete;
    void Release();

   private:
    const int m_outer;
  };
  // Builds the collections that wait at the current level and deeper,
  // unless they are being built already or their counts are held.
  static void BuildWaiting();
  // Disconnects every existing item in ascending order; they stay.
  void Disconnect() override;
  Core::TIArgEventProvider<int>& GetCountChangingEvent() const override { return m_countChanging; }
  Core::IEventProvider& GetCountChangedEvent() const override { return m_countChanged; }

 protected:
  // Stores the count (bounded to [0, kMaxCount]) and updates when it
  // differs. Without an item factory the count events are notified all the
  // same, so that followers (a FOREACH, the count parameter, the model's
  // state) see every change.
  void ChangeCount(int count);
  // Disconnects the items from index first on.
  void DisconnectItemsFrom(int first);
  // Attributes of a new item besides its id; none here.
  virtual void AddItemAttributes(Containers::INamedAttributes& attributes, int index);

 private:
  // Holds count items of the skin's bounds while there is an item factory,
  // none otherwise; false (the refusal logged, nothing changed) when the
  // bounds cannot give them.
  bool HoldItems(int count);
  // Brings the items to the count, in rounds while changes come in: creates
  // or destroys the slots between. cause: what asked for the change.
  void Update(Core::CCause cause);
  void Resize(int count);
  // Whether a write-back may bring the items to count now: counted against
  // the skin's bounds (said and false past them).
  bool MayWriteBack(int count);
  // A write-back refused: the count keeps the value its items have, and its
  // followers hear it.
  void KeepItemsCount();
  // The followers hear the count.
  void NotifyCount();
  // Builds once the item being built is done, in cause.
  void Wait(Core::CCause cause);

  int m_count = 0;
  // The count the followers heard last.
  int m_heard = 0;
  Core::CCharString m_id;
  Core::CCharString m_itemIdName;
  std::unique_ptr<ISkinCollectionItemFactory> m_factory;
  std::shared_ptr<CSkinBounds> m_bounds;
  int m_held = 0;  // items of the bounds
  mutable Core::TArgEventProvider<int> m_countChanging;
  mutable Core::CEventProvider m_countChanged;
  bool m_updating = false;
  bool m_destroying = false;
  bool m_refusing = false;
  // How deep in the skin the collection lies (CNestingScope).
  const int m_level;
  // Waiting to build, in the cause it was written in.
  bool m_waiting = false;
  std::list<CSkinCollectionBase*>::iterator m_waitingAt;
  Core::CCause m_waitCause;
  // The count's changes name it in their cause; the cause of the round the
  // running update takes up next.
  const uint64_t m_origin;
  Core::CCause m_roundCause;
  // The write-backs counted in a span of dispatches.
  uint64_t m_writeBackSpan = 0;
  int m_writeBacks = 0;
  // A write-back was refused in the span; the count was refused in the last
  // span it was written back in, and nothing came from outside since that
  // its change did not write back: it loops, and its write-backs are
  // refused at once.
  bool m_refusedInSpan = false;
  bool m_looping = false;
  // The span of the last writes from outside that changed the count, and
  // whether nothing wrote it back in that span.
  uint64_t m_outsideSpan = 0;
  bool m_outsideAlone = false;
};

// COLLECTION: a count that can be set, within [min, max].
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection {
 public:
  explicit CSkinCollection(const char* id) : CSkinCollectionBase(id) {}

  // The count is clamped, the lower bound first and then the upper one,
  // and always into [0, kMaxCount]. The current count is clamped again.
  void SetCountBounds(int min, int max);
  int GetMinCount() const { return m_min; }
  int GetMaxCount() const { return m_max; }
  // Clamps n; a count that differs from the current one updates the items.
  void SetCount(int n) override;
  int Clamp(int n) const;

 private:
  int m_min = 0;
  int m_max = kMaxCount;
};

// FOREACH: read-only, as many items as its smallest source has.
class CForEachSkinCollection : public CSkinCollectionBase {
 public:
  explicit CForEachSkinCollection(const char* id);
  ~CForEachSkinCollection() override;

  // Follows source (not owned) under its id, which names
  // the extra attribute of every item: id + "_" + the item id attribute
  // name, with the value "id[i]".
  void AddSourceCollection(const char* id, DataModel::IConstCollection& source);
  int GetSourceCount() const { return static_cast<int>(m_sources.size()); }
  // A source has left the model (the item that held it went): as the
  // smallest of the sources now has no items, the FOREACH stops following
  // them all, forgets them and has no items either.
  void LoseSources();
  // Disconnects the items, stops following the sources and forgets them.
  void Disconnect() override;

 protected:
  void AddItemAttributes(Containers::INamedAttributes& attributes, int index) override;

 private:
  struct Source {
    Core::CCharString id;
    DataModel::IConstCollection* collection;
  };

  void Recount();
  void StopFollowingSources();
  void OnSourceCountChanging(int count);
  void OnSourceCountChanged() { Recount(); }

  std::vector<Source> m_sources;
  Core::TArgCommand<CForEachSkinCollection, int> m_onCountChanging;
  Core::TCommand<CForEachSkinCollection> m_onCountChanged;
};

}  // namespace AppEngine
}  // namespace Pollux
