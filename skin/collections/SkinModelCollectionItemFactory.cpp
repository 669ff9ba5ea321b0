#include "skin/collections/SkinModelCollectionItemFactory.h"

#include <atomic>

#include "core/system/MemMessageLog.h"
#include "skin/collections/NestingScope.h"
#include "skin/factory/SkinModelFactory.h"
#include "skin/parser/XercesSupport.h"

namespace Pollux {
namespace AppEngine {

namespace {

std::atomic<int> s_liveItems{0};
std::atomic<int> s_liveItemBound{CSkinModelCollectionItemFactory::kDefaultLiveItemBound};

// Items being built on this thread, one inside the other.
using CNestingScope = TNestingScope<CSkinModelCollectionItemFactory>;

}  // namespace

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content,
                                                                 CSkinParser& recordingParser)
    : m_parent(parent), m_content(content) {
  recordingParser.GetPublicState().Serialize(m_parserState);
}

int CSkinModelCollectionItemFactory::GetLiveItemCount() { return s_liveItems.load(); }

void CSkinModelCollectionItemFactory::SetLiveItemBound(int bound) { s_liveItemBound.store(bound); }

CSkinModelCollectionItemFactory::Slot& CSkinModelCollectionItemFactory::Slot::operator=(Slot&& other) noexcept {
  if (this != &other) {
    Reset();
    item = std::move(other.item);
    counted = other.counted;
    other.counted = false;
  }
  return *this;
}

void CSkinModelCollectionItemFactory::Slot::Reset() {
  item.reset();
  if (counted) --s_liveItems;
  counted = false;
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory() { m_items.clear(); }

void CSkinModelCollectionItemFactory::BeginResize(int delta) {
  if (delta > 0) m_items.resize(m_items.size() + delta);
}

void CSkinModelCollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes) {
  if (index < 0 || index >= GetCount()) return;
  Slot& slot = m_items[index];
  slot.Reset();
  slot.item.reset(new CSkinModelCollectionItem(m_parent));
  if (CNestingScope::Current() >= kMaxNesting) {
    LogEmptyItem(index, "collection items are nested too deeply");
  } else if (s_liveItems.load() >= s_liveItemBound.load()) {
    LogEmptyItem(index, "too many collection items");
  } else {
    ++s_liveItems;
    slot.counted = true;
    Fill(*slot.item, attributes);
  }
}

void CSkinModelCollectionItemFactory::LogEmptyItem(int index, const char* reason) {
  Core::IMessageLog* log = m_parent.GetObjects().GetMessageLog();
  if (log == nullptr) return;
  Core::CCharString text;
  text.Format("Collection item %d: %s, the item is left empty.", index, reason);
  log->AddMessage(Core::IMessageLog::kError, text.GetCString(), 0);
}

void CSkinModelCollectionItemFactory::Fill(CSkinModelCollectionItem& item,
                                           const Containers::IConstNamedAttributes& attributes) {
  CNestingScope nesting;
  // The item's messages are not kept: the content was checked when the
  // document was parsed.
  CoreUtilities::CMemMessageLog log;
  CSkinParser parser(&log);
  parser.GetPublicState().DeSerialize(m_parserState);
  CSkinModelFactory factory(&log, &parser, &item.GetModel(), &m_parent, nullptr);
  factory.BeginModel(Containers::CNamedAttributes());
  const CXercesPlatformHold platform;  // for files the content includes
  if (m_content && platform.IsStarted()) {
    std::unique_ptr<IParsedTemplateInstance> unfinished(m_content->Instantiate(attributes, parser));
  }
  factory.Link();
}

void CSkinModelCollectionItemFactory::DestroyItem(int index) {
  if (index >= 0 && index < GetCount()) m_items[index].Reset();
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index) {
  return index >= 0 && index < GetCount() ? m_items[index].item.get() : nullptr;
}

CSkinModel* CSkinModelCollectionItemFactory::GetItemModel(int index) {
  return index >= 0 && index < GetCount() && m_items[index].item ? &m_items[index].item->GetModel() : nullptr;
}

void CSkinModelCollectionItemFactory::EndResize(int delta) {
  if (delta < 0) m_items.resize(m_items.size() > static_cast<size_t>(-delta) ? m_items.size() + delta : 0);
}

}  // namespace AppEngine
}  // namespace Pollux
