#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Command.h"
#include "core/system/MemMessageLog.h"
#include "core/threads/DispatchScope.h"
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

// A collection whose items write its count back as they are built, beside
// a follower that answers the count going to 0 by writing 2 (a connection
// to a parameter whose range the count cannot reach).
class EchoedCollection {
 public:
  explicit EchoedCollection(const SSkinLimits& limits) : collection("c"), m_back(*this) {
    collection.SetCountBounds(0, 2);
    collection.SetItemBounds(std::make_shared<CSkinBounds>(limits, &log));
    collection.SetItemFactory(new Echo(journal, *this));
    collection.GetCountChangedEvent().AddListener(m_back);
  }
  ~EchoedCollection() { collection.GetCountChangedEvent().RemoveListener(m_back); }
  int Created() const { return static_cast<int>(std::count_if(journal.begin(), journal.end(), [](const std::string& step) {
    return step.rfind("create", 0) == 0;
  })); }

  Journal journal;
  CoreUtilities::CMemMessageLog log;
  CSkinCollection collection;
  bool echo = true;

 private:
  class Echo : public FakeItemFactory {
   public:
    Echo(Journal& journal, EchoedCollection& owner) : FakeItemFactory(journal), m_owner(owner) {}
    void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override {
      FakeItemFactory::CreateItem(index, attributes);
      if (m_owner.echo) m_owner.collection.SetCount(0);
    }

   private:
    EchoedCollection& m_owner;
  };
  class Back : public Core::ICommand {
   public:
    explicit Back(EchoedCollection& owner) : m_owner(owner) {}
    void Execute() override {
      if (m_owner.echo && m_owner.collection.GetCount() == 0) m_owner.collection.SetCount(2);
    }

   private:
    EchoedCollection& m_owner;
  };
  Back m_back;
};

// Written again and again in one dispatch by what its items add (as a walk
// reaches the listeners each new item appends), such a count builds items
// only up to the skin's bound of rebuilt items: then the change is refused,
// said once, and the count keeps the value its items have. A new dispatch
// starts afresh; outside every dispatch only the rounds of one update are
// bounded, as before.
TEST(SkinCollectionTest, ACountItsOwnItemsWriteBackEndsPastTheSkinsBoundOfRebuiltItems) {
  SSkinLimits limits;
  limits.rebuiltItems = 40;
  EchoedCollection echoed(limits);
  CSkinCollection& c = echoed.collection;
  {
    const Core::CDispatchScope load;
    c.SetCount(2);  // its first change settles: the follower has the last word
    EXPECT_EQ(c.GetCount(), 2);
    EXPECT_EQ(c.GetItemFactory()->GetCount(), 2);
    for (int i = 0; i < 1000; ++i) c.SetCount(0);
    const int kept = c.GetCount();
    EXPECT_EQ(c.GetItemFactory()->GetCount(), kept);
    // The bound and one item more for each the skin held, besides the first
    // change.
    EXPECT_LE(echoed.Created(), 2 + 40 + 2);
    ASSERT_EQ(echoed.log.GetEntries().size(), 1u);
    EXPECT_EQ(echoed.log.GetEntries()[0].type, Core::IMessageLog::kWarning);
    EXPECT_EQ(std::string(echoed.log.GetEntries()[0].text.GetCString()),
              "c: a count of " + std::to_string(2 - kept) +
                  " is refused, past the skin's bound of 40 collection items rebuilt in one dispatch; the count did "
                  "not settle and keeps " +
                  std::to_string(kept) + ".");
    echoed.echo = false;
    c.SetCount(1);
    EXPECT_EQ(c.GetCount(), kept) << "refused for the rest of the dispatch";
  }
  // The next dispatch changes it as any other.
  {
    const Core::CDispatchScope next;
    c.SetCount(1);
    EXPECT_EQ(c.GetCount(), 1);
    EXPECT_EQ(c.GetItemFactory()->GetCount(), 1);
  }
  EXPECT_EQ(echoed.log.GetEntries().size(), 1u) << "said once per skin";
}

// A count written once, or again by a chain that settles, in dispatches of
// its own or many times in one, changes as it always did.
TEST(SkinCollectionTest, ACountWrittenOnceOrByAChainThatSettlesIsNeverRefused) {
  SSkinLimits limits;
  limits.rebuiltItems = 0;
  EchoedCollection echoed(limits);
  echoed.echo = false;
  CSkinCollection& c = echoed.collection;
  for (int i = 0; i < 500; ++i) {
    const Core::CDispatchScope input;
    c.SetCount(i % 3);
    EXPECT_EQ(c.GetItemFactory()->GetCount(), i % 3);
  }
  // Once in a dispatch, however its items answer, settling in the next
  // round (each item built asks for one more, up to the largest count).
  class Growing : public FakeItemFactory {
   public:
    Growing(Journal& journal, CSkinCollection& owner) : FakeItemFactory(journal), m_owner(owner) {}
    void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override {
      FakeItemFactory::CreateItem(index, attributes);
      m_owner.SetCount(index + 2);
    }

   private:
    CSkinCollection& m_owner;
  };
  CoreUtilities::CMemMessageLog log;
  CSkinCollection grown("g");
  grown.SetCountBounds(0, 6);
  grown.SetItemBounds(std::make_shared<CSkinBounds>(SSkinLimits(), &log));
  grown.SetItemFactory(new Growing(echoed.journal, grown));
  {
    const Core::CDispatchScope input;
    grown.SetCount(1);
  }
  EXPECT_EQ(grown.GetCount(), 6);
  EXPECT_EQ(grown.GetItemFactory()->GetCount(), 6);
  // Outside every dispatch, as in one: many writes, none refused.
  for (int i = 0; i < 50; ++i) grown.SetCount(i % 2 == 0 ? 0 : 1);
  EXPECT_EQ(grown.GetItemFactory()->GetCount(), 6);
  EXPECT_TRUE(log.GetEntries().empty());
  EXPECT_TRUE(echoed.log.GetEntries().empty());
}

}  // namespace
}  // namespace AppEngine
}  // namespace Pollux
