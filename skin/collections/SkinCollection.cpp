#include "skin/collections/SkinCollection.h"

#include <algorithm>
#include <climits>
#include <list>
#include <memory>

#include "core/events/ListenerList.h"
#include "core/threads/DispatchScope.h"
#include "skin/collections/NestingScope.h"

namespace Pollux {
namespace AppEngine {

namespace {

int Bound(int count) { return std::min(std::max(count, 0), CSkinCollectionBase::kMaxCount); }

// The write-backs a span gives a count that is known to loop: one refused
// in the last span it was written back in, and written since from outside
// only where its change wrote it back too. A loop that comes back at every
// tick then costs each tick no round of its items, however many there are:
// writes from outside are still taken, and what they set off of the loop is
// refused at once.
const int kLoopingWriteBacks = 0;

// The collections of the thread that wait to build, by how deep they lie,
// each first come first: those written while an item they do not hold was
// being built, and those whose counts are held. The level at which a run
// of them builds, and at which counts are held; -1 for none.
struct SWaiting {
  std::list<CSkinCollectionBase*> byLevel[CNestingScope::kMaxLevel + 1];
  int buildingAt = -1;
  int holdingAt = -1;
};

SWaiting& Waiting() {
  thread_local SWaiting waiting;
  return waiting;
}

int LevelIndex(int level) { return std::min(std::max(level, 0), CNestingScope::kMaxLevel); }

}  // namespace

CSkinCollectionBase::CSkinCollectionBase(const char* id)
    : m_id(id != nullptr ? id : ""),
      m_itemIdName("item_id"),
      m_level(CNestingScope::Current()),
      m_origin(Core::CCause::MakeOrigin()) {}

CSkinCollectionBase::~CSkinCollectionBase() {
  // The items go with the collection, at once.
  const Core::CTeardownScope teardown;
  m_destroying = true;
  if (m_waiting) Waiting().byLevel[LevelIndex(m_level)].erase(m_waitingAt);
  if (m_factory) Resize(0);
  m_factory.reset();
  HoldItems(0);
}

void CSkinCollectionBase::SetItemIdAttributeName(const char* name) {
  m_itemIdName.SetText(name != nullptr ? name : "");
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory) {
  if (factory == m_factory.get()) return;
  if (m_factory) {
    // The old factory's items go with it, at once.
    const Core::CTeardownScope teardown;
    const int count = m_count;
    Resize(0);
    m_count = count;
    m_factory.reset();
  }
  m_factory.reset(factory);
  if (!HoldItems(m_count)) {
    // A count set before the factory came that the bounds cannot give.
    HoldItems(0);
    m_count = 0;
    m_countChanging.Notify(0);
    NotifyCount();
  }
  Update(Core::CCause::Current());
  BuildWaiting();
}

bool CSkinCollectionBase::HoldItems(int count) {
  const int wanted = m_factory ? count : 0;
  if (!m_bounds || wanted == m_held) return true;
  if (!m_bounds->ChangeCollectionItems(m_id.GetCString(), m_held, wanted)) return false;
  m_held = wanted;
  return true;
}

Core::CCharString CSkinCollectionBase::MakeItemId(int index) const {
  Core::CCharString id;
  id.Format("%s[%d]", m_id.GetCString(), index);
  return id;
}

void CSkinCollectionBase::Disconnect() { DisconnectItemsFrom(0); }

void CSkinCollectionBase::DisconnectItemsFrom(int first) {
  if (!m_factory) return;
  const int slots = m_factory->GetCount();
  for (int i = std::max(first, 0); i < slots; ++i) {
    ISkinCollectionItem* item = m_factory->GetItem(i);
    if (item != nullptr) item->Disconnect();
  }
}

void CSkinCollectionBase::AddItemAttributes(Containers::INamedAttributes&, int) {}

void CSkinCollectionBase::ChangeCount(int count) {
  count = Bound(count);
  if (count == m_count || m_refusing) return;
  if (!HoldItems(count)) return;
  m_count = count;
  if (m_updating) {
    // Written back while the items are being built: the running update
    // takes it up in another round, in what caused it.
    m_roundCause = Core::CCause::Current();
    return;
  }
  if (!m_factory) {
    // No items to build, but whoever follows the count still hears of it.
    m_countChanging.Notify(count);
    NotifyCount();
    return;
  }
  if (CNestingScope::Current() > m_level || Waiting().holdingAt == m_level) {
    // Written while an item this collection does not hold is being built
    // (the next collection of a chain, say): its items are built once that
    // item is done, not inside it. Or its count is held with the others of
    // its model's.
    Wait(Core::CCause::Current());
    return;
  }
  Update(Core::CCause::Current());
  BuildWaiting();
}

void CSkinCollectionBase::Update(Core::CCause cause) {
  if (m_updating || m_destroying) return;
  m_updating = true;
  // At a nested loop's own level (a host's callback writing a value while a
  // box waits), what the update removes waits for the loop's next step: code
  // of it may run further up the stack (an item's link that took its own
  // count down). That code runs as a listener, which the item's removal
  // takes out while its call runs; when none was, the items the update
  // removed that were made since the loop began go as it ends.
  const uint64_t loopBegan = Core::CNestedLoopScope::OwnLevelBegan();
  ISkinCollectionItemFactory* const factory = loopBegan != 0 ? m_factory.get() : nullptr;
  const uint64_t removed = factory != nullptr ? factory->CountRemoved() : 0;
  const uint64_t runningRemoved = Core::CountRunningListenersRemoved();
  // A change asked for by what an earlier change of the count caused is a
  // write-back, and so is every further round: it was asked for while the
  // items were being built. Any other is taken as it comes; outside every
  // dispatch it starts the write-backs afresh.
  bool writeBack = cause.Has(m_origin);
  if (!writeBack) {
    // Taken. Until a write-back follows in its span, the loop did not come
    // back with it.
    const uint64_t span = Core::CDispatchScope::Span();
    if (span != m_outsideSpan) {
      m_outsideSpan = span;
      m_outsideAlone = true;
    }
    if (span == 0) m_writeBacks = 0;
  }
  m_roundCause = std::move(cause);
  // A round brings the items to the count, or, once they are there, tells
  // the followers the count they did not hear (written back while they
  // heard another). A round that only tells is not counted: what its
  // followers write back either changes nothing or makes a round that is.
  while (m_factory && (m_factory->GetCount() != m_count || m_heard != m_count)) {
    const bool rebuild = m_factory->GetCount() != m_count;
    if (rebuild && writeBack && !MayWriteBack(m_count)) {
      KeepItemsCount();
      break;
    }
    // What the round builds and wakes runs in its cause, and in the count's.
    const Core::CCauseScope round(m_roundCause, m_origin);
    if (rebuild) {
      Resize(m_count);
    } else {
      NotifyCount();
    }
    writeBack = true;
  }
  m_roundCause = Core::CCause();
  m_updating = false;
  if (factory != nullptr && factory == m_factory.get() && Core::CountRunningListenersRemoved() == runningRemoved)
    factory->DeleteRemoved(removed, loopBegan);
}

void CSkinCollectionBase::Wait(Core::CCause cause) {
  m_waitCause = std::move(cause);
  if (m_waiting) return;
  m_waiting = true;
  std::list<CSkinCollectionBase*>& waiting = Waiting().byLevel[LevelIndex(m_level)];
  m_waitingAt = waiting.insert(waiting.end(), this);
}

void CSkinCollectionBase::BuildWaiting() {
  SWaiting& waiting = Waiting();
  const int level = CNestingScope::Current();
  // Those at this level and deeper, unless a run builds them already or
  // counts are held here; the others wait for the run around the item
  // being built.
  if (waiting.buildingAt >= level || waiting.holdingAt == level) return;
  bool any = false;
  for (int at = LevelIndex(level); at <= CNestingScope::kMaxLevel && !any; ++at) any = !waiting.byLevel[at].empty();
  if (!any) return;
  // The write came from inside an item's build, where what its change
  // removes was put aside until no code of it could run; here too, even
  // outside every dispatch (whatever called the build may belong to an item
  // that goes).
  std::unique_ptr<Core::CInnerDispatchScope> dispatch;
  if (!Core::CDispatchScope::IsDispatching()) dispatch.reset(new Core::CInnerDispatchScope);
  const int outer = waiting.buildingAt;
  waiting.buildingAt = level;
  // Deepest first, each in the cause it was written in; what they write in
  // turn waits behind them, so a chain builds one collection after the
  // other at this depth.
  for (int at = CNestingScope::kMaxLevel; at >= LevelIndex(level);) {
    std::list<CSkinCollectionBase*>& queue = waiting.byLevel[at];
    if (queue.empty()) {
      --at;
      continue;
    }
    CSkinCollectionBase* next = queue.front();
    queue.pop_front();
    next->m_waiting = false;
    next->Update(std::move(next->m_waitCause));
    at = CNestingScope::kMaxLevel;
  }
  waiting.buildingAt = outer;
}

CSkinCollectionBase::CCountsHold::CCountsHold() : m_outer(Waiting().holdingAt) {
  Waiting().holdingAt = CNestingScope::Current();
}

CSkinCollectionBase::CCountsHold::~CCountsHold() { Waiting().holdingAt = m_outer; }

void CSkinCollectionBase::CCountsHold::Release() {
  Waiting().holdingAt = m_outer;
  BuildWaiting();
}

bool CSkinCollectionBase::MayWriteBack(int count) {
  const uint64_t span = Core::CDispatchScope::Span();
  if (span != m_writeBackSpan) {
    m_writeBackSpan = span;
    m_writeBacks = 0;
    // Still looping when refused in the last span it was written back in,
    // unless a write from outside came since that nothing wrote back.
    m_looping = m_refusedInSpan && !(m_outsideAlone && m_outsideSpan != span);
    m_refusedInSpan = false;
  }
  if (span == m_outsideSpan) m_outsideAlone = false;
  if (m_writeBacks < INT_MAX) ++m_writeBacks;
  // Known to loop: refused again, unsaid.
  if (m_looping && m_writeBacks > kLoopingWriteBacks) return false;
  if (!m_bounds) return m_writeBacks <= SSkinLimits().countWriteBacks;
  return m_bounds->ChargeWriteBack(m_id.GetCString(), m_writeBacks, m_factory->GetCount(), count);
}

void CSkinCollectionBase::KeepItemsCount() {
  m_refusedInSpan = true;
  m_count = m_factory->GetCount();
  HoldItems(m_count);
  // Whoever heard the values written meanwhile hears the one kept (a
  // connection's other end, a link from the count, a widget); what they
  // write back as they hear it changes nothing. When they heard none, a
  // refusal costs nothing more.
  if (m_heard == m_count) return;
  const Core::CCauseScope refusal(m_roundCause, m_origin);
  m_refusing = true;
  NotifyCount();
  m_refusing = false;
}

void CSkinCollectionBase::NotifyCount() {
  m_heard = m_count;
  m_countChanged.Notify();
}

void CSkinCollectionBase::Resize(int count) {
  const int last = m_factory->GetCount();
  if (last == count) return;
  if (!m_destroying) m_countChanging.Notify(count);
  const int delta = count - last;
  m_factory->BeginResize(delta);
  if (delta > 0) {
    for (int i = last; i < count; ++i) {
      Containers::CNamedAttributes attributes;
      attributes.SetAttribute(m_itemIdName.GetCString(), MakeItemId(i).GetCString());
      AddItemAttributes(attributes, i);
      m_factory->CreateItem(i, attributes);
      // What the item wrote into the counts of collections it does not
      // hold builds now, after it.
      BuildWaiting();
    }
  } else {
    DisconnectItemsFrom(count);
    for (int i = count; i < last; ++i) m_factory->DestroyItem(i);
  }
  m_factory->EndResize(delta);
  if (!m_destroying) NotifyCount();
}

void CSkinCollection::SetCountBounds(int min, int max) {
  m_min = Bound(min);
  m_max = Bound(max);
  ChangeCount(Clamp(GetCount()));
}

int CSkinCollection::Clamp(int n) const { return Bound(std::min(std::max(n, m_min), m_max)); }

void CSkinCollection::SetCount(int n) { ChangeCount(Clamp(n)); }

CForEachSkinCollection::CForEachSkinCollection(const char* id)
    : CSkinCollectionBase(id),
      m_onCountChanging(this, &CForEachSkinCollection::OnSourceCountChanging),
      m_onCountChanged(this, &CForEachSkinCollection::OnSourceCountChanged) {}

CForEachSkinCollection::~CForEachSkinCollection() { CForEachSkinCollection::Disconnect(); }

void CForEachSkinCollection::AddSourceCollection(const char* id, DataModel::IConstCollection& source) {
  m_sources.push_back(Source{Core::CCharString(id != nullptr ? id : ""), &source});
  source.GetCountChangingEvent().AppendListener(m_onCountChanging);
  source.GetCountChangedEvent().AppendListener(m_onCountChanged);
  Recount();
}

void CForEachSkinCollection::LoseSources() {
  StopFollowingSources();
  ChangeCount(0);
}

void CForEachSkinCollection::Disconnect() {
  CSkinCollectionBase::Disconnect();
  StopFollowingSources();
}

void CForEachSkinCollection::StopFollowingSources() {
  for (Source& source : m_sources) {
    source.collection->GetCountChangingEvent().RemoveListener(m_onCountChanging);
    source.collection->GetCountChangedEvent().RemoveListener(m_onCountChanged);
  }
  m_sources.clear();
}

void CForEachSkinCollection::AddItemAttributes(Containers::INamedAttributes& attributes, int index) {
  for (const Source& source : m_sources) {
    Core::CCharString name;
    name.Format("%s_%s", source.id.GetCString(), GetItemIdAttributeName());
    Core::CCharString value;
    value.Format("%s[%d]", source.id.GetCString(), index);
    attributes.SetAttribute(name.GetCString(), value.GetCString());
  }
}

void CForEachSkinCollection::Recount() {
  int count = INT_MAX;
  for (const Source& source : m_sources) count = std::min(count, source.collection->GetCount());
  if (m_sources.empty() || count < 0) count = 0;
  ChangeCount(count);
}

void CForEachSkinCollection::OnSourceCountChanging(int count) {
  // The source is about to destroy its items from count on: ours that
  // follow them go first.
  if (count < GetCount()) DisconnectItemsFrom(count);
}

}  // namespace AppEngine
}  // namespace Pollux
