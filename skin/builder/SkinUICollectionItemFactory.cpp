/*
 * Fills and empties the slots of a collection by replaying recorded content into each one, passing
 * the layout state from slot to slot. A resize calls BeginResize, then CreateItem for the new
 * slots in ascending order, because each starts from the state its predecessor stored, and then
 * EndResize with the same delta. m_items and m_made stay the same length and m_states is one
 * longer. Replacing, destroying and shrinking all go through RemoveItem, which decides whether an
 * item must be disconnected at once.
 */
#include "skin/builder/SkinUICollectionItemFactory.h"

#include "core/system/MemMessageLog.h"
#include "gui/layout/LayoutInterfaces.h"
#include "skin/collections/NestingScope.h"
#include "skin/parser/SkinParseReport.h"
#include "skin/parser/XercesSupport.h"

namespace Pollux {
namespace AppEngine {

namespace {

// Only kError entries count, so a log with nothing but lesser messages brings up no report in
// Fill.
bool HasError(const CoreUtilities::CMemMessageLog& log) {
  for (const auto& entry : log.GetEntries()) {
    if (entry.type == Core::IMessageLog::kError) return true;
  }
  return false;
}

}  // namespace

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(ISkinUI& owner, IParsedTemplate* content,
                                                           Graphics::CGraphicResourcesManager* imageResources,
                                                           const CSkinUIElementsHandler::CHandlerState& first,
                                                           CSkinParser& recordingParser)
    : m_owner(owner),
      m_content(content),
      m_imageResources(imageResources),
      m_origin(recordingParser),
      m_bounds(recordingParser.GetBounds()),
      m_level(CNestingScope::Current()) {
  // With no items there is already one state, so m_states.front() is valid in every resize.
  m_states.push_back(first);
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory() {
  // Newest first, as a shrink would.
  while (!m_items.empty()) m_items.pop_back();
}

void CSkinUICollectionItemFactory::BeginResize(int delta) {
  // Switching walks the group's whole tree: only when it changes anything
  // (not for a collection inside an item being built, whose group is off).
  if (Layout::IGroupLayoutCell* group = m_states.front().groupCell) {
    m_savedAutoLayout = group->IsAutoLayoutEnabled();
    if (m_savedAutoLayout) group->EnableAutoLayout(false);
  }
  // Only growth changes the vectors here; a shrink waits for EndResize. With 2 items and a delta
  // of 3, the states go from 3 to 6 and the items from 2 to 5.
  if (delta > 0) {
    m_states.resize(m_states.size() + delta);
    m_items.resize(m_items.size() + delta);
    m_made.resize(m_items.size());
  }
}

void CSkinUICollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes) {
  if (index < 0 || index >= GetCount()) return;
  std::unique_ptr<CSkinUICollectionItem>& slot = m_items[index];
  // The old item leaves with its own build time, so this must come before m_made is overwritten.
  RemoveItem(std::move(slot), m_made[index]);
  m_made[index] = Core::CDispatchScope::Now();
  slot.reset(new CSkinUICollectionItem(m_owner));
  // Past the skin's bounds (said once, by the item that passed them) items
  // stay empty until others give back what they charged.
  if (m_level >= CNestingScope::kMaxLevel) {
    LogCollectionItemError(m_owner.GetSkinModel().GetObjects().GetMessageLog(), index,
                           "collection items are nested too deeply, the item is left empty.");
  } else if (!m_bounds->IsExhausted()) {
    Fill(*slot, index, attributes);
    SayExhaustion(*m_bounds, index);
    return;
  }
  // An item left empty takes no room: the next one starts exactly where this one did.
  m_states[index + 1] = m_states[index];
}

void CSkinUICollectionItemFactory::Fill(CSkinUICollectionItem& item, int index,
                                        const Containers::IConstNamedAttributes& attributes) {
  const CNestingScope nesting(m_level + 1);
  // Declared outside the inner block, so the report is shown only after the handler and the budget
  // scopes have closed.
  CoreUtilities::CMemMessageLog log;
  CSkinParser parser(&log, m_bounds);
  m_origin.HandTo(parser);
  {
    // What the item's widgets keep counts against the skin's pictures.
    const Graphics::CPictureBudgetScope pictures(m_bounds->GetPictureBudget());
    // Declared before the handler and so destroyed after it: what the handler does until its end
    // is still charged to this item.
    const CSkinBounds::CRecording recording(*m_bounds, item.GetCharges().Hold(m_bounds));
    CSkinUIElementsHandler handler(&log, &parser, &item.GetSkinData(), m_imageResources, &m_owner);
    handler.SetOpenList(m_widgetList);
    handler.SetBaseState(m_states[index]);
    handler.SetAutoLayout(false);
    handler.StartCollectionItem(attributes);
    const CXercesPlatformHold platform;  // for files the content includes
    // Without content, or if the platform did not start, the replay is skipped but the handler is
    // still finished and its end state still passed on.
    if (m_content && platform.IsStarted()) {
      std::unique_ptr<IParsedTemplateInstance> unfinished(m_content->Instantiate(attributes, parser));
    }
    handler.FinishSkin();
    // The next item goes on where this one ended.
    m_states[index + 1] = handler.GetBaseState();
  }
  // An item that passed the skin's bounds leaves the saying to the skin.
  if (HasError(log) && !m_bounds->IsExhausted()) ShowSkinParseReport(log, nullptr, true, true);
}

// Leaves an empty slot and keeps the count; the slot itself goes in EndResize.
void CSkinUICollectionItemFactory::DestroyItem(int index) {
  if (index < 0 || index >= GetCount()) return;
  RemoveItem(std::move(m_items[index]), m_made[index]);
}

void CSkinUICollectionItemFactory::RemoveItem(std::unique_ptr<CSkinUICollectionItem> item, uint64_t made) {
  if (!item) return;
  // Comes first, while the skin data is certain to exist, so that the open list keeps no command
  // for a window of this item.
  if (m_widgetList != nullptr) item->GetSkinData().RemoveOpenWindowCommands(*m_widgetList);
  if (Core::CDispatchScope::PutsAside()) {
    item->Disconnect();
    item->GetCharges().GiveBack();
  }
  m_removed.Delete(std::move(item), made);
}

ISkinCollectionItem* CSkinUICollectionItemFactory::GetItem(int index) {
  return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

CGUISkinData* CSkinUICollectionItemFactory::GetItemSkinData(int index) {
  return index >= 0 && index < GetCount() && m_items[index] ? &m_items[index]->GetSkinData() : nullptr;
}

// Drops slots from the back. With 5 items and a delta of -2, slots 4 and 3 go and 4 states remain,
// the last being where the next growth starts. Slots already emptied by DestroyItem are fine, as
// RemoveItem ignores null.
void CSkinUICollectionItemFactory::EndResize(int delta) {
  if (delta < 0) {
    const size_t drop = static_cast<size_t>(-delta);
    for (size_t i = 0; i < drop && !m_items.empty(); ++i) {
      // The item is taken out of both vectors before it is removed, so the factory no longer lists
      // it while its disconnect runs.
      std::unique_ptr<CSkinUICollectionItem> item = std::move(m_items.back());
      const uint64_t made = m_made.back();
      m_items.pop_back();
      m_made.pop_back();
      RemoveItem(std::move(item), made);
    }
    m_states.resize(m_items.size() + 1);
  }
  Layout::IGroupLayoutCell* group = m_states.front().groupCell;
  // Restores automatic layout only if BeginResize found it on, so a group that was already off
  // stays off.
  if (group != nullptr && m_savedAutoLayout) group->EnableAutoLayout(true);
}

}  // namespace AppEngine
}  // namespace Pollux
