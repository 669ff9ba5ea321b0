#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/system/MemMessageLog.h"
#include "skin/model/DynamicObjectsDictionary.h"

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
