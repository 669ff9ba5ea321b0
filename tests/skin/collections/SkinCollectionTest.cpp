#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/Command.h"
#include "core/system/MemMessageLog.h"
#include "skin/collections/SkinCollection.h"
#include "skin/model/DynamicObjectsDictionary.h"

namespace Pollux {
namespace AppEngine {
namespace {

using Journal = std::vector<std::string>;

class FakeItem : public ISkinCollectionItem {
 public:
  FakeItem(Journal& journal, std::string id) : m_journal(journal), m_id(std::move(id)) {}
  ~FakeItem() override { m_journal.push_back("destroy " + m_id); }
  void Disconnect() override { m_journal.push_back("disconnect " + m_id); }

 private:
  Journal& m_journal;
  std::string m_id;
};

// Keeps one slot per item and writes every step into a journal; the items
// remember the id they were created with.
class FakeItemFactory : public ISkinCollectionItemFactory {
 public:
  FakeItemFactory(Journal& journal, const char* idName = "item_id") : m_journal(journal), m_idName(idName) {}
  ~FakeItemFactory() override { m_journal.push_back("factory gone"); }

  int GetCount() const override { return static_cast<int>(m_items.size()); }
  void BeginResize(int delta) override {
    m_journal.push_back("begin " + std::to_string(delta));
    if (delta > 0) m_items.resize(m_items.size() + delta);
  }
  void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override {
    const char* id = attributes.GetAttribute(m_idName.c_str());
    m_items[index].reset(new FakeItem(m_journal, id != nullptr ? id : "?"));
    m_journal.push_back("create " + std::string(id != nullptr ? id : "?"));
    lastAttributes = Containers::CNamedAttributes(attributes);
  }
  void DestroyItem(int index) override { m_items[index].reset(); }
  ISkinCollectionItem* GetItem(int index) override {
    return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
  }
  void EndResize(int delta) override {
    if (delta < 0) m_items.resize(m_items.size() + delta);
    m_journal.push_back("end " + std::to_string(delta));
  }

  Containers::CNamedAttributes lastAttributes;

 private:
  Journal& m_journal;
  std::string m_idName;
  std::vector<std::unique_ptr<FakeItem>> m_items;
};

// Writes the count-changing and count-changed events of a collection into
// the journal.
class CountEvents {
 public:
  CountEvents(Journal& journal, DataModel::IConstCollection& collection)
      : m_journal(journal),
        m_collection(collection),
        m_changing(this, &CountEvents::OnChanging),
        m_changed(this, &CountEvents::OnChanged) {
    collection.GetCountChangingEvent().AppendListener(m_changing);
    collection.GetCountChangedEvent().AppendListener(m_changed);
  }
  ~CountEvents() {
    m_collection.GetCountChangingEvent().RemoveListener(m_changing);
    m_collection.GetCountChangedEvent().RemoveListener(m_changed);
  }

 private:
  void OnChanging(int count) { m_journal.push_back("changing " + std::to_string(count)); }
  void OnChanged() { m_journal.push_back("changed"); }

  Journal& m_journal;
  DataModel::IConstCollection& m_collection;
  Core::TArgCommand<CountEvents, int> m_changing;
  Core::TCommand<CountEvents> m_changed;
};

TEST(SkinCollectionTest, CountBuildsAndRemovesItemsWithTheirIds) {
  Journal journal;
  CSkinCollection bands("bands");
  bands.SetCount(3);  // stored only: no factory yet
  EXPECT_TRUE(journal.empty());
  bands.SetItemFactory(new FakeItemFactory(journal));
  EXPECT_EQ((Journal{"begin 3", "create bands[0]", "create bands[1]", "create bands[2]", "end 3"}), journal);

  CountEvents events(journal, bands);
  journal.clear();
  bands.SetCount(1);
  EXPECT_EQ((Journal{"changing 1", "begin -2", "disconnect bands[1]", "disconnect bands[2]", "destroy bands[1]",
                     "destroy bands[2]", "end -2", "changed"}),
            journal);
  journal.clear();
  bands.SetCount(1);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(1, bands.GetCount());

  bands.Disconnect();  // items stay
  EXPECT_EQ(Journal{"disconnect bands[0]"}, journal);
}

TEST(SkinCollectionTest, CollectionsWithItemsTakeTheirCountsFromTheirSharedBudget) {
  Journal journal;
  CoreUtilities::CMemMessageLog log;
  SSkinLimits limits;
  limits.collectionItems = 5;
  auto budget = std::make_shared<CSkinBounds>(limits, &log);
  auto first = std::make_unique<CSkinCollection>("first");
  CSkinCollection second("second");
  first->SetItemBounds(budget);
  second.SetItemBounds(budget);

  // Without items nothing is taken; with them, the count is.
  first->SetCount(4);
  second.SetCount(3);
  EXPECT_EQ(budget->GetCollectionItems(), 0);
  first->SetItemFactory(new FakeItemFactory(journal));
  EXPECT_EQ(budget->GetCollectionItems(), 4);
  {
    CountEvents events(journal, second);
    journal.clear();
    second.SetItemFactory(new FakeItemFactory(journal));  // 3 more would pass 5: none
    EXPECT_EQ((Journal{"changing 0", "changed"}), journal);
  }
  EXPECT_EQ(second.GetCount(), 0);
  second.SetCount(1);
  second.SetCount(2);  // refused: the count it had stays
  EXPECT_EQ(second.GetCount(), 1);
  EXPECT_EQ(budget->GetCollectionItems(), 5);
  // A warning, said for the first refusal only: the skin goes on without
  // the items.
  ASSERT_EQ(log.GetEntries().size(), 1u);
  EXPECT_EQ(log.GetEntries()[0].type, Pollux::Core::IMessageLog::kWarning);
  EXPECT_STREQ(log.GetEntries()[0].text.GetCString(),
               "second: a count of 3 is refused, past the skin's bound of 5 collection items; the collection keeps 0 "
               "items.");

  first.reset();  // gives its items back
  second.SetCount(5);
  EXPECT_EQ(second.GetCount(), 5);
  EXPECT_EQ(budget->GetCollectionItems(), 5);
}

TEST(SkinCollectionTest, ItemNameAndEmptyIdShapeTheItemAttributes) {
  Journal journal;
  CSkinCollection unnamed("");
  unnamed.SetItemIdAttributeName("band");
  auto* factory = new FakeItemFactory(journal, "band");
  unnamed.SetItemFactory(factory);
  unnamed.SetCount(1);
  EXPECT_STREQ("[0]", factory->lastAttributes.GetAttribute("band"));
  EXPECT_EQ(nullptr, factory->lastAttributes.GetAttribute("item_id"));
}

TEST(SkinCollectionTest, CountStaysWithinTheBoundsWhateverSetsIt) {
  Journal journal;
  CSkinCollection collection("c");
  struct Case {
    int min, max, requested, expected;
  } cases[] = {
      {0, 3, 5, 3},    {0, 10, -2, 0},
      {2, 10, 0, 2},   {5, 3, 4, 3},  // the upper bound wins over the lower
      {-7, 10, -3, 0}, {0, 2147483647, 2147483647, CSkinCollectionBase::kMaxCount},
  };
  for (const Case& c : cases) {
    collection.SetCountBounds(c.min, c.max);
    collection.SetCount(c.requested);
    EXPECT_EQ(c.expected, collection.GetCount()) << c.min << " " << c.max << " " << c.requested;
  }
  collection.SetCountBounds(0, 10);
  collection.SetCount(8);
  collection.SetCountBounds(0, 4);  // narrowed: the count follows
  EXPECT_EQ(4, collection.GetCount());
}

TEST(SkinCollectionTest, DestructionDisconnectsAndDestroysEveryItemThenTheFactory) {
  Journal journal;
  {
    CSkinCollection collection("c");
    collection.SetItemFactory(new FakeItemFactory(journal));
    collection.SetCount(2);
    journal.clear();
  }
  EXPECT_EQ((Journal{"begin -2", "disconnect c[0]", "disconnect c[1]", "destroy c[0]", "destroy c[1]", "end -2",
                     "factory gone"}),
            journal);
}

TEST(SkinCollectionTest, ForEachFollowsItsSmallestSource) {
  Journal journal;
  // As in a model's link phase: the sources are bound first, their counts
  // come afterwards.
  CSkinCollection bands("bands"), gains("gains");
  CForEachSkinCollection each("each");
  auto* factory = new FakeItemFactory(journal);
  each.SetItemFactory(factory);
  bands.SetCount(4);
  each.AddSourceCollection("bands", bands);
  EXPECT_EQ(4, each.GetCount());
  bands.SetCount(0);
  each.AddSourceCollection("gains", gains);
  bands.SetCount(4);
  gains.SetCount(2);
  EXPECT_EQ(2, each.GetCount());
  EXPECT_STREQ("each[1]", factory->lastAttributes.GetAttribute("item_id"));
  EXPECT_STREQ("bands[1]", factory->lastAttributes.GetAttribute("bands_item_id"));
  EXPECT_STREQ("gains[1]", factory->lastAttributes.GetAttribute("gains_item_id"));

  gains.SetCount(5);
  EXPECT_EQ(4, each.GetCount());
  EXPECT_STREQ("bands[3]", factory->lastAttributes.GetAttribute("bands_item_id"));
}

TEST(SkinCollectionTest, ForEachItemsAreDisconnectedBeforeTheSourceItemsGo) {
  Journal journal;
  CSkinCollection bands("bands");
  bands.SetItemFactory(new FakeItemFactory(journal));
  bands.SetCount(3);
  CForEachSkinCollection each("each");
  each.SetItemFactory(new FakeItemFactory(journal));
  each.AddSourceCollection("bands", bands);
  journal.clear();
  bands.SetCount(2);
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ("disconnect each[2]", journal[0]);  // before the source's own removal
  EXPECT_EQ("disconnect bands[2]", journal[2]);
  EXPECT_EQ("destroy each[2]", journal[journal.size() - 2]);
  EXPECT_EQ(2, each.GetCount());

  each.Disconnect();  // stops following
  EXPECT_EQ(0, each.GetSourceCount());
  bands.SetCount(0);
  EXPECT_EQ(2, each.GetCount());
}

TEST(SkinCollectionTest, CountSetFromInsideAnItemCreationIsTakenUpAfterwards) {
  Journal journal;
  CSkinCollection collection("c");
  // The first item's creation asks for one item more.
  class Growing : public FakeItemFactory {
   public:
    Growing(Journal& journal, CSkinCollection& owner) : FakeItemFactory(journal), m_owner(owner) {}
    void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override {
      FakeItemFactory::CreateItem(index, attributes);
      if (index == 0) m_owner.SetCount(2);
    }

   private:
    CSkinCollection& m_owner;
  };
  collection.SetItemFactory(new Growing(journal, collection));
  collection.SetCount(1);
  EXPECT_EQ(2, collection.GetCount());
  EXPECT_EQ(2, collection.GetItemFactory()->GetCount());
}

}  // namespace
}  // namespace AppEngine
}  // namespace Pollux
