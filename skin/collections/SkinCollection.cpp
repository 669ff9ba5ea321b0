#include "skin/collections/SkinCollection.h"

#include <algorithm>
#include <climits>

#include "core/events/ListenerList.h"
#include "core/threads/DispatchScope.h"

namespace Pollux {
namespace AppEngine {

namespace {

int Bound(int count) { return std::min(std::max(count, 0), CSkinCollectionBase::kMaxCount); }

// The write-backs a span gives a count that is known to loop: one refused
// in the last span it was written back in, and written by nothing else
// since. A loop that comes back at every tick then costs each tick these
// rounds of its own items, not the whole bound again.
const int kLoopingWriteBacks = 2;

}  // namespace

CSkinCollectionBase::CSkinCollectionBase(const char* id)
    : m_id(id != nullptr ? id : ""), m_itemIdName("item_id"), m_origin(Core::CCause::MakeOrigin()) {}

CSkinCollectionBase::~CSkinCollectionBase() {
  // The items go with the collection, at once.
  const Core::CTeardownScope teardown;
  m_destroying = true;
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
    m_countChanged.Notify();
  }
  Update(Core::CCause::Current());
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
    m_countChanged.Notify();
    return;
  }
  Update(Core::CCause::Current());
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
  // items were being built.
  bool writeBack = cause.Has(m_origin);
  if (!writeBack) {
    // A write from elsewhere: whatever looped before may settle now.
    // Outside every dispatch it starts the write-backs afresh.
    m_looping = false;
    m_refusedInSpan = false;
    if (Core::CDispatchScope::Span() == 0) m_writeBacks = 0;
  }
  m_roundCause = std::move(cause);
  while (m_factory && m_factory->GetCount() != m_count) {
    if (writeBack && !MayWriteBack(m_count)) {
      KeepItemsCount();
      break;
    }
    // What the round builds and wakes runs in its cause, and in the count's.
    const Core::CCauseScope round(m_roundCause, m_origin);
    Resize(m_count);
    writeBack = true;
  }
  m_roundCause = Core::CCause();
  m_updating = false;
  if (factory != nullptr && factory == m_factory.get() && Core::CountRunningListenersRemoved() == runningRemoved)
    factory->DeleteRemoved(removed, loopBegan);
}

bool CSkinCollectionBase::MayWriteBack(int count) {
  const uint64_t span = Core::CDispatchScope::Span();
  if (span != m_writeBackSpan) {
    m_writeBackSpan = span;
    m_writeBacks = 0;
    m_looping = m_refusedInSpan;
    m_refusedInSpan = false;
  }
  if (m_writeBacks < INT_MAX) ++m_writeBacks;
  // Known to loop: refused again, unsaid, past a few rounds.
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
  // write back as they hear it changes nothing.
  const Core::CCauseScope refusal(m_roundCause, m_origin);
  m_refusing = true;
  m_countChanged.Notify();
  m_refusing = false;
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
    }
  } else {
    DisconnectItemsFrom(count);
    for (int i = count; i < last; ++i) m_factory->DestroyItem(i);
  }
  m_factory->EndResize(delta);
  if (!m_destroying) m_countChanged.Notify();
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
