/*
 * Tests the undo history, which records a target through Serialize and restores it through
 * DeSerialize. CState is that target and notes what each restore delivered, while Events counts
 * the notifications. The tests save states, step through them with Undo and Redo, and compare
 * values, counts and events, in part both for whole restores and for incremental ones that deliver
 * only changed items.
 */
#include "plugin/undo/IncrementalHistoryManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/serialization/DataStream.h"
#include "tests/plugin/support/CountingCommand.h"

using Pollux::Serialization::CIncrementalHistoryManager;
using Pollux::Serialization::IDeSerialize;
using Pollux::Serialization::IReadDataStream;
using Pollux::Serialization::ISerializable;
using Pollux::Serialization::ISerialize;
using Pollux::Serialization::IWriteDataStream;
using Tests::CCountingCommand;

namespace {

// A state of two values and a nested object; it notes which items each
// restore delivered and whether the reader was incremental.
class CState : public ISerializable {
 public:
  struct CInner : public ISerializable {
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("c", c); }
    bool DeSerialize(IReadDataStream& stream) override {
      // A missing item means zero to a complete reader but "unchanged" to an incremental one;
      // CState::Read keeps the same rule.
      if (!stream.ReadInt("c", c) && !stream.IsIncremental()) c = 0;
      return true;
    }
    int c = 0;
  };

  bool Serialize(IWriteDataStream& stream) const override {
    return stream.WriteInt("a", a) && stream.WriteInt("b", b) && stream.WriteObject("inner", inner);
  }
  bool DeSerialize(IReadDataStream& stream) override {
    ++restores;
    incrementalReader = stream.IsIncremental();
    // Cleared on each restore, so the set describes the latest one, while restores keeps adding
    // up.
    delivered.clear();
    Read(stream, "a", a);
    Read(stream, "b", b);
    // If the nested object is missing, its own DeSerialize cannot reset it, so a complete reader
    // has to do that here.
    if (stream.ReadObject("inner", inner))
      delivered.insert("inner");
    else if (!stream.IsIncremental())
      inner.c = 0;
    return true;
  }

  int a = 0, b = 0;
  CInner inner;
  int restores = 0;
  bool incrementalReader = false;
  std::set<std::string> delivered;

 private:
  void Read(IReadDataStream& stream, const char* name, int& value) {
    if (stream.ReadInt(name, value))
      delivered.insert(name);
    else if (!stream.IsIncremental())
      value = 0;
  }
};

// Counting starts when this object is made; changes the history announced earlier are not
// included.
struct Events {
  explicit Events(CIncrementalHistoryManager& history) {
    history.GetCanUndoChangedEvent().AddListener(canUndo);
    history.GetCanRedoChangedEvent().AddListener(canRedo);
    history.GetStateSavedEvent().AddListener(saved);
  }
  CCountingCommand canUndo, canRedo, saved;
};

}  // namespace

TEST(IncrementalHistoryManager, RecordsOnlyStatesThatChanged) {
  CState state;
  CIncrementalHistoryManager history(&state);
  Events events(history);

  // The first state is only a starting point: it is announced as saved, but there is nothing to go
  // back to yet.
  history.SaveState();
  EXPECT_EQ(history.GetCount(), 1);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(events.saved.Count(), 1);
  EXPECT_EQ(events.canUndo.Count(), 0);

  state.a = 1;
  history.SaveState();
  EXPECT_TRUE(history.CanUndo());
  EXPECT_EQ(events.canUndo.Count(), 1);
  EXPECT_EQ(events.saved.Count(), 2);

  history.SaveState();  // nothing changed
  state.inner.c = 3;
  state.inner.c = 0;
  history.SaveState();  // changed and back: still the same state
  EXPECT_EQ(history.GetCount(), 2);
  EXPECT_EQ(events.saved.Count(), 2);
  EXPECT_EQ(events.canUndo.Count(), 1);
  EXPECT_EQ(state.restores, 0);  // recording never restores
}

TEST(IncrementalHistoryManager, UndoAndRedoRestoreWholeOrChangedItems) {
  for (const bool incremental : {false, true}) {
    SCOPED_TRACE(incremental ? "incremental" : "whole");
    CState state;
    CIncrementalHistoryManager history(&state);
    history.SetIncremental(incremental);
    Events events(history);
    history.SaveState();
    state.a = 1;
    history.SaveState();
    state.inner.c = 7;
    history.SaveState();

    // The states as (a, b, c) are (0,0,0), (1,0,0) and (1,0,7). This step goes from the third to
    // the second, which differ in c alone, so an incremental restore delivers just "inner".
    history.Undo();
    EXPECT_EQ(state.a, 1);
    EXPECT_EQ(state.inner.c, 0);
    EXPECT_EQ(state.incrementalReader, incremental);
    const std::set<std::string> expected =
        incremental ? std::set<std::string>{"inner"} : std::set<std::string>{"a", "b", "inner"};
    EXPECT_EQ(state.delivered, expected);
    EXPECT_TRUE(history.CanRedo());
    EXPECT_EQ(events.canRedo.Count(), 1);

    history.Undo();
    EXPECT_EQ(state.a, 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(events.canUndo.Count(), 2);  // became possible, then impossible
    history.Undo();                        // nothing left to undo
    // An undo at the oldest state does not touch the target, so the count stays at the two real
    // steps.
    EXPECT_EQ(state.restores, 2);

    history.Redo();
    history.Redo();
    EXPECT_EQ(state.a, 1);
    EXPECT_EQ(state.inner.c, 7);
    if (incremental) {
      EXPECT_EQ(state.delivered, std::set<std::string>{"inner"});
    }
    EXPECT_FALSE(history.CanRedo());
    // Redo became possible with the first undo and impossible after the last redo.
    EXPECT_EQ(events.canRedo.Count(), 2);
    // The third change comes from the first redo, which made undo possible again; the second redo
    // altered nothing in that respect.
    EXPECT_EQ(events.canUndo.Count(), 3);
    history.Redo();
    EXPECT_EQ(state.restores, 4);
  }
}

TEST(IncrementalHistoryManager, RecordingAfterAnUndoDropsTheRedoStates) {
  CState state;
  CIncrementalHistoryManager history(&state);
  history.SetIncremental(true);
  Events events(history);
  history.SaveState();
  state.a = 1;
  history.SaveState();
  state.a = 2;
  history.SaveState();
  history.Undo();
  EXPECT_EQ(events.canRedo.Count(), 1);

  state.b = 5;
  // The history stands at a=1, so saving (1,5) takes the place of the a=2 state and the count
  // stays at 3.
  history.SaveState();
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(events.canRedo.Count(), 2);
  EXPECT_EQ(history.GetCount(), 3);
  history.Undo();
  EXPECT_EQ(state.a, 1);
  EXPECT_EQ(state.b, 0);
  history.Redo();
  EXPECT_EQ(state.b, 5);
}

TEST(IncrementalHistoryManager, KeepsAtMostTheMaximumDroppingTheOldest) {
  for (const bool incremental : {false, true}) {
    SCOPED_TRACE(incremental ? "incremental" : "whole");
    CState state;
    CIncrementalHistoryManager history(&state);
    history.SetMaxCount(128);
    history.SetIncremental(incremental);
    // Saves a = 0 to 128, which is 129 states and one more than the limit.
    for (int i = 0; i < 129; ++i) {
      state.a = i;
      history.SaveState();
    }
    EXPECT_EQ(history.GetCount(), 128);
    // 127 steps lead from the newest of 128 states to the oldest. In incremental mode this also
    // shows that the oldest one kept does not need the dropped state before it.
    for (int i = 0; i < 127; ++i) history.Undo();
    EXPECT_EQ(state.a, 1);  // state 0 was dropped
    EXPECT_FALSE(history.CanUndo());
    for (int i = 0; i < 127; ++i) history.Redo();
    EXPECT_EQ(state.a, 128);
  }
}

TEST(IncrementalHistoryManager, UpdateStateReplacesTheCurrentStateAndKeepsTheRedoStates) {
  CState state;
  CIncrementalHistoryManager history(&state);
  history.SetIncremental(true);
  Events events(history);
  history.UpdateState();  // an empty history records the state
  EXPECT_EQ(history.GetCount(), 1);
  state.a = 1;
  history.SaveState();
  history.Undo();

  // The history stands at the first of two states, (0,0) and (1,0) as (a, b). The update turns the
  // first into (0,9) without moving or dropping the second.
  state.b = 9;
  history.UpdateState();
  EXPECT_EQ(history.GetCount(), 2);
  EXPECT_TRUE(history.CanRedo());
  // One event came from the update that filled the empty history and one from SaveState; replacing
  // a state is not announced.
  EXPECT_EQ(events.saved.Count(), 2);
  // The two states first differed only in a, but now differ in b as well. The redo must also bring
  // b back from 9 to 0, so the difference has to be taken from the replaced state.
  history.Redo();
  EXPECT_EQ(state.a, 1);
  EXPECT_EQ(state.b, 0);
  history.Undo();
  EXPECT_EQ(state.a, 0);
  EXPECT_EQ(state.b, 9);
}

TEST(IncrementalHistoryManager, ClearAnnouncesWhatIsNoLongerPossible) {
  CState state;
  CIncrementalHistoryManager history(&state);
  for (int i = 0; i < 3; ++i) {
    state.a = i;
    history.SaveState();
  }
  // Leaves the history at the middle of three states, where undo and redo are both possible and
  // Clear has both to announce.
  history.Undo();
  Events events(history);
  history.Clear();
  EXPECT_EQ(history.GetCount(), 0);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(events.canUndo.Count(), 1);
  EXPECT_EQ(events.canRedo.Count(), 1);
  // Clearing an empty history changes nothing, so no further event follows.
  history.Clear();
  EXPECT_EQ(events.canUndo.Count(), 1);
}

TEST(IncrementalHistoryManager, WithoutATargetNothingIsRecorded) {
  CIncrementalHistoryManager history(nullptr);
  Events events(history);
  history.SaveState();
  history.UpdateState();
  EXPECT_EQ(history.GetCount(), 0);
  EXPECT_EQ(events.saved.Count(), 0);

  CState state;
  history.SetTarget(&state);
  history.SaveState();
  state.a = 4;
  history.SaveState();
  history.SetTarget(nullptr);  // clears
  EXPECT_EQ(history.GetCount(), 0);
  // The second save made undo possible, and removing the target made it impossible again.
  EXPECT_EQ(events.canUndo.Count(), 2);
}

TEST(IncrementalHistoryManager, DestructionNotifiesNobody) {
  CState state;
  CCountingCommand canUndo;
  {
    // The inner scope destroys the history while the listener is still alive to be called.
    CIncrementalHistoryManager history(&state);
    history.GetCanUndoChangedEvent().AddListener(canUndo);
    history.SaveState();
    state.a = 1;
    history.SaveState();
  }
  // The single event comes from the second save; a destructor that announced the loss of undo
  // would make it 2.
  EXPECT_EQ(canUndo.Count(), 1);
}
