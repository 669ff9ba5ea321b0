/*
 * Tests snapshots that share unchanged items with an earlier snapshot, and the differences built
 * from them for undo and redo. A State writes itself into a snapshot, item by item; an item equal
 * to the one in the base snapshot is shared by pointer and counted instead of stored again.
 * MakeDifference takes a snapshot and its direct base, in either direction, and collects what the
 * second argument has different. Reading such an incremental stream into a live state changes
 * those items and leaves the rest alone.
 */
#include "core/serialization/IncrementalMemDataObject.h"
#include "core/serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Pollux::Serialization::CIncrementalMemDataObject;
using Pollux::Serialization::CMemDataObject;
using Pollux::Serialization::IDeSerialize;
using Pollux::Serialization::IReadDataStream;
using Pollux::Serialization::ISerializable;
using Pollux::Serialization::IWriteDataStream;
using Pollux::Serialization::MakeDifference;

namespace {

// A small plug-in-like state: values, a nested object and a memory data
// object. Like every state object, it keeps a value that an incremental
// reader does not carry.
struct Position : ISerializable {
  double x = 1;
  double y = 2;

  bool Serialize(IWriteDataStream& stream) const override {
    const bool xWritten = stream.WriteDouble("x", x);
    // The write comes before && so that y is written even if x failed.
    return stream.WriteDouble("y", y) && xWritten;
  }
  bool DeSerialize(IReadDataStream& stream) override {
    const bool xRead = stream.ReadDouble("x", x);
    const bool yRead = stream.ReadDouble("y", y);
    // A missing value is an error in a full stream but normal in an incremental one, where it
    // means unchanged.
    return (xRead && yRead) || stream.IsIncremental();
  }
};

struct State : ISerializable {
  double gain = 0.5;
  int mode = 1;
  std::string skin = "default.xml";
  Position position;
  CMemDataObject gui;

  // Three items of different types, so a test can change one and see that the other two survive.
  State() {
    gui.WriteInt("tab", 1);
    gui.WriteDouble("zoom", 2.0);
    gui.WriteString("title", "Scope");
  }

  bool Serialize(IWriteDataStream& stream) const override {
    bool ok = stream.WriteDouble("gain", gain);
    ok = stream.WriteInt("mode", mode) && ok;
    ok = stream.WriteString("skin", skin.c_str()) && ok;
    ok = stream.WriteObject("position", position) && ok;
    return stream.WriteObject("gui", gui) && ok;
  }
  bool DeSerialize(IReadDataStream& stream) override {
    bool ok = stream.ReadDouble("gain", gain);
    ok = stream.ReadInt("mode", mode) && ok;
    // ReadString allocates the text and the caller frees it with delete[]. On failure the pointer
    // is still null, which delete[] accepts, and skin keeps its value.
    char* text = nullptr;
    if (stream.ReadString("skin", text)) {
      skin = text;
    } else {
      ok = false;
    }
    delete[] text;
    ok = stream.ReadObject("position", position) && ok;
    ok = stream.ReadObject("gui", gui) && ok;
    return ok || stream.IsIncremental();
  }
};

// The snapshot only refers to its base, so the base must stay alive until it is replaced with
// SetBase. A null base gives a snapshot that shares nothing.
std::unique_ptr<CIncrementalMemDataObject> Snapshot(const State& state, CIncrementalMemDataObject* base) {
  std::unique_ptr<CIncrementalMemDataObject> snapshot(new CIncrementalMemDataObject(base));
  EXPECT_TRUE(state.Serialize(*snapshot));
  return snapshot;
}

// Gives the snapshot stored inside an item. The name must be present and written with WriteObject,
// since neither step is checked here.
const CIncrementalMemDataObject& Nested(const CIncrementalMemDataObject& snapshot, const char* name) {
  return *snapshot.GetItem(name)->GetBuffer().GetNested();
}

}  // namespace

TEST(IncrementalMemDataObject, SharesEveryItemThatDidNotChange) {
  State state;
  auto first = Snapshot(state, nullptr);
  // Without a base there is nothing to be identical to.
  EXPECT_FALSE(first->IsIdenticalToBase());

  auto second = Snapshot(state, first.get());
  EXPECT_TRUE(second->IsIdenticalToBase());
  for (const char* name : {"gain", "mode", "skin", "position", "gui"}) {
    // Equal pointers, not just equal values: both snapshots hold the same item, and its share
    // count is 2. This includes whole nested objects.
    EXPECT_EQ(second->GetItem(name), first->GetItem(name)) << name;
    EXPECT_EQ(second->GetShareCount(name), 2) << name;
  }

  state.gain = 0.75;
  state.position.y = 3;
  auto third = Snapshot(state, second.get());
  EXPECT_FALSE(third->IsIdenticalToBase());
  EXPECT_NE(third->GetItem("gain"), second->GetItem("gain"));
  EXPECT_EQ(third->GetItem("mode"), first->GetItem("mode"));
  // Sharing carries on along the chain, so first, second and third hold one item for "mode".
  EXPECT_EQ(third->GetShareCount("mode"), 3);
  // The changed nested object is new, its unchanged value still shared.
  EXPECT_NE(third->GetItem("position"), second->GetItem("position"));
  EXPECT_EQ(Nested(*third, "position").GetItem("x"), Nested(*second, "position").GetItem("x"));
  EXPECT_NE(Nested(*third, "position").GetItem("y"), Nested(*second, "position").GetItem("y"));
  EXPECT_EQ(third->GetItem("gui"), second->GetItem("gui"));

  // A snapshot missing an item of its base is not identical either.
  CIncrementalMemDataObject partial(first.get());
  // The one value written equals the base's 0.5, but four of the base's five items are absent.
  partial.WriteDouble("gain", 0.5);
  EXPECT_FALSE(partial.IsIdenticalToBase());

  // Rewriting from scratch against the same base.
  third->Clear();
  EXPECT_FALSE(third->IsIdenticalToBase());
  state.gain = 0.5;
  state.position.y = 2;
  // Clearing left the snapshot marked as different. This restarts the comparison, and writing the
  // values of second again, gain 0.5 and y 2, makes it identical.
  third->ResetIdentical();
  EXPECT_TRUE(state.Serialize(*third));
  EXPECT_TRUE(third->IsIdenticalToBase());
}

TEST(IncrementalMemDataObject, DifferenceHoldsOnlyWhatChanged) {
  State state;
  auto first = Snapshot(state, nullptr);
  auto same = Snapshot(state, first.get());
  CIncrementalMemDataObject out;
  ASSERT_TRUE(MakeDifference(*first, *same, out));
  // Nothing changed, so the difference is empty yet still marked incremental; a reader then keeps
  // all its values.
  EXPECT_EQ(out.GetCount(), 0);
  EXPECT_TRUE(out.IsIncremental());

  state.position.y = 5;
  auto changed = Snapshot(state, same.get());
  CIncrementalMemDataObject difference;
  ASSERT_TRUE(MakeDifference(*same, *changed, difference));
  EXPECT_TRUE(difference.IsIncremental());
  // The difference is nested as well: "position" is the one outer item, and inside it there is
  // just "y", without the unchanged "x".
  EXPECT_EQ(difference.GetCount(), 1);
  const CIncrementalMemDataObject& position = Nested(difference, "position");
  EXPECT_EQ(position.GetCount(), 1);
  EXPECT_TRUE(position.IsIncremental());
  double y = 0;
  // Reading is not a const operation on the stream, hence the cast.
  EXPECT_TRUE(const_cast<CIncrementalMemDataObject&>(position).ReadDouble("y", y));
  EXPECT_EQ(y, 5);

  // Every item changed or new: a complete stream.
  CIncrementalMemDataObject flat;
  flat.WriteInt("mode", 1);
  // Mode goes from 1 to 2 and gain is new, so no item is left out and the result counts as a full
  // stream, not an incremental one.
  CIncrementalMemDataObject next(&flat);
  next.WriteInt("mode", 2);
  next.WriteDouble("gain", 1);
  CIncrementalMemDataObject complete;
  ASSERT_TRUE(MakeDifference(flat, next, complete));
  EXPECT_FALSE(complete.IsIncremental());
  EXPECT_EQ(complete.GetCount(), 2);

  // Only a snapshot and its direct base can be compared.
  CIncrementalMemDataObject refused;
  // The base of changed is same, not first, so this pair is refused; flat and first are not
  // related at all.
  EXPECT_FALSE(MakeDifference(*first, *changed, refused));
  EXPECT_FALSE(MakeDifference(flat, *first, refused));
}

TEST(IncrementalMemDataObject, UndoAndRedoApplyOnlyTheChanges) {
  State state;
  auto before = Snapshot(state, nullptr);
  state.gain = 0.25;
  // Changes one item inside the nested object, so the step back has to merge into gui instead of
  // replacing it.
  state.gui.WriteDouble("zoom", 4.0);
  auto after = Snapshot(state, before.get());

  // Between the two snapshots something unrelated happened to the live
  // state; the step back must not touch it.
  state.skin = "live.xml";
  state.gui.WriteString("title", "Live");

  CIncrementalMemDataObject undo;
  // The first argument is the state to leave and the second the one to reach, so undo passes the
  // newer snapshot first and redo swaps them.
  ASSERT_TRUE(MakeDifference(*after, *before, undo));
  EXPECT_TRUE(state.DeSerialize(undo));
  EXPECT_EQ(state.gain, 0.5);
  EXPECT_EQ(state.skin, "live.xml");
  double zoom = 0;
  int tab = 0;
  char* title = nullptr;
  EXPECT_TRUE(state.gui.ReadDouble("zoom", zoom));
  EXPECT_EQ(zoom, 2.0);
  EXPECT_TRUE(state.gui.ReadInt("tab", tab));
  EXPECT_EQ(tab, 1);
  ASSERT_TRUE(state.gui.ReadString("title", title));
  EXPECT_STREQ(title, "Live");
  delete[] title;
  // Applying the nested difference replaced "zoom" in place: still three items, with "tab" and the
  // later "title" kept.
  EXPECT_EQ(state.gui.GetCount(), 3);

  CIncrementalMemDataObject redo;
  ASSERT_TRUE(MakeDifference(*before, *after, redo));
  EXPECT_TRUE(state.DeSerialize(redo));
  EXPECT_EQ(state.gain, 0.25);
  EXPECT_TRUE(state.gui.ReadDouble("zoom", zoom));
  EXPECT_EQ(zoom, 4.0);

  // A full snapshot restores everything.
  EXPECT_TRUE(state.DeSerialize(*before));
  // Unlike the undo step, a full stream also overwrites the unrelated change to skin.
  EXPECT_EQ(state.skin, "default.xml");
  EXPECT_EQ(state.gain, 0.5);
}

TEST(IncrementalMemDataObject, SnapshotsOutliveTheOnesTheySharedWith) {
  State state;
  auto first = Snapshot(state, nullptr);
  state.mode = 2;
  auto second = Snapshot(state, first.get());
  state.mode = 3;
  auto third = Snapshot(state, second.get());

  CIncrementalMemDataObject difference;
  ASSERT_TRUE(MakeDifference(*second, *third, difference));
  // A snapshot has to let go of its base before that base is destroyed. It keeps its shared items,
  // because each item lives until its last holder is gone.
  second->SetBase(nullptr);
  EXPECT_FALSE(second->IsIdenticalToBase());
  first.reset();
  third->SetBase(nullptr);
  second.reset();

  State read;
  // Differs from the expected 0.5, so the check below proves that gain came from the snapshot.
  read.gain = 0;
  EXPECT_TRUE(read.DeSerialize(*third));
  EXPECT_EQ(read.gain, 0.5);
  EXPECT_EQ(read.mode, 3);
  third.reset();
  int mode = 0;
  // Every snapshot is gone by now; the difference holds its own share of the item.
  EXPECT_TRUE(difference.ReadInt("mode", mode));
  EXPECT_EQ(mode, 3);
  // Reads are strict about types: "mode" is an int and cannot be read as a double. "gain" did not
  // change between the two snapshots, so the difference lacks it.
  EXPECT_FALSE(difference.ReadDouble("mode", read.gain));
  EXPECT_FALSE(difference.ReadInt("gain", mode));
}

// An item that changes its type but not its bytes (int 0, then float 0) is
// carried by its type alone; stepping over it must keep the value.
TEST(IncrementalMemDataObject, ATypeChangeAloneKeepsTheValue) {
  CMemDataObject before;
  before.WriteInt("x", 0);
  CMemDataObject after;
  after.WriteFloat("x", 0.0f);
  CIncrementalMemDataObject older;
  ASSERT_TRUE(before.Serialize(older));
  CIncrementalMemDataObject newer(&older);
  // Int 0 and float 0 are the same four zero bytes, so only the recorded type differs from the
  // base.
  ASSERT_TRUE(after.Serialize(newer));

  CMemDataObject state;
  ASSERT_TRUE(state.DeSerialize(older));
  CIncrementalMemDataObject redo;
  ASSERT_TRUE(MakeDifference(older, newer, redo));
  EXPECT_TRUE(state.DeSerialize(redo));
  // Starting from 1 shows that the zeros below were really read.
  float x = 1;
  int i = 1;
  EXPECT_TRUE(state.ReadFloat("x", x));
  EXPECT_EQ(0.0f, x);
  // The item is now a float, so reading it as an int fails; after the undo step it is an int again
  // with its value 0.
  EXPECT_FALSE(state.ReadInt("x", i));

  CIncrementalMemDataObject undo;
  ASSERT_TRUE(MakeDifference(newer, older, undo));
  EXPECT_TRUE(state.DeSerialize(undo));
  EXPECT_TRUE(state.ReadInt("x", i));
  EXPECT_EQ(0, i);
}
