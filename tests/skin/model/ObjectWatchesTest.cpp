// Watches on a dictionary's entries: each runs its let-go once when its
// entry leaves, while the object is still registered; a let-go may undo any
// watch, its own included; clearing or destroying the dictionary stops them
// unrun; and the ids watched go with their last watch.
#include "skin/model/ObjectWatches.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/CallCommand.h"
#include "skin/model/DynamicObjectsDictionary.h"

using namespace Pollux;
using namespace Pollux::AppEngine;

namespace {

template <class F>
Core::ICommand* LetGo(F f) {
  return Core::MakeCallCommand(std::move(f));
}

class ObjectWatchesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary.AddObject("c[1].p", &first, false);
    dictionary.AddObject("c[1].q", &second, false);
  }
  // Watches id, noting name when the let-go runs and whether the object
  // was still registered then.
  std::unique_ptr<CObjectWatch> Note(const char* id, std::string name) {
    return std::unique_ptr<CObjectWatch>(dictionary.WatchEntry(id, LetGo([this, id, name] {
                                                                 ran.push_back(name);
                                                                 registered.push_back(dictionary.GetObject(id) !=
                                                                                      nullptr);
                                                               })));
  }

  Runtime::CDynamicObject first;
  Runtime::CDynamicObject second;
  CDynamicObjectsDictionary dictionary;
  std::vector<std::string> ran;
  std::vector<bool> registered;
};

}  // namespace

TEST_F(ObjectWatchesTest, AnEntryLeavingRunsItsWatchesOnceOldestFirstWhileStillRegistered) {
  auto a = Note("c[1].p", "a");
  auto b = Note("c[1].p", "b");
  auto other = Note("c[1].q", "other");
  auto missing = Note("nowhere", "missing");
  EXPECT_EQ(3u, dictionary.GetWatches().GetWatchedIdCount());

  EXPECT_TRUE(dictionary.RemoveObject("c[1].p"));
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), ran);
  EXPECT_EQ((std::vector<bool>{true, true}), registered);
  EXPECT_FALSE(a->IsWatching());
  EXPECT_TRUE(other->IsWatching());
  // Taken up again under the same id, the entry is not watched by them.
  dictionary.AddObject("c[1].p", &first, false);
  dictionary.RemoveObject("c[1].p");
  EXPECT_EQ(2u, ran.size());

  bool owned = true;
  EXPECT_EQ(&second, dictionary.DetachObject("c[1].q", owned));
  EXPECT_FALSE(owned);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "other"}), ran);
  EXPECT_EQ(1u, dictionary.GetWatches().GetWatchedIdCount());
}

TEST_F(ObjectWatchesTest, ALetGoMayUndoAnyWatchItsOwnIncludedAndEndOtherEntries) {
  std::unique_ptr<CObjectWatch> later;
  std::unique_ptr<CObjectWatch> self;
  std::unique_ptr<CObjectWatch> other = Note("c[1].q", "other");
  // The first let-go destroys its own watch and the one after it, and
  // takes the other entry out, whose watch runs inside it.
  self.reset(dictionary.WatchEntry("c[1].p", LetGo([&] {
                                     ran.push_back("self");
                                     self.reset();
                                     later.reset();
                                     dictionary.RemoveObject("c[1].q");
                                   })));
  later = Note("c[1].p", "later");
  auto last = Note("c[1].p", "last");
  dictionary.RemoveObject("c[1].p");
  EXPECT_EQ((std::vector<std::string>{"self", "other", "last"}), ran);
  EXPECT_EQ(0u, dictionary.GetWatches().GetWatchedIdCount());

  // A let-go that watches the leaving entry again is run in the same round.
  dictionary.AddObject("c[1].p", &first, false);
  std::unique_ptr<CObjectWatch> again;
  auto rebind =
      std::unique_ptr<CObjectWatch>(dictionary.WatchEntry("c[1].p", LetGo([&] { again = Note("c[1].p", "again"); })));
  dictionary.RemoveObject("c[1].p");
  EXPECT_EQ("again", ran.back());
  EXPECT_FALSE(again->IsWatching());
}

TEST_F(ObjectWatchesTest, DisconnectingClearingAndDestroyingStopWatchesUnrun) {
  auto undone = Note("c[1].p", "undone");
  undone->Disconnect();
  undone->Disconnect();
  EXPECT_FALSE(undone->IsWatching());
  EXPECT_EQ(0u, dictionary.GetWatches().GetWatchedIdCount());

  auto cleared = Note("c[1].p", "cleared");
  dictionary.Clear();
  EXPECT_FALSE(cleared->IsWatching());
  cleared.reset();

  std::unique_ptr<CObjectWatch> outlives;
  {
    CDynamicObjectsDictionary gone;
    gone.AddObject("x", &first, false);
    outlives.reset(gone.WatchEntry("x", LetGo([&] { ran.push_back("outlives"); })));
  }
  EXPECT_FALSE(outlives->IsWatching());
  outlives->Disconnect();
  EXPECT_TRUE(ran.empty());
}

// Bindings made and undone again and again on an object that stays (items
// coming and going around a parameter of the root) leave nothing behind.
TEST_F(ObjectWatchesTest, WatchesComingAndGoingLeaveNothingBehind) {
  for (int i = 0; i < 1000; ++i) {
    auto a = Note("c[1].p", "a");
    auto b = Note("c[1].p", "b");
    a.reset();
  }
  EXPECT_EQ(0u, dictionary.GetWatches().GetWatchedIdCount());
  EXPECT_TRUE(ran.empty());
}
