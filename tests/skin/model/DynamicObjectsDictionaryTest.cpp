#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/events/CallCommand.h"
#include "core/system/MemMessageLog.h"
#include "skin/model/DynamicObjectsDictionary.h"
#include "tests/skin/support/EntryListener.h"

using namespace Pollux;
using namespace Pollux::AppEngine;

namespace {

// A dynamic object that counts its destruction.
class CCountedObject : public Runtime::CDynamicObject {
 public:
  explicit CCountedObject(int& destroyed) : m_destroyed(destroyed) {}
  ~CCountedObject() override { ++m_destroyed; }

 private:
  int& m_destroyed;
};

// Records the ids of the added and removed events, and whether the removed
// object was still registered.
class CEntryLog : public Core::TIArgCommand<ISkinDynamicObjectsDictionary::Entry&> {
 public:
  CEntryLog(ISkinDynamicObjectsDictionary& dictionary,
            Core::TIArgEventProvider<ISkinDynamicObjectsDictionary::Entry&>& event)
      : m_dictionary(dictionary), m_event(event) {
    m_event.AppendListener(*this);
  }
  ~CEntryLog() override { m_event.RemoveListener(*this); }
  void Execute(ISkinDynamicObjectsDictionary::Entry& entry) override {
    ids.push_back(entry.id);
    stillRegistered.push_back(m_dictionary.GetObject(entry.id) == entry.object);
  }
  std::vector<std::string> ids;
  std::vector<bool> stillRegistered;

 private:
  ISkinDynamicObjectsDictionary& m_dictionary;
  Core::TIArgEventProvider<ISkinDynamicObjectsDictionary::Entry&>& m_event;
};

const char* kDuplicate = "'dsp.gain' : this object identifier already exists, use another identifier.";

}  // namespace

TEST(DynamicObjectsDictionary, ADuplicateIdIsRefusedReportedAndAnOwnedObjectDestroyed) {
  CoreUtilities::CMemMessageLog log;
  CDynamicObjectsDictionary dictionary(&log);
  CEntryLog added(dictionary, dictionary.GetObjectAddedEvent());
  int destroyed = 0;
  auto* first = new CCountedObject(destroyed);
  EXPECT_TRUE(dictionary.AddObject("dsp.gain", first, true));
  EXPECT_FALSE(dictionary.AddObject("dsp.gain", new CCountedObject(destroyed), true));
  EXPECT_EQ(1, destroyed);
  EXPECT_EQ(first, dictionary.GetObject("dsp.gain"));
  ASSERT_EQ(1u, log.GetEntries().size());
  EXPECT_STREQ(kDuplicate, log.GetEntries()[0].text.GetCString());
  EXPECT_EQ(0, log.GetEntries()[0].type);
  EXPECT_EQ(std::vector<std::string>{"dsp.gain"}, added.ids);

  // Without a log the same case is silent; ids are case-sensitive.
  dictionary.SetMessageLog(nullptr);
  CCountedObject unowned(destroyed);
  EXPECT_FALSE(dictionary.AddObject("dsp.gain", &unowned, false));
  EXPECT_TRUE(dictionary.AddObject("DSP.gain", &unowned, false));
  EXPECT_EQ(1u, log.GetEntries().size());
  // Null or empty ids and null objects are refused.
  EXPECT_FALSE(dictionary.AddObject(nullptr, new CCountedObject(destroyed), true));
  EXPECT_FALSE(dictionary.AddObject("", new CCountedObject(destroyed), true));
  EXPECT_FALSE(dictionary.AddObject("x", nullptr, true));
  EXPECT_EQ(3, destroyed);
  EXPECT_EQ(nullptr, dictionary.GetObject(nullptr));
  dictionary.Clear();
}

TEST(DynamicObjectsDictionary, DetachRemoveAndClear) {
  CDynamicObjectsDictionary dictionary;
  CEntryLog removed(dictionary, dictionary.GetObjectRemovedEvent());
  int destroyed = 0;
  auto* detached = new CCountedObject(destroyed);
  dictionary.AddObject("a", detached, true);
  bool owned = false;
  EXPECT_EQ(detached, dictionary.DetachObject("a", owned));
  EXPECT_TRUE(owned);
  EXPECT_EQ(0, destroyed);
  EXPECT_EQ(nullptr, dictionary.GetObject("a"));
  delete detached;

  owned = true;
  EXPECT_EQ(nullptr, dictionary.DetachObject("missing", owned));
  EXPECT_TRUE(owned);  // untouched

  dictionary.AddObject("b", new CCountedObject(destroyed), true);
  EXPECT_TRUE(dictionary.RemoveObject("b"));
  EXPECT_FALSE(dictionary.RemoveObject("b"));
  EXPECT_EQ(2, destroyed);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), removed.ids);
  EXPECT_EQ((std::vector<bool>{true, true}), removed.stillRegistered);

  CCountedObject kept(destroyed);
  dictionary.AddObject("c", new CCountedObject(destroyed), true);
  dictionary.AddObject("d", &kept, false);
  dictionary.Clear();
  EXPECT_EQ(3, destroyed);            // the owned one only
  EXPECT_EQ(2u, removed.ids.size());  // no events
  EXPECT_EQ(0, dictionary.GetCount());
}

TEST(DynamicObjectsDictionary, IteratorsWalkEveryEntry) {
  CDynamicObjectsDictionary dictionary;
  Runtime::CDynamicObject a, b;
  dictionary.AddObject("dsp.a", &a, false);
  dictionary.AddObject("dsp.b[0]", &b, false);
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(dictionary.CreateIdIterator());
  std::set<std::string> seen;
  for (ids->Reset(); !ids->IsDone(); ids->Next()) seen.insert(ids->GetValue());
  EXPECT_EQ((std::set<std::string>{"dsp.a", "dsp.b[0]"}), seen);
  std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> objects(dictionary.CreateIterator());
  std::set<Runtime::IDynamicObject*> found;
  for (objects->Reset(); !objects->IsDone(); objects->Next()) found.insert(objects->GetCurrent());
  EXPECT_EQ((std::set<Runtime::IDynamicObject*>{&a, &b}), found);
}

// A detach hands the object over only when the entry it started from is
// still there once the bindings let go and the removed event's listeners
// ran: either may remove the entry (destroying an owned object) or put
// another object in its place, and then the caller is handed nothing. Like
// any caller, the test destroys what it is handed as owned; a destroyed
// object handed over shows as a double free under the sanitizers.
TEST(DynamicObjectsDictionary, ADetachWhoseEntryWentOrWasReplacedMeanwhileHandsOverNothing) {
  enum class EWho { kLetGo, kRemovedListener };
  struct Case {
    const char* name;
    EWho who;
    bool replace;
  };
  const Case cases[] = {
      {"a let-go removes the entry", EWho::kLetGo, false},
      {"a let-go replaces the entry", EWho::kLetGo, true},
      {"a removed listener removes the entry", EWho::kRemovedListener, false},
      {"a removed listener replaces the entry", EWho::kRemovedListener, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDynamicObjectsDictionary dictionary;
    int destroyed = 0;
    dictionary.AddObject("c[1].p", new CCountedObject(destroyed), true);
    auto* replacement = new CCountedObject(destroyed);
    bool done = false;
    auto change = [&] {
      if (done) return;  // the removal notifies this listener again
      done = true;
      dictionary.RemoveObject("c[1].p");
      if (c.replace) dictionary.AddObject("c[1].p", replacement, true);
    };
    std::unique_ptr<CObjectWatch> watch;
    std::unique_ptr<Tests::CEntryListener> listener;
    if (c.who == EWho::kLetGo)
      watch.reset(dictionary.WatchEntry("c[1].p", Core::MakeCallCommand(change)));
    else
      listener.reset(new Tests::CEntryListener(dictionary.GetObjectRemovedEvent(),
                                               [&change](Tests::CEntryListener::Entry&) { change(); }));

    bool owned = true;
    Runtime::IDynamicObject* handed = dictionary.DetachObject("c[1].p", owned);
    if (handed != nullptr && owned) delete handed;
    EXPECT_EQ(nullptr, handed);
    EXPECT_FALSE(owned);
    EXPECT_EQ(1, destroyed) << "the first object, by its removal";
    EXPECT_EQ(c.replace ? replacement : nullptr, dictionary.GetObject("c[1].p"));
    listener.reset();
    if (!c.replace) delete replacement;
  }
}
