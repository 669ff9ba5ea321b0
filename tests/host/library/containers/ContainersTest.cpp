/*
 * Exercises the pointer vector, the ordered set and the packed structure, with attention to how
 * they index, what they refuse and who deletes the elements. Most elements are addresses of local
 * variables, so pointer equality tells them apart; where deletion matters, heap objects report it
 * through a shared counter. The set count and the current structure are state outside the objects,
 * so those tests depend on which objects are alive at that moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "host/library/containers/OneBasedPtrVector.h"
#include "host/library/containers/Set.h"
#include "host/library/containers/SmartStructure.h"

namespace {

// Counts its deletions.
struct Tracked {
  explicit Tracked(int* deletions) : deletions(deletions) {}
  virtual ~Tracked() { ++*deletions; }
  int* deletions;
};

// Returns the code of a thrown CDAEError, or 0 if nothing was thrown. Other exception types pass
// through and fail the test.
int32_t ErrorCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const CDAEError& error) {
    return error.GetCode();
  }
  return 0;
}

TEST(OneBasedPtrVectorTest, IndexesFromOneAndRefusesOthers) {
  int a = 1, b = 2;
  OneBasedPtrVector<int> vector;
  vector.Add(&a);
  vector.PushBack(&b);
  EXPECT_EQ(vector.GetAt(1), &a);
  EXPECT_EQ(vector.GetAt(2), &b);
  // ElementAt counts from zero, GetAt from one: both calls reach &a.
  EXPECT_EQ(vector.ElementAt(0), &a);
  EXPECT_EQ(ErrorCodeOf([&] { vector.GetAt(0); }), -7300);
  EXPECT_EQ(ErrorCodeOf([&] { vector.GetAt(3); }), -7300);
  EXPECT_EQ(ErrorCodeOf([&] { vector.Add(nullptr); }), -7053);
  EXPECT_EQ(vector.Size(), 2u);

  // The position counts from zero, so the three copies go in behind &a and fill places 2 to 5.
  vector.InsertCopies(1, 3, &b);
  EXPECT_EQ(vector.Size(), 5u);
  EXPECT_EQ(vector.GetAt(1), &a);
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(vector.GetAt(i), &b);
  EXPECT_EQ(vector.End() - vector.Begin(), 5);
}

TEST(OneBasedPtrVectorTest, GrowsBySizeAndDeletesOnlyWhenAsked) {
  int deletions = 0;
  OneBasedPtrVector<Tracked> vector;
  vector.PushBack(new Tracked(&deletions));
  EXPECT_EQ(vector.Capacity(), 1u);
  vector.PushBack(new Tracked(&deletions));
  EXPECT_EQ(vector.Capacity(), 2u);
  // Capacity doubles when full: 1, 2, then 4 for the third element.
  vector.PushBack(new Tracked(&deletions));
  EXPECT_EQ(vector.Capacity(), 4u);
  // PushBack accepts the null that Add refuses; DeleteAll passes over it, which leaves three
  // counted deletions.
  vector.PushBack(nullptr);
  EXPECT_THROW(vector.GrowCapacity(static_cast<size_t>(-1)), std::length_error);
  vector.DeleteAll();
  EXPECT_EQ(deletions, 3);
  EXPECT_EQ(vector.Size(), 0u);
}

TEST(SetTest, KeepsInsertionOrderWithoutDuplicates) {
  int a = 0, b = 0, c = 0;
  CSet<int> set;
  set.Add(&a);
  set.Add(&b);
  set.Add(&a);
  EXPECT_EQ(set.GetCount(), 2);
  EXPECT_EQ(set.GetAt(1), &a);
  EXPECT_EQ(set.GetAt(2), &b);
  // Unlike the vector, the set answers a position outside 1 to the count with null instead of
  // throwing.
  EXPECT_EQ(set.GetAt(0), nullptr);
  EXPECT_EQ(set.GetAt(3), nullptr);
  EXPECT_TRUE(set.Contains(&b));
  EXPECT_FALSE(set.Contains(&c));

  set.Add(&c);
  set.Remove(&b);
  // Removing an absent element changes nothing.
  set.Remove(&b);
  EXPECT_EQ(set.GetAt(2), &c);
  EXPECT_EQ(set.Find(&c), set.GetLast());
  EXPECT_EQ(set.GetFirst()->next, set.GetLast());
  EXPECT_EQ(set.GetLast()->previous, set.GetFirst());

  std::vector<int*> copy;
  set.CopyToVector(copy);
  EXPECT_EQ(copy, (std::vector<int*>{&a, &c}));

  CSet<int> other;
  other.Add(&b);
  other.AddAll(set);
  EXPECT_EQ(other.GetCount(), 3);
  EXPECT_EQ(other.GetAt(1), &b);
  // Assign drops the old contents first, so &b is gone, whereas AddAll kept it in front.
  other.Assign(set);
  EXPECT_EQ(other.GetCount(), 2);
  EXPECT_EQ(other.GetAt(1), &a);
  EXPECT_FALSE(other.Contains(&b));
}

TEST(SetTest, RemovingTheOnlyElementEmptiesTheChain) {
  int a = 0;
  CSet<int> set;
  set.Add(&a);
  set.Remove(&a);
  EXPECT_EQ(set.GetCount(), 0);
  EXPECT_EQ(set.GetFirst(), nullptr);
  EXPECT_EQ(set.GetLast(), nullptr);
  EXPECT_FALSE(set.Begin().IsValid());
}

TEST(SetTest, DeleteAllElementsRunsDestructors) {
  int deletions = 0;
  CSet<Tracked> set;
  set.Add(new Tracked(&deletions));
  set.Add(new Tracked(&deletions));
  set.DeleteAllElements();
  EXPECT_EQ(deletions, 2);
  EXPECT_EQ(set.GetCount(), 0);
}

TEST(SetTest, CountsLiveSetsAndTheirMaximum) {
  ResetSetCountRecord();
  // Counts are taken relative to this, as sets outside the test may be alive.
  const int32_t before = GetLiveSetCount();
  {
    CSet<int> first;
    {
      CSet<int> second;
      CSet<int> third;
    }
    EXPECT_EQ(GetLiveSetCount(), before + 1);
  }
  EXPECT_EQ(GetLiveSetCount(), before);
  // All three sets were alive together in the inner block, and the maximum outlasts them.
  EXPECT_EQ(GetMaximumSetRecord().maximum, before + 3);
  EXPECT_STREQ(GetMaximumSetRecord().name, "Maximum # of CSet<T>");
}

TEST(SmartStructureTest, FieldsArePackedInDeclarationOrder) {
  CSmartStructure structure;
  EXPECT_EQ(CSmartStructure::GetCurrent(), &structure);
  int32_t byteField = -1, doubleField = -1, floatField = -1, longField = -1;
  // There is no alignment padding: the byte takes offset 0, the double 1 to 8, the float 9 to 12
  // and the long 13 to 16, hence length 17.
  structure.DeclareByte(byteField).DeclareDouble(doubleField).DeclareFloat(floatField).DeclareLongB(longField);
  EXPECT_EQ(byteField, 0);
  EXPECT_EQ(doubleField, 1);
  EXPECT_EQ(floatField, 9);
  EXPECT_EQ(longField, 13);
  EXPECT_EQ(structure.GetLength(), 17);
  EXPECT_EQ(structure.GetDouble(doubleField), 0);
  {
    CSmartStructure later;
    EXPECT_EQ(CSmartStructure::GetCurrent(), &later);
  }
  // The end of the inner structure leaves no current one; the outer structure does not become
  // current again.
  EXPECT_EQ(CSmartStructure::GetCurrent(), nullptr);
}

}  // namespace
