#include "skin/collections/SkinModelCollectionItemFactory.h"

#include "core/system/MemMessageLog.h"
#include "skin/factory/SkinModelFactory.h"
#include "skin/parser/XercesSupport.h"

namespace Pollux {
namespace AppEngine {

namespace {

// Items being built on this thread, one inside the other.
thread_local int t_nesting = 0;

class CNestingScope {
 public:
  CNestingScope() { ++t_nesting; }
  ~CNestingScope() { --t_nesting; }
  CNestingScope(const CNestingScope&) = delete;
  CNestingScope& operator=(const CNestingScope&) = delete;
};

}  // namespace

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content,
                                                                 CSkinParser& recordingParser)
    : m_parent(parent), m_content(content) {
  recordingParser.GetPublicState().Serialize(m_parserState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory() { m_items.clear(); }

void CSkinModelCollectionItemFactory::BeginResize(int delta) {
  if (delta > 0) m_items.resize(m_items.size() + delta);
}

void CSkinModelCollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes) {
  if (index < 0 || index >= GetCount()) return;
  std::unique_ptr<CSkinModelCollectionItem> item(new CSkinModelCollectionItem(m_parent));
  if (t_nesting >= kMaxNesting) {
    if (Core::IMessageLog* log = m_parent.GetObjects().GetMessageLog()) {
      Core::CCharString text;
      const char* id = attributes.GetAttribute("item_id");
      text.Format("%s: collection items nested more than %d deep, the item is left empty.", id != nullptr ? id : "",
                  kMaxNesting);
      log->AddMessage(Core::IMessageLog::kError, text.GetCString(), 0);
    }
  } else {
    Fill(*item, attributes);
  }
  m_items[index] = std::move(item);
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
  if (m_content && InitializeXercesPlatform()) {
    std::unique_ptr<IParsedTemplateInstance> unfinished(m_content->Instantiate(attributes, parser));
  }
  factory.Link();
}

void CSkinModelCollectionItemFactory::DestroyItem(int index) {
  if (index >= 0 && index < GetCount()) m_items[index].reset();
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index) {
  return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

CSkinModel* CSkinModelCollectionItemFactory::GetItemModel(int index) {
  return index >= 0 && index < GetCount() && m_items[index] ? &m_items[index]->GetModel() : nullptr;
}

void CSkinModelCollectionItemFactory::EndResize(int delta) {
  if (delta < 0) m_items.resize(m_items.size() > static_cast<size_t>(-delta) ? m_items.size() + delta : 0);
}

}  // namespace AppEngine
}  // namespace Pollux
