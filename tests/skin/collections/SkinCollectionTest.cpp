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
    m_items[index].reset(MakeItem(id != nullptr ? id : "?"));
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

 protected:
  virtual FakeItem* MakeItem(const std::string& id) { return new FakeItem(m_journal, id); }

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

// A collection of two items whose items write 0 into its count (as a link
// or connection in an item does), beside a follower that answers the count
// going to 0 by writing 2 (a connection to a parameter whose range the count
// cannot reach) and a reader of every value the count's followers hear.
// Where the items write: as the count's followers hear it change (each
// item listens from its build on), or when a tick they listen to comes (a
// formula of a value a timer moves, the window saying it is loaded). A walk
// of the tick that began before they were built reaches them too, as part
// of the count's change; a tick that comes later is a write from outside.
class EchoedCollection {
 public:
  enum EEcho { kAtTheChange, kAtTheTick };

  // Builds the items of a count of 2.
  EchoedCollection(const SSkinLimits* limits, EEcho echo) : collection("c"), m_echo(echo), m_back(*this) {
    collection.SetCountBounds(0, 2);
    collection.SetCount(2);
    if (limits != nullptr) collection.SetItemBounds(std::make_shared<CSkinBounds>(*limits, &log));
    collection.GetCountChangedEvent().AddListener(m_back);
    collection.SetItemFactory(new Factory(journal, *this));
  }
  ~EchoedCollection() { collection.GetCountChangedEvent().RemoveListener(m_back); }
  int Built() const {
    return static_cast<int>(std::count_if(journal.begin(), journal.end(),
                                          [](const std::string& step) { return step.rfind("create", 0) == 0; }));
  }
  // The count and its items agree.
  int Items() const { return collection.GetItemFactory()->GetCount(); }

  Journal journal;
  CoreUtilities::CMemMessageLog log;
  // The tick outlives the items that listen to it.
  Core::CEventProvider tick;
  CSkinCollection collection;
  // What the count's followers heard, in order.
  std::vector<int> heard;

 private:
  // An item that writes 0 into the count when what it listens to comes.
  class Echo : public FakeItem {
   public:
    Echo(Journal& journal, std::string id, EchoedCollection& owner)
        : FakeItem(journal, std::move(id)), m_owner(owner), m_write(this, &Echo::Write) {
      Event().AppendListener(m_write);
    }
    ~Echo() override { Event().RemoveListener(m_write); }

   private:
    Core::IEventProvider& Event() {
      return m_owner.m_echo == kAtTheTick ? static_cast<Core::IEventProvider&>(m_owner.tick)
                                          : m_owner.collection.GetCountChangedEvent();
    }
    void Write() { m_owner.collection.SetCount(0); }
    EchoedCollection& m_owner;
    Core::TCommand<Echo> m_write;
  };
  class Factory : public FakeItemFactory {
   public:
    Factory(Journal& journal, EchoedCollection& owner) : FakeItemFactory(journal), m_owner(owner) {}

   protected:
    FakeItem* MakeItem(const std::string& id) override { return new Echo(m_owner.journal, id, m_owner); }

   private:
    EchoedCollection& m_owner;
  };
  class Back : public Core::ICommand {
   public:
    explicit Back(EchoedCollection& owner) : m_owner(owner) {}
    void Execute() override {
      m_owner.heard.push_back(m_owner.collection.GetCount());
      if (m_owner.collection.GetCount() == 0) m_owner.collection.SetCount(2);
    }

   private:
    EchoedCollection& m_owner;
  };
  EEcho m_echo;
  Back m_back;
};

// The line of a count that did not settle.
std::string Unsettled(const char* bound, int asked, int kept) {
  return "c: a count of " + std::to_string(asked) + " is refused, past the skin's bound of " + bound +
         "; the count did not settle and keeps " + std::to_string(kept) + ".";
}

// A count that its own items write back, as it changes or at a tick that
// reaches what the change built, is refused past the skin's bound of
// write-backs of one count in a span (or of the items they rebuild): it
// keeps the value its items have, its followers hear that value, and the
// skin's log says so once. A write from elsewhere is still taken in the same
// span; the next span starts afresh.
TEST(SkinCollectionTest, ACountItsOwnItemsWriteBackEndsPastTheSkinsBounds) {
  struct Case {
    const char* name;
    EchoedCollection::EEcho echo;
    int writeBacks, rebuiltItems;
    const char* line;
  } cases[] = {
      {"written as it changes", EchoedCollection::kAtTheChange, 5, 1000,
       "5 write-backs of a count by its own change in one dispatch"},
      {"written at a tick", EchoedCollection::kAtTheTick, 5, 1000,
       "5 write-backs of a count by its own change in one dispatch"},
      {"past the items rebuilt", EchoedCollection::kAtTheTick, 1000, 7, "7 collection items rebuilt in one dispatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SSkinLimits limits;
    limits.countWriteBacks = c.writeBacks;
    limits.rebuiltItems = c.rebuiltItems;
    std::unique_ptr<Core::CDispatchScope> load(new Core::CDispatchScope);
    const auto echoed = std::make_unique<EchoedCollection>(&limits, c.echo);
    echoed->tick.Notify();
    CSkinCollection& count = echoed->collection;
    EXPECT_EQ(echoed->Items(), count.GetCount());
    ASSERT_FALSE(echoed->heard.empty());
    EXPECT_EQ(echoed->heard.back(), count.GetCount()) << "its followers hear the value kept";
    // Besides the two items built first, two at every other write-back, up
    // to the bound of write-backs or that of rebuilt items (the bound and
    // one more for each of the two items held).
    EXPECT_LE(echoed->Built(), 2 + std::min(c.writeBacks + 1, 7 + 2 + 2));
    ASSERT_EQ(echoed->log.GetEntries().size(), 1u);
    EXPECT_EQ(echoed->log.GetEntries()[0].type, Core::IMessageLog::kWarning);
    EXPECT_EQ(std::string(echoed->log.GetEntries()[0].text.GetCString()),
              Unsettled(c.line, 2 - count.GetCount(), count.GetCount()));
    // A write from elsewhere is taken in the same span, and so is what a
    // tick makes the items built before it write (a root value reaching
    // them): what their change writes back is refused at once.
    const int built = echoed->Built();
    count.SetCount(1);
    EXPECT_EQ(count.GetCount(), 1);
    EXPECT_EQ(echoed->Items(), 1);
    echoed->tick.Notify();
    const int written = c.echo == EchoedCollection::kAtTheTick ? 0 : 1;
    EXPECT_EQ(count.GetCount(), written);
    EXPECT_EQ(echoed->Items(), written);
    EXPECT_EQ(echoed->heard.back(), written);
    EXPECT_LE(echoed->Built(), built + 1);
    load.reset();
    {
      // The next span starts afresh, and the loop ends again, unsaid.
      const Core::CDispatchScope input;
      count.SetCount(2);
      echoed->tick.Notify();
      EXPECT_EQ(echoed->Items(), count.GetCount());
      EXPECT_EQ(echoed->heard.back(), count.GetCount());
    }
    EXPECT_EQ(echoed->log.GetEntries().size(), 1u) << "said once per skin";
  }
}

// A count refused in the last span it was written back in loops: each
// later span gives its write-backs a few rounds only, so that a loop that
// comes back at every tick costs each tick a few rounds of its items, not
// the whole bound again. A write from elsewhere is taken all the same, and
// the loop it sets off costs no more.
TEST(SkinCollectionTest, ALoopThatComesBackAtEveryTickCostsEachTickAFewRounds) {
  const SSkinLimits limits;
  EchoedCollection echoed(&limits, EchoedCollection::kAtTheTick);
  CSkinCollection& count = echoed.collection;
  // The items built at a tick of the timer.
  const auto tick = [&] {
    const Core::CDispatchScope timer;
    const int built = echoed.Built();
    echoed.tick.Notify();
    EXPECT_EQ(echoed.Items(), count.GetCount());
    EXPECT_EQ(echoed.heard.back(), count.GetCount());
    return echoed.Built() - built;
  };
  const int whole = tick();
  EXPECT_GE(whole, limits.countWriteBacks / 2) << "the first tick takes the whole bound of write-backs";
  for (int i = 0; i < 10; ++i) EXPECT_LE(tick(), 4) << "a known loop rebuilds its items a few times a tick at the most";
  {
    const Core::CDispatchScope input;
    count.SetCount(1);
    EXPECT_EQ(count.GetCount(), 1) << "a write from elsewhere is taken";
  }
  EXPECT_LE(tick(), 4);
  EXPECT_EQ(echoed.log.GetEntries().size(), 1u) << "said once per skin";
}

// However often a count is written in one span from elsewhere (a knob, a
// host's state, a chain of links that passes by), and however many items
// each write builds or removes, it ends at the last value written, unsaid,
// even where no write-back at all is allowed; so it does outside every
// dispatch. So do write-backs that settle within the bound.
TEST(SkinCollectionTest, WritesFromElsewhereAndWriteBacksThatSettleAreNeverRefused) {
  SSkinLimits limits;
  limits.countWriteBacks = 0;
  limits.rebuiltItems = 0;
  Journal journal;
  CoreUtilities::CMemMessageLog log;
  CSkinCollection c("c");
  c.SetCountBounds(0, 2000);
  c.SetItemBounds(std::make_shared<CSkinBounds>(limits, &log));
  c.SetItemFactory(new FakeItemFactory(journal));
  // A reset and refill, 0 and the largest count twice, then 500 writes
  // four apart.
  std::vector<int> writes = {1500, 0, 1500, 0, 2000, 0, 2000, 0};
  for (int i = 4; i <= 2000; i += 4) writes.push_back(i);
  for (const bool dispatching : {true, false}) {
    const std::unique_ptr<Core::CDispatchScope> dispatch(dispatching ? new Core::CDispatchScope : nullptr);
    for (const int write : writes) c.SetCount(write);
    EXPECT_EQ(c.GetCount(), 2000);
    EXPECT_EQ(c.GetItemFactory()->GetCount(), 2000);
  }
  EXPECT_TRUE(log.GetEntries().empty());

  // Each item built asks for one more, up to the largest count: five
  // write-backs in one update, within the default bound.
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
  CSkinCollection grown("g");
  grown.SetCountBounds(0, 6);
  grown.SetItemBounds(std::make_shared<CSkinBounds>(SSkinLimits(), &log));
  grown.SetItemFactory(new Growing(journal, grown));
  {
    const Core::CDispatchScope input;
    grown.SetCount(1);
  }
  EXPECT_EQ(grown.GetCount(), 6);
  EXPECT_EQ(grown.GetItemFactory()->GetCount(), 6);
  // Outside every dispatch each write from elsewhere starts afresh.
  for (int i = 0; i < 50; ++i) grown.SetCount(i % 2 == 0 ? 0 : 1);
  EXPECT_EQ(grown.GetItemFactory()->GetCount(), 6);
  EXPECT_TRUE(log.GetEntries().empty());
}

// Without skin bounds, write-backs are bounded all the same, by the
// default bound, and nothing is said.
TEST(SkinCollectionTest, WithoutSkinBoundsTheDefaultBoundOfWriteBacksHolds) {
  const Core::CDispatchScope load;
  EchoedCollection echoed(nullptr, EchoedCollection::kAtTheTick);
  echoed.tick.Notify();
  EXPECT_EQ(echoed.Items(), echoed.collection.GetCount());
  EXPECT_LE(echoed.Built(), 2 + SSkinLimits().countWriteBacks + 1);
  EXPECT_EQ(echoed.heard.back(), echoed.collection.GetCount());
}

}  // namespace
}  // namespace AppEngine
}  // namespace Pollux
