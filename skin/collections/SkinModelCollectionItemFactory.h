#pragma once

// Builds the items of a collection in a model section: each item is a skin
// model of its own, filled by replaying the collection's recorded content
// with the item's attributes (its id among them) as template parameters,
// and linked with the collection's model as outer model, so that its
// objects are found there by id.
//
// Items nest (a collection inside an item's content has items of its own);
// nesting in the skin deeper than CNestingScope::kMaxLevel leaves the deeper
// items empty and says so in the parent model's log, so that content
// including itself through a file cannot recurse without end. Nested counts multiply: every item is
// parsed within the bounds of the skin that recorded the content (what an
// item's build charges is given back when it goes), and once those bounds
// are exhausted the items built from then on are left empty.
//
// An item removed while a dispatch runs (a link of its own carried the
// value that shrank the collection, and its code may still run) leaves the
// model at once and gives back what its build charged; it is deleted once no
// code of it can run (core/threads/DispatchScope.h): when the dispatch ends
// in which it was built, or that a nested loop built it in serves, at the
// latest when the outermost dispatch ends; or sooner when its collection
// knows that no code of it runs any more (DeleteRemoved).

#include <cstdint>
#include <memory>
#include <vector>

#include "core/threads/DispatchScope.h"
#include "skin/bounds/SkinBounds.h"
#include "skin/collections/CollectionItems.h"
#include "skin/collections/SkinModelCollectionItem.h"
#include "skin/model/SkinModel.h"
#include "skin/parser/SkinParser.h"
#include "skin/templates/ParsedTemplate.h"

namespace Pollux {
namespace AppEngine {

class CSkinModelCollectionItemFactory : public virtual ISkinCollectionItemFactory {
 public:
  // parent (not owned) is the model that holds the collection and receives
  // the items' objects; content (owned, may be null: empty items) is the
  // recorded content; the recording parser's root folder and current file
  // are kept, so that file references in the content resolve as they would
  // have where it was recorded, and so are the bounds it parses within.
  CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content, CSkinParser& recordingParser);
  CSkinModelCollectionItemFactory(const CSkinModelCollectionItemFactory&) = delete;
  CSkinModelCollectionItemFactory& operator=(const CSkinModelCollectionItemFactory&) = delete;
  ~CSkinModelCollectionItemFactory() override;

  int GetCount() const override { return static_cast<int>(m_items.size()); }
  void BeginResize(int delta) override;
  void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
  void DestroyItem(int index) override;
  ISkinCollectionItem* GetItem(int index) override;
  void EndResize(int delta) override;
  uint64_t CountRemoved() const override { return m_removed.CountPutAside(); }
  void DeleteRemoved(uint64_t removed, uint64_t since) override { m_removed.DeleteMadeSince(since, removed); }

  // The item's own model, for whoever needs to look inside (null for an
  // empty slot).
  CSkinModel* GetItemModel(int index);

 private:
  void Fill(CSkinModelCollectionItem& item, const Containers::IConstNamedAttributes& attributes);
  // The item goes, or is put aside (the rule in the header comment). made:
  // when it was built.
  void RemoveItem(std::unique_ptr<CSkinModelCollectionItem> item, uint64_t made);

  std::vector<std::unique_ptr<CSkinModelCollectionItem>> m_items;
  // When each item was built (Core::CDispatchScope::Now).
  std::vector<uint64_t> m_made;
  ISkinModel& m_parent;
  std::unique_ptr<IParsedTemplate> m_content;
  CSkinParser::CRecordingOrigin m_origin;
  std::shared_ptr<CSkinBounds> m_bounds;
  // How deep in the skin the collection lies (CNestingScope).
  const int m_level;
  // Items removed during a dispatch, until no code of theirs can run.
  Core::TDeferredDeletion<CSkinModelCollectionItem> m_removed;
};

}  // namespace AppEngine
}  // namespace Pollux
