/*
 * Tests of the container views, iterators and owning collections, mostly over small items reached
 * through an interface. Helpers flatten a vector into a list of ids or values, so one comparison
 * checks count, order and null elements together. The muxes, adapters and mappers refer to their
 * sources: a write through a writable view shows in the source, which has to outlive the view. The
 * owning collections copy what they are given, and a counter of live items shows that the copies
 * are destroyed again.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "core/containers/Collection.h"
#include "core/containers/DynamicCollection.h"
#include "core/containers/PointersValueVector.h"
#include "core/containers/StdIterator.h"
#include "core/containers/ValueVector.h"
#include "core/containers/VectorAdapter.h"
#include "core/containers/VectorMapper.h"
#include "core/containers/VectorMux.h"

using namespace Pollux::Containers;
using Pollux::Core::CCharString;
using Pollux::Core::IRefCountItem;
using Pollux::Core::RefCountItem;
using Pollux::Core::RefCountItemPtr;
using Pollux::CoreUtilities::TCollection;
using Pollux::CoreUtilities::TDynamicCollection;

namespace {

class IItem {
 public:
  virtual ~IItem() = default;
  virtual int Id() const = 0;
  virtual void SetId(int id) = 0;
};

// A concrete item that can be built and assigned from the interface, and
// counts the live instances.
class CItem : public virtual IItem {
 public:
  // Shared by all tests of the program run. Each constructor adds one and the destructor takes one
  // off, while assignment leaves it alone; a constructor that did not count would let the total
  // drop below zero.
  static int alive;
  explicit CItem(int id = 0) : m_id(id) { ++alive; }
  CItem(const CItem& other) : m_id(other.m_id) { ++alive; }
  explicit CItem(const IItem& other) : m_id(other.Id()) { ++alive; }
  ~CItem() override { --alive; }
  CItem& operator=(const CItem& other) = default;
  // Takes over the id through the interface, so an existing item can be overwritten without
  // knowing the concrete type of the source.
  CItem& operator=(const IItem& other) {
    m_id = other.Id();
    return *this;
  }
  int Id() const override { return m_id; }
  void SetId(int id) override { m_id = id; }

 private:
  int m_id;
};
int CItem::alive = 0;

// Only constructible from the interface, not assignable from it.
class CBuiltItem : public virtual IItem {
 public:
  CBuiltItem() = default;
  // The factor of ten tells an element built from the interface apart from a plain copy: id 2
  // becomes 20.
  explicit CBuiltItem(const IItem& other) : m_id(other.Id() * 10) {}
  int Id() const override { return m_id; }
  void SetId(int id) override { m_id = id; }

 private:
  int m_id = 0;
};

using Items = TDynamicCollection<CItem, IItem>;

Items MakeItems(std::initializer_list<int> ids) {
  Items items;
  for (int id : ids) items.Add(CItem(id));
  return items;
}

// A null element is listed as -1, so gaps can be compared like ids; the tests therefore use no
// negative ids of their own.
std::vector<int> Ids(const IConstVector<IItem>& vector) {
  std::vector<int> ids;
  for (int i = 0; i < vector.GetCount(); ++i) ids.push_back(vector.GetAt(i) != nullptr ? vector.GetAt(i)->Id() : -1);
  return ids;
}

std::vector<double> Values(const IConstValueVector<double>& vector) {
  std::vector<double> values;
  for (int i = 0; i < vector.GetCount(); ++i) values.push_back(vector.GetValue(i));
  return values;
}

// Each value equals its index, so a slice or a join shows which source positions it reads.
ValueVector<double> MakeValues(int count) {
  ValueVector<double> values(count);
  for (int i = 0; i < count; ++i) values.SetValue(i, i);
  return values;
}

TEST(VectorMux, ShowsTwoSourcesAsOneAndSwaps) {
  Items first = MakeItems({10, 11, 12});
  Items second = MakeItems({20, 21});
  TConstVectorMux<IItem> mux(&first, &second);
  EXPECT_EQ(5, mux.GetCount());
  EXPECT_EQ((std::vector<int>{10, 11, 12, 20, 21}), Ids(mux));

  first.Add(CItem(13));  // counts are asked afresh
  EXPECT_EQ((std::vector<int>{10, 11, 12, 13, 20, 21}), Ids(mux));

  mux.Swap();
  EXPECT_EQ(20, mux.GetAt(0)->Id());

  // An empty first source must not hide the second: index 0 already belongs to the second one.
  Items empty;
  TConstVectorMux<IItem> emptyFirst(&empty, &second);
  EXPECT_EQ((std::vector<int>{20, 21}), Ids(emptyFirst));
}

TEST(VectorMux, WritableMuxSwapsBothViews) {
  Items first = MakeItems({1});
  Items second = MakeItems({2, 3});
  TVectorMux<IItem> mux(&first, &second);
  // The first source has one item, so index 2 maps to 2 - 1 = 1 in the second.
  mux.GetAt(2)->SetId(30);
  EXPECT_EQ(30, second.GetItem(1).Id());

  mux.Swap();
  EXPECT_EQ(2, mux.GetAt(0)->Id());
  // Reading through the const interface checks that the swap reached that view too, not just the
  // writable one.
  const IConstVector<IItem>& asConst = mux;
  EXPECT_EQ(2, asConst.GetAt(0)->Id());
  // After the swap the two-item source comes first, so index 2 maps to 2 - 2 = 0 in the other.
  mux.GetAt(2)->SetId(10);
  EXPECT_EQ(10, first.GetItem(0).Id());
}

TEST(VectorMux, ValueMuxJoinsValues) {
  ValueVector<double> first = MakeValues(2);
  ValueVector<double> second = MakeValues(3);
  TConstValueVectorMux<double> mux(&first, &second);
  EXPECT_EQ((std::vector<double>{0, 1, 0, 1, 2}), Values(mux));
}

TEST(VectorAdapter, ShowsASliceOfItsSource) {
  ValueVector<double> values = MakeValues(8);
  TConstValueVectorAdapter<double> block;
  EXPECT_EQ(0, block.GetCount());
  block.SetSource(&values);
  // The range is a start and a count: index 0 of the block reads source index 4, index 3 reads 7.
  block.SetRange(4, 4);
  EXPECT_EQ((std::vector<double>{4, 5, 6, 7}), Values(block));

  TConstValueVectorAdapter<double> everything(&values);
  EXPECT_EQ(8, everything.GetCount());

  Items items = MakeItems({1, 2, 3});
  // The reported count is not reduced by the start: it says 3, but only indices 0 and 1 reach
  // items (source 1 and 2). A loop up to the count has to cope with a null at the end.
  TConstVectorAdapter<IItem> tail(&items, 1, -1);
  EXPECT_EQ(3, tail.GetCount());  // -1 reports the source's own count
  EXPECT_EQ(2, tail.GetAt(0)->Id());
  EXPECT_EQ(nullptr, tail.GetAt(2));  // past the source: the source's null

  TVectorAdapter<IItem> writable(&items, 2, 1);
  writable.GetAt(0)->SetId(33);
  EXPECT_EQ(33, items.GetItem(2).Id());
}

TEST(VectorMapper, GathersElementsFromSeveralSources) {
  Items first = MakeItems({1, 2});
  Items second = MakeItems({3, 4});
  TConstVectorMapper<IItem> mapper;
  // Entries show in the order they were added, each a source with an index into it: second[1] is
  // 4, first[0] is 1. An entry without a source still takes a position and gives null.
  mapper.AddEntry(&second, 1);
  mapper.AddEntry(&first, 0);
  mapper.AddEntry(nullptr, 0);
  EXPECT_EQ((std::vector<int>{4, 1, -1}), Ids(mapper));
  EXPECT_EQ(nullptr, mapper.GetAt(3));
}

TEST(StdIterator, WalksForwardsBackwardsAndReportsDone) {
  std::list<CItem> items{CItem(1), CItem(2), CItem(3)};
  TStd2WaysIterator<IItem, std::list<CItem>> it(items);
  // A new iterator is done until one of the resets places it on an element.
  EXPECT_TRUE(it.IsDone());

  std::vector<int> seen;
  for (it.Reset(); !it.IsDone(); it.Next()) seen.push_back(it.GetCurrent()->Id());
  for (it.ResetToLast(); !it.IsDone(); it.Previous()) seen.push_back(it.GetCurrent()->Id());
  EXPECT_EQ((std::vector<int>{1, 2, 3, 3, 2, 1}), seen);

  // The current element is the list's own, not a copy, so the new id is found in the list after
  // the iterator has stopped.
  it.Reset();
  it.GetCurrent()->SetId(9);
  it.Stop();
  EXPECT_TRUE(it.IsDone());
  EXPECT_EQ(9, items.front().Id());

  std::list<CItem> none;
  TStd2WaysIterator<IItem, std::list<CItem>> empty(none);
  empty.Reset();
  EXPECT_TRUE(empty.IsDone());
  empty.ResetToLast();
  EXPECT_TRUE(empty.IsDone());
}

TEST(StdIterator, PointerElementsAndMapValues) {
  CItem a(1), b(2);
  // With pointers as elements, the iterator hands out the stored pointer itself and not the
  // address of the slot.
  std::vector<IItem*> pointers{&a, &b};
  TStdConstIterator<IItem, std::vector<IItem*>> it(pointers);
  std::vector<int> seen;
  for (it.Reset(); !it.IsDone(); it.Next()) seen.push_back(it.GetCurrent()->Id());
  EXPECT_EQ((std::vector<int>{1, 2}), seen);

  // Picks what the iterator gives for a map entry. The returned text belongs to the key inside the
  // map, so it is valid only while that entry exists; the loop below copies it into strings.
  struct Key {
    const char* operator()(const std::pair<const std::string, int>& entry) const { return entry.first.c_str(); }
  };
  std::map<std::string, int> map{{"x", 1}, {"y", 2}};
  TStdConstValueIterator<const char*, std::map<std::string, int>, Key> keys(map);
  std::vector<std::string> names;
  for (keys.Reset(); !keys.IsDone(); keys.Next()) names.push_back(keys.GetValue());
  EXPECT_EQ((std::vector<std::string>{"x", "y"}), names);

  std::vector<double> none;
  TStdConstValueIterator<double, std::vector<double>> empty(none);
  empty.Reset();
  EXPECT_TRUE(empty.IsDone());
}

TEST(ValueVector, StoragesKeepPointersCopiesOrReferences) {
  char text[] = "abc";
  ValueVector<const char*> pointers(1);
  // The second template argument chooses the storage: without it the bare pointer is kept, with
  // CCharString the text is copied. A null text reads back as an empty one.
  ValueVector<const char*, CCharString> copies(2);
  pointers.SetValue(0, text);
  copies.SetValue(0, text);
  copies.SetValue(1, nullptr);
  // Changing the text after it was stored separates the two: the pointer still leads to the
  // changed array, the copy keeps "abc".
  text[0] = 'X';
  EXPECT_EQ(text, pointers.GetValue(0));
  EXPECT_STREQ("abc", copies.GetValue(0));
  EXPECT_STREQ("", copies.GetValue(1));

  copies.SetCount(3);
  EXPECT_STREQ("abc", copies.GetValue(0));
}

TEST(ValueVector, SharedItemsStayAliveWhenStoredOverThemselves) {
  using TextItem = RefCountItem<const char*, CCharString>;
  ValueVector<IRefCountItem<const char*>&, RefCountItemPtr<const char*>> slots(2);
  IRefCountItem<const char*>* item = new TextItem("shared");
  slots.SetValue(0, *item);
  item->Release();  // the vector holds the only reference
  // The slot holds the last reference to the item being stored. The new reference has to be taken
  // before the old one is dropped, or the count would reach 0 and the item would be destroyed
  // midway.
  slots.SetValue(0, slots.GetValue(0));
  EXPECT_EQ(1, item->GetRefCount());
  EXPECT_STREQ("shared", slots.GetValue(0).GetValue());

  {
    // Copying the vector shares the item instead of duplicating it: the count goes from 1 to 2 and
    // back when the copy ends.
    ValueVector<IRefCountItem<const char*>&, RefCountItemPtr<const char*>> copy(slots);
    EXPECT_EQ(2, item->GetRefCount());
  }
  EXPECT_EQ(1, item->GetRefCount());

  // The pointer form can show an empty slot as null, which the reference form cannot. Storing
  // through it takes a reference of its own.
  ValueVector<IRefCountItem<const char*>*, RefCountItemPtr<const char*>> byPointer(1);
  EXPECT_EQ(nullptr, byPointer.GetValue(0));
  byPointer.SetValue(0, item);
  EXPECT_EQ(2, item->GetRefCount());
}

TEST(PointersValueVector, ShowsTheObjectsPointedTo) {
  CItem a(1), b(2);
  TPointersValueVector<IItem> vector(2);
  EXPECT_EQ(nullptr, vector.GetPointer(1));
  vector.SetPointer(0, &b);
  vector.SetPointer(1, &a);
  EXPECT_EQ(2, vector.GetValue(0).Id());
  EXPECT_EQ(1, vector.GetValue(1).Id());
  // Growing keeps the pointers already set and starts the new slot at null; GetValue gives a
  // reference, so a slot needs its pointer before it is read that way.
  vector.SetPointerCount(3);
  EXPECT_EQ(&b, vector.GetPointer(0));
  EXPECT_EQ(nullptr, vector.GetPointer(2));
}

TEST(Collection, OwnsItsItemsAndReplacesThemByCopy) {
  {
    const CItem source[] = {CItem(1), CItem(2)};
    TCollection<CItem, IItem> copied(2, source);
    TCollection<CItem, IItem, IVector<IItem>> defaults(3);
    EXPECT_EQ((std::vector<int>{1, 2}), Ids(copied));
    EXPECT_EQ((std::vector<int>{0, 0, 0}), Ids(defaults));
    EXPECT_EQ(nullptr, defaults.GetAt(3));

    defaults.SetAt(1, CItem(7));
    // The source is the very item being replaced, so its id has to be read before the old item is
    // destroyed.
    defaults.SetAt(1, *defaults.GetAt(1));  // from itself
    defaults.GetAt(2)->SetId(8);
    EXPECT_EQ((std::vector<int>{0, 7, 8}), Ids(defaults));

    TCollection<CItem, IItem> copy(copied);
    copy.GetItem(0)->SetId(100);
    EXPECT_EQ(1, copied.GetItem(0)->Id());
    copy = copied;
    EXPECT_EQ((std::vector<int>{1, 2}), Ids(copy));
    // Two in the source array, two in copied, three in defaults and two in copy make nine; the
    // temporaries passed to SetAt are gone by now.
    EXPECT_EQ(2 + 2 + 3 + 2, CItem::alive);
  }
  EXPECT_EQ(0, CItem::alive);
}

TEST(DynamicCollection, AssignCopiesThroughTheInterface) {
  Items source = MakeItems({1, 2, 3});
  Items items(source);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), Ids(items));

  // CBuiltItem cannot be assigned from the interface, so filling this collection depends on
  // constructing each element from the source.
  TDynamicCollection<CBuiltItem, IItem, IConstVector<IItem>> built(source);
  EXPECT_EQ((std::vector<int>{10, 20, 30}), Ids(built));

  const IItem* element = items.GetAt(1);
  EXPECT_EQ(&items.GetItem(1), element);
  EXPECT_EQ(nullptr, items.GetAt(-1));
  EXPECT_EQ(nullptr, items.GetAt(3));

  // The argument refers into the collection itself; its value must survive even if adding moves
  // the storage.
  items.Add(items.GetItem(0));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 1}), Ids(items));
}

// The count is 0 in both cases, but the buffer of a single item is kept. Emptiness is therefore
// told by the count, never by a null data pointer.
TEST(DynamicCollection, AssigningAnEmptySourceFreesBuffersOfTwoOrMore) {
  Items none;
  Items two = MakeItems({1, 2});
  two.Assign(none);
  EXPECT_EQ(0, two.GetCount());
  EXPECT_EQ(nullptr, two.GetVector().data);

  Items one = MakeItems({1});
  one.Assign(none);
  EXPECT_EQ(0, one.GetCount());
  EXPECT_NE(nullptr, one.GetVector().data);
}

}  // namespace
