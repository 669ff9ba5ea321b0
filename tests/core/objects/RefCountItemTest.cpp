/*
 * Follows reference counts from creation to the last release. A new item starts with one
 * reference, which belongs to its maker; slots of type RefCountItemPtr add and drop their own, and
 * the item deletes itself with its value when the count reaches zero. Destruction is observed
 * through counters or flags outside the items, and two tests run the counting from several threads
 * at once.
 */
#include "core/objects/RefCountItem.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/objects/Holder.h"

using Pollux::Core::CCharString;
using Pollux::Core::IRefCountItem;
using Pollux::Core::OwnedPtr;
using Pollux::Core::RefCountItem;
using Pollux::Core::RefCountItemPtr;
using Pollux::Core::TRefHolder;

namespace {

struct Shape {
  explicit Shape(int* destroyed) : destroyed(destroyed) {}
  virtual ~Shape() { ++*destroyed; }
  int* destroyed;
};

using TextItem = RefCountItem<const char*, CCharString>;
using ShapeItem = RefCountItem<const Shape&, OwnedPtr<Shape>>;

// The item keeps its own copy of the characters, so later changes to the caller's buffer do not
// reach it. Null becomes an empty text, never a null value.
TEST(RefCountItem, TextIsCopiedIn) {
  char text[] = "value";
  IRefCountItem<const char*>* item = new TextItem(text);
  text[0] = 'X';
  EXPECT_STREQ("value", item->GetValue());
  EXPECT_EQ(1, item->GetRefCount());
  item->Release();

  IRefCountItem<const char*>* none = new TextItem(static_cast<const char*>(nullptr));
  ASSERT_NE(nullptr, none->GetValue());
  EXPECT_STREQ("", none->GetValue());
  none->Release();
}

TEST(RefCountItem, SharedBySlotsUntilTheLastReleaseDeletesTheValue) {
  int destroyed = 0;
  Shape* shape = new Shape(&destroyed);
  // The item takes ownership of the shape without copying it, as the equal addresses show.
  IRefCountItem<const Shape&>* item = new ShapeItem(shape);
  EXPECT_EQ(shape, &item->GetValue());

  RefCountItemPtr<const Shape&> first;
  RefCountItemPtr<const Shape&> second;
  first = item;
  second = first;
  // One reference from the maker and one from each slot make 3; this call leaves 2.
  item->Release();  // the maker's reference
  EXPECT_EQ(2, item->GetRefCount());

  // Assigning the held item again must leave the count at 2, neither leaking a reference nor
  // losing one.
  second = item;  // the item it already holds
  EXPECT_EQ(2, item->GetRefCount());

  first = nullptr;
  EXPECT_EQ(0, destroyed);
  EXPECT_EQ(1, second.Get()->GetRefCount());
  // The last reference goes here, so the shape is destroyed during this call.
  second.Set(nullptr);
  EXPECT_EQ(1, destroyed);
}

TEST(RefCountItem, SlotHoldingTheOnlyReferenceSurvivesSelfAssignment) {
  int destroyed = 0;
  RefCountItemPtr<const Shape&> slot;
  {
    IRefCountItem<const Shape&>* item = new ShapeItem(new Shape(&destroyed));
    slot = item;
    // From here on the slot alone keeps the item alive.
    item->Release();
  }
  const auto& same = slot;
  // Self-assignment from a slot and then from the raw pointer. Releasing the old item before
  // referencing the new one would drop the count to 0 and delete the item still being assigned.
  slot = same;
  slot = slot.Get();
  ASSERT_NE(nullptr, slot.Get());
  EXPECT_EQ(1, slot->GetRefCount());
  EXPECT_EQ(0, destroyed);
}

TEST(RefCountItem, CopiesOfSlotVectorsShareTheirItems) {
  int destroyed = 0;
  // The second slot stays empty, so copying a null slot is covered too.
  std::vector<RefCountItemPtr<const Shape&>> slots(2);
  IRefCountItem<const Shape&>* item = new ShapeItem(new Shape(&destroyed));
  slots[0] = item;
  item->Release();
  {
    // Copying the vector adds a reference per filled slot and clones nothing; the end of the block
    // takes it back.
    std::vector<RefCountItemPtr<const Shape&>> copy(slots);
    EXPECT_EQ(2, item->GetRefCount());
    EXPECT_EQ(nullptr, copy[1].Get());
  }
  EXPECT_EQ(1, item->GetRefCount());
  slots.clear();
  EXPECT_EQ(1, destroyed);
}

// The maker's reference is held throughout, so the count cannot reach 0 while threads run. They
// make 4 * 20000 * 2 = 160000 add and release pairs, and a lost update would leave a count other
// than 1.
TEST(RefCountItem, CountsStayExactUnderConcurrentReferences) {
  int destroyed = 0;
  IRefCountItem<const Shape&>* item = new ShapeItem(new Shape(&destroyed));
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([item] {
      for (int i = 0; i < kRounds; ++i) {
        RefCountItemPtr<const Shape&> local(item);
        RefCountItemPtr<const Shape&> copy(local);
      }
    });
  }
  // All threads must be finished before the count is read and the last reference released, because
  // they use the raw item pointer.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(1, item->GetRefCount());
  EXPECT_EQ(0, destroyed);
  item->Release();
  EXPECT_EQ(1, destroyed);
}

// Reports its own deletion through a flag, which must outlive it. Instances belong on the heap,
// since the last Release deletes them.
struct SharedOwner : TRefHolder<std::string> {
  explicit SharedOwner(bool* gone) : TRefHolder<std::string>("held"), gone(gone) {}
  ~SharedOwner() override { *gone = true; }
  bool* gone;
};

TEST(RefHolder, LastReleaseDeletesTheOwnerAcrossThreads) {
  bool gone = false;
  SharedOwner* owner = new SharedOwner(&gone);
  EXPECT_EQ("held", owner->GetHeld());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The reference for a thread is taken before the thread starts; taken inside it, the owner
    // could already be gone by then. The thread gives it back as its last step.
    owner->AddRef();
    threads.emplace_back([owner] {
      for (int i = 0; i < 10000; ++i) {
        owner->AddRef();
        owner->Release();
      }
      owner->Release();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(1, owner->GetRefCount());
  EXPECT_FALSE(gone);
  owner->Release();
  EXPECT_TRUE(gone);
}

}  // namespace
