/*
 * Keeps a collection's items in one vector and their build times in a second of the same length,
 * and builds each item by replaying the recorded content into a fresh model. To grow, BeginResize
 * adds empty slots that CreateItem then fills; to shrink, EndResize cuts slots from the back.
 * Whatever leaves a slot, whether replaced, destroyed or cut off, goes through RemoveItem, so that
 * an item whose code may still run is not deleted under it.
 */
#include "skin/collections/SkinModelCollectionItemFactory.h"

#include "core/system/MemMessageLog.h"
#include "skin/collections/NestingScope.h"
#include "skin/factory/SkinModelFactory.h"
#include "skin/parser/XercesSupport.h"

namespace Pollux {
namespace AppEngine {

// The nesting level is taken here, while the surrounding content is being parsed, because Fill
// runs later and opens its scope one level deeper. A factory constructed inside that scope so
// picks up the deeper level.
CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content,
                                                                 CSkinParser& recordingParser)
    : m_parent(parent), m_content(content), m_origin(recordingParser), m_bounds(recordingParser.GetBounds()),
      m_level(CNestingScope::Current()) {}

// Clearing by hand makes the live items go first. Left to the member order, m_items would be
// destroyed after m_removed, m_bounds and m_content.
CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory() { m_items.clear(); }

void CSkinModelCollectionItemFactory::BeginResize(int delta) {
  if (delta <= 0) return;
  // With 2 items and a delta of 3 there are 5 slots, the last 3 null until CreateItem reaches
  // them.
  m_items.resize(m_items.size() + delta);
  m_made.resize(m_items.size());
}

void CSkinModelCollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes) {
  if (index < 0 || index >= GetCount()) return;
  std::unique_ptr<CSkinModelCollectionItem>& slot = m_items[index];
  // The old item leaves with its own build time, so this must come before m_made is overwritten.
  RemoveItem(std::move(slot), m_made[index]);
  m_made[index] = Core::CDispatchScope::Now();
  // The slot gets its item before any limit is tested, so an item left empty still exists for
  // GetItem.
  slot.reset(new CSkinModelCollectionItem(m_parent));
  if (m_level >= CNestingScope::kMaxLevel) {
    LogCollectionItemError(m_parent.GetObjects().GetMessageLog(), index,
                           "collection items are nested too deeply, the item is left empty.");
  } else if (!m_bounds->IsExhausted()) {
    // Past the skin's bounds (said once, by the item that passed them)
    // items stay empty until others give back what they charged.
    Fill(*slot, attributes);
    SayExhaustion(*m_bounds, index);
  }
}

void CSkinModelCollectionItemFactory::Fill(CSkinModelCollectionItem& item,
                                           const Containers::IConstNamedAttributes& attributes) {
  const CNestingScope nesting(m_level + 1);
  // The item's messages are not kept: the content was checked when the
  // document was parsed; only a bound passed is said.
  CoreUtilities::CMemMessageLog log;
  CSkinParser parser(&log, m_bounds);
  m_origin.HandTo(parser);
  CSkinModelFactory factory(&log, &parser, &item.GetModel(), &m_parent, nullptr);
  // While this lives, what the build charges to the bounds is booked on the item, which is how
  // RemoveItem can give it back.
  const CSkinBounds::CRecording recording(*m_bounds, item.GetCharges().Hold(m_bounds));
  factory.BeginModel(Containers::CNamedAttributes());
  const CXercesPlatformHold platform;  // for files the content includes
  if (m_content && platform.IsStarted()) {
    std::unique_ptr<IParsedTemplateInstance> unfinished(m_content->Instantiate(attributes, parser));
  }
  factory.Link();
}

void CSkinModelCollectionItemFactory::DestroyItem(int index) {
  if (index >= 0 && index < GetCount()) RemoveItem(std::move(m_items[index]), m_made[index]);
}

void CSkinModelCollectionItemFactory::RemoveItem(std::unique_ptr<CSkinModelCollectionItem> item, uint64_t made) {
  // During a dispatch the deletion may come much later, so the item is disconnected and its
  // charges are returned now.
  if (item && Core::CDispatchScope::PutsAside()) {
    item->Disconnect();
    item->GetCharges().GiveBack();
  }
  m_removed.Delete(std::move(item), made);
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index) {
  return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

CSkinModel* CSkinModelCollectionItemFactory::GetItemModel(int index) {
  return index >= 0 && index < GetCount() && m_items[index] ? &m_items[index]->GetModel() : nullptr;
}

void CSkinModelCollectionItemFactory::EndResize(int delta) {
  // A delta of 0 or more does nothing, and -3 on 2 items stops after 2. Each slot is popped before
  // RemoveItem, so code run by the item's Disconnect already sees the smaller count.
  for (int i = 0; i < -delta && !m_items.empty(); ++i) {
    std::unique_ptr<CSkinModelCollectionItem> item = std::move(m_items.back());
    const uint64_t made = m_made.back();
    m_items.pop_back();
    m_made.pop_back();
    RemoveItem(std::move(item), made);
  }
}

}  // namespace AppEngine
}  // namespace Pollux
