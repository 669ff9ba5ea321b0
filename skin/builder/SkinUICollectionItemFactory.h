#pragma once

// Builds the items of a collection in a skin's widget section: each item
// gets its own elements handler over its own skin data, starts in the
// layout where the previous item ended (the first where the collection
// element stood), and replays the collection's recorded content with the
// item's attributes (its id among them) as template parameters.
//
// A resize switches automatic layout off on the collection's group from
// BeginResize to EndResize, so that the layout is computed once per resize,
// and touches only the slots between the old and the new count.
//
// While the skin that holds the collection is being built, the items' native
// windows queue their opening in the whole skin's open list (the widget
// list); an item destroyed before the skin completes takes its commands out
// again. After the build the list is cut and each item opens its own
// windows when it is built.
//
// Items nest (a collection inside the content); nesting in the skin deeper
// than CNestingScope::kMaxLevel leaves the deeper items empty, with a message
// in the owning model's log, so that content that includes itself cannot
// recurse without end. Every item is built within the bounds of the skin that recorded the
// content, its pictures and the pictures its widgets keep included (what an
// item's build charges is given back when it goes); once those bounds are
// exhausted the items built from then on are left empty.
//
// An item removed while a dispatch runs (a widget of its own set the count
// that removed it, and its code may still run) leaves the model, the
// layout, the tree and the screen at once, with the items of the
// collections it holds, and gives back what its build charged, so that
// the item built in its place has room; it is deleted once
// no code of it can run (core/threads/DispatchScope.h): when the dispatch
// ends in which it was built, or that a nested loop built it in serves, at
// the latest when the outermost dispatch ends, or sooner when its
// collection knows that no code of it runs any more (DeleteRemoved).
// GUI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/threads/DispatchScope.h"
#include "skin/builder/SkinUICollectionItem.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/bounds/SkinBounds.h"
#include "skin/collections/CollectionItems.h"
#include "skin/parser/SkinParser.h"
#include "skin/templates/ParsedTemplate.h"

namespace Pollux {
namespace AppEngine {

class CSkinUICollectionItemFactory : public virtual ISkinCollectionItemFactory {
 public:
  // owner (not owned) receives the items' model objects and registrations;
  // content (owned, may be null: empty items) is the recorded content;
  // imageResources go to every item's handler; first is the handler state
  // at the collection element, where the first item starts; the recording
  // parser's root folder and current file are kept for the replays, and
  // so are the bounds it parses within.
  CSkinUICollectionItemFactory(ISkinUI& owner, IParsedTemplate* content,
                               Graphics::CGraphicResourcesManager* imageResources,
                               const CSkinUIElementsHandler::CHandlerState& first, CSkinParser& recordingParser);
  CSkinUICollectionItemFactory(const CSkinUICollectionItemFactory&) = delete;
  CSkinUICollectionItemFactory& operator=(const CSkinUICollectionItemFactory&) = delete;
  ~CSkinUICollectionItemFactory() override;

  // Where the items queue the opening of their windows (null: each item's
  // handler opens its own when the item is built).
  void SetWidgetList(ISkinWidgetOpenList* list) { m_widgetList = list; }
  ISkinWidgetOpenList* GetWidgetList() const { return m_widgetList; }

  int GetCount() const override { return static_cast<int>(m_items.size()); }
  void BeginResize(int delta) override;
  void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
  void DestroyItem(int index) override;
  ISkinCollectionItem* GetItem(int index) override;
  void EndResize(int delta) override;
  uint64_t CountRemoved() const override { return m_removed.CountPutAside(); }
  void DeleteRemoved(uint64_t removed, uint64_t since) override { m_removed.DeleteMadeSince(since, removed); }

  // The item's own skin data (null for an empty slot).
  CGUISkinData* GetItemSkinData(int index);

 private:
  void Fill(CSkinUICollectionItem& item, int index, const Containers::IConstNamedAttributes& attributes);
  // The item's windows leave the open list; then it goes, or is put aside
  // (the rule in the header comment). made: when it was built.
  void RemoveItem(std::unique_ptr<CSkinUICollectionItem> item, uint64_t made);

  ISkinUI& m_owner;
  std::unique_ptr<IParsedTemplate> m_content;
  Graphics::CGraphicResourcesManager* m_imageResources;
  CSkinParser::CRecordingOrigin m_origin;
  bool m_savedAutoLayout = false;
  ISkinWidgetOpenList* m_widgetList = nullptr;
  // One more than the items: state i is where item i starts.
  std::vector<CSkinUIElementsHandler::CHandlerState> m_states;
  std::vector<std::unique_ptr<CSkinUICollectionItem>> m_items;
  // When each item was built (Core::CDispatchScope::Now).
  std::vector<uint64_t> m_made;
  std::shared_ptr<CSkinBounds> m_bounds;
  // How deep in the skin the collection lies (CNestingScope).
  const int m_level;
  // Items removed during a dispatch, until no code of theirs can run.
  Core::TDeferredDeletion<CSkinUICollectionItem> m_removed;
};

}  // namespace AppEngine
}  // namespace Pollux
