/*
 * Checks the containers that fold a row of function slots into one value: sum, difference,
 * product, division and composition. The tests go from evaluation through slot ownership to saving
 * and reading, where an aggregate is written to an in-memory stream and read back into a new or
 * already filled one. Slots are often filled with a constant that counts its live instances. The
 * fixture zeroes that count before a test and expects zero after it, so a slot that is leaked or
 * destroyed twice fails the test even where its body does not look.
 */
#include "core/serialization/ObjectsFactory.h"
#include "math/functions/ConstantFunction.h"
#include "math/functions/FunctionsComposition.h"
#include "math/functions/FunctionsOperation.h"
#include "math/functions/LibraryFunction.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Pollux::Math;
using Pollux::Runtime::CreateObject;
using Tests::CTestDataStream;
namespace FL = Pollux::Math::FunctionsLibrary;

namespace {

int g_liveCounted = 0;

// A constant (same class id) whose destruction is counted.
class CCountedConstant : public CConstantFunction {
 public:
  explicit CCountedConstant(double value) : CConstantFunction(value) { ++g_liveCounted; }
  // Copies have to be counted too, since their destructor takes one off the count whichever
  // constructor made them.
  CCountedConstant(const CCountedConstant& other) : CConstantFunction(other) { ++g_liveCounted; }
  ~CCountedConstant() override { --g_liveCounted; }
  // Keeps the counted type when an aggregate clones its slots, so that the copies show up in
  // g_liveCounted.
  IFunction* Clone() const override { return new CCountedConstant(*this); }
};

IFunction* Constant(double value) { return new CConstantFunction(value); }
// The shared instance must not land in an owning aggregate, which would destroy it with its slots;
// a clone on the heap can be given away.
IFunction* Library(IFunction& shared) { return shared.Clone(); }

class FunctionsAggregate : public ::testing::Test {
 protected:
  void SetUp() override { g_liveCounted = 0; }
  // Runs after the test body has returned, so aggregates and counted constants that were local to
  // it are already destroyed.
  void TearDown() override { EXPECT_EQ(0, g_liveCounted); }
};

}  // namespace

TEST_F(FunctionsAggregate, OperationsFoldTheirSlots) {
  struct Case {
    const char* name;
    std::unique_ptr<TNFunctionsAggregate<IFunction>> aggregate;
    double expected;
  };
  // Takes over the aggregate and, as the cases are built owning, the slots as well. SetCount has
  // to come first, because SetFunction ignores an index outside the present slots.
  auto make = [](TNFunctionsAggregate<IFunction>* a, std::initializer_list<IFunction*> slots) {
    a->SetCount(static_cast<int>(slots.size()));
    int i = 0;
    for (IFunction* f : slots) a->SetFunction(i++, f);
    return std::unique_ptr<TNFunctionsAggregate<IFunction>>(a);
  };
  IFunction& square = TFunction<&FL::Square>::GetInstance();
  // All cases are evaluated at 3, where the square gives 9. An empty slot is skipped by the sum,
  // but an empty first slot makes a product or a division 0. The composition applies slot 0 first:
  // square then negate gives -9, while the other order would give 9. Without slots it hands back
  // its argument, 3.
  Case cases[] = {
      {"sum skips empty slots", make(new CFunctionsSum(0, true), {Constant(2), nullptr, Library(square)}), 2 + 9},
      {"difference", make(new CFunctionsDifference(0, true), {Constant(20), Constant(4), Library(square)}), 20 - 4 - 9},
      {"product, first empty", make(new CFunctionsProduct(0, true), {nullptr, Constant(4)}), 0},
      {"division, first empty", make(new CFunctionsDivision(0, true), {nullptr, Constant(4)}), 0},
      {"division", make(new CFunctionsDivision(0, true), {Library(square), Constant(2), Constant(3)}), 9.0 / 2 / 3},
      {"division by zero", make(new CFunctionsDivision(0, true), {Constant(1), Constant(0)}),
       std::numeric_limits<double>::infinity()},
      {"no slots", make(new CFunctionsSum(0, true), {}), 0},
      {"composition skips empty slots",
       make(new CFunctionsComposition(0, true),
            {Library(square), nullptr, Library(TFunction<&FL::Negate>::GetInstance())}),
       -9},
      {"composition without slots", make(new CFunctionsComposition(0, true), {}), 3},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exact comparison is possible because the expected values are folded in the same order as the
    // slots, as in 9.0 / 2 / 3.
    EXPECT_EQ(c.expected, c.aggregate->Evaluate(3));
    std::unique_ptr<IFunction> clone(c.aggregate->Clone());
    EXPECT_EQ(c.expected, clone->Evaluate(3));
    EXPECT_STREQ(c.aggregate->GetClassId(), clone->GetClassId());
  }
}

TEST_F(FunctionsAggregate, SlotsAndOwnership) {
  // Lives on the stack, so an aggregate that took ownership of it would delete memory that was
  // never allocated.
  CCountedConstant borrowed(5);
  {
    // Not owning: nothing of the slots is destroyed.
    CFunctionsSum sum(2, false);
    sum.SetFunction(0, &borrowed);
    sum.SetFunction(7, &borrowed);  // outside the slots: ignored
    sum.SetFunction(-1, &borrowed);
    EXPECT_EQ(5, sum.Evaluate(0));

    // A clone owns clones of the slots.
    std::unique_ptr<IFunction> clone(sum.Clone());
    // The borrowed constant and the clone's copy of slot 0; slot 1 was never filled and adds
    // nothing.
    EXPECT_EQ(2, g_liveCounted);
    auto* aggregate = dynamic_cast<TNFunctionsAggregate<IFunction>*>(clone.get());
    ASSERT_NE(nullptr, aggregate);
    EXPECT_TRUE(aggregate->IsOwned());
    EXPECT_NE(&borrowed, aggregate->GetFunction(0));
    // Changing the original after cloning shows that the clone evaluates its own copy, which still
    // holds 5.
    borrowed.SetValue(6);
    EXPECT_EQ(5, clone->Evaluate(0));
  }
  // The clone took its copy with it, and the sum left the borrowed constant alone.
  EXPECT_EQ(1, g_liveCounted);

  // Owning: replaced, dropped and remaining slots are destroyed.
  CFunctionsProduct product(3, true);
  // With the borrowed constant the count is now 1 + 3 = 4. Replacing slot 0 makes one and destroys
  // one, so it stays 4, and the product is 3 * 2 * 2 = 12. Cutting down to one slot destroys two
  // and leaves 2.
  for (int i = 0; i < 3; ++i) product.SetFunction(i, new CCountedConstant(2));
  product.SetFunction(0, new CCountedConstant(3));
  EXPECT_EQ(4, g_liveCounted);
  EXPECT_EQ(12, product.Evaluate(0));
  product.SetCount(1);
  EXPECT_EQ(2, g_liveCounted);
  // Growing again gives an empty slot, not the function that was dropped, and the product skips
  // it.
  product.SetCount(2);
  EXPECT_EQ(nullptr, product.GetFunction(1));
  EXPECT_EQ(3, product.Evaluate(0));
  product.SetFunction(0, product.GetFunction(0));  // the same function again stays alive
  EXPECT_EQ(3, product.Evaluate(0));
}

TEST_F(FunctionsAggregate, SavedSlotsReadBackIntoAFactoryMadeAggregate) {
  CFunctionsSum saved(2, true);
  // Slot 1 stays empty on purpose, so that the saved state also holds a null record.
  saved.SetFunction(0, Constant(2));
  CTestDataStream stream;
  ASSERT_TRUE(saved.Serialize(stream));

  CTestDataStream* functions = stream.Child("functions");
  ASSERT_NE(nullptr, functions);
  // Empty slots are counted and get a record of their own, which keeps the later slots at their
  // index.
  EXPECT_EQ(2, functions->Find("itemCount")->i);
  EXPECT_EQ(CConstantFunction::ClassId(), functions->Child("item0")->Find("type")->text);
  EXPECT_TRUE(functions->Child("item1")->Find("isNull")->b);
  // A null record consists of the isNull mark alone, without a type or content.
  EXPECT_EQ(1, functions->Child("item1")->ItemCount());

  std::unique_ptr<IFunction> read(
      static_cast<IFunction*>(CreateObject(CFunctionsSum::ClassId(), IFunction::InterfaceId())));
  ASSERT_NE(nullptr, read);
  // As it comes from the factory the sum has nothing to add up, so the 2 below can only come from
  // the stream.
  EXPECT_EQ(0, read->Evaluate(1));
  ASSERT_TRUE(read->DeSerialize(stream));
  auto& aggregate = dynamic_cast<CFunctionsSum&>(*read);
  EXPECT_EQ(2, aggregate.GetCount());
  EXPECT_TRUE(aggregate.IsOwned());
  EXPECT_EQ(nullptr, aggregate.GetFunction(1));
  EXPECT_EQ(2, read->Evaluate(1));
}

TEST_F(FunctionsAggregate, ReadingReusesMatchingSlotsAndDropsTheRest) {
  // One saved slot is read into three filled ones, so the read has to shrink the target as well as
  // fill it.
  CFunctionsComposition saved(1, true);
  saved.SetFunction(0, Constant(7));
  CTestDataStream stream;
  ASSERT_TRUE(saved.Serialize(stream));

  CFunctionsComposition target(3, true);
  auto* kept = new CCountedConstant(1);
  target.SetFunction(0, kept);
  target.SetFunction(1, new CCountedConstant(1));
  target.SetFunction(2, new CCountedConstant(1));
  ASSERT_TRUE(target.DeSerialize(stream));
  EXPECT_EQ(1, target.GetCount());
  EXPECT_EQ(kept, target.GetFunction(0));  // same class: read in place
  EXPECT_EQ(1, g_liveCounted);
  EXPECT_EQ(7, target.Evaluate(0));

  // Another class replaces the slot's function and destroys it.
  CFunctionsComposition other(1, true);
  other.SetFunction(0, Library(TFunction<&FL::Negate>::GetInstance()));
  CTestDataStream stream2;
  ASSERT_TRUE(other.Serialize(stream2));
  ASSERT_TRUE(target.DeSerialize(stream2));
  EXPECT_EQ(0, g_liveCounted);
  // Only the negation is left in the single slot, so 4 becomes -4.
  EXPECT_EQ(-4, target.Evaluate(4));
}

TEST_F(FunctionsAggregate, NullRecordEmptiesAFilledSlot) {
  CFunctionsSum saved(2, true);
  saved.SetFunction(0, Constant(1));
  CTestDataStream stream;
  ASSERT_TRUE(saved.Serialize(stream));

  CFunctionsSum target(2, true);
  target.SetFunction(0, new CCountedConstant(5));
  target.SetFunction(1, new CCountedConstant(5));
  ASSERT_TRUE(target.DeSerialize(stream));
  EXPECT_EQ(nullptr, target.GetFunction(1));
  EXPECT_EQ(1, g_liveCounted);  // slot 0 was read in place, slot 1 destroyed
  EXPECT_EQ(1, target.Evaluate(0));
}

TEST_F(FunctionsAggregate, FailedReadEmptiesTheAggregateOfAFullStateOnly) {
  // The second slot names a class that does not exist.
  CFunctionsSum saved(2, true);
  saved.SetFunction(0, Constant(1));
  saved.SetFunction(1, Constant(2));
  CTestDataStream stream;
  ASSERT_TRUE(saved.Serialize(stream));
  // Slot 0 can still be read, so the failure comes midway, after part of the state has already
  // changed.
  stream.Child("functions")->Child("item1")->WriteString("type", "{00000000-0000-0000-0000-000000000000}");

  CFunctionsSum sum(2, true);
  sum.SetFunction(0, new CCountedConstant(3));
  sum.SetFunction(1, new CCountedConstant(3));
  EXPECT_FALSE(sum.DeSerialize(stream));
  EXPECT_EQ(0, sum.GetCount());
  EXPECT_EQ(0, sum.Evaluate(5));
  EXPECT_EQ(0, g_liveCounted);

  CFunctionsComposition composition(1, true);
  EXPECT_FALSE(composition.DeSerialize(stream));
  // An emptied composition passes its argument through, where the emptied sum above gives 0.
  EXPECT_EQ(5, composition.Evaluate(5));

  // Bad counts fail the same way.
  for (int count : {-1, 1 << 30}) {
    CTestDataStream bad;
    bad.AddChild("functions").WriteInt("itemCount", count);
    CFunctionsSum target(1, true);
    target.SetFunction(0, new CCountedConstant(3));
    EXPECT_FALSE(target.DeSerialize(bad));
    EXPECT_EQ(0, target.GetCount());
  }

  // Incremental: the failure is tolerated, the slots stay.
  CFunctionsSum kept(2, true);
  auto* first = new CCountedConstant(3);
  kept.SetFunction(0, first);
  // The mode is set on the outer stream and on the child that holds the slots.
  stream.SetIncremental(true);
  stream.Child("functions")->SetIncremental(true);
  EXPECT_TRUE(kept.DeSerialize(stream));
  EXPECT_EQ(first, kept.GetFunction(0));
  // Slot 0 took the saved 1 in place of its 3; slot 1 was empty and stays so, which makes the sum
  // 1.
  EXPECT_EQ(1, kept.Evaluate(0));  // read in place before the failing slot
  EXPECT_EQ(2, kept.GetCount());
}

TEST_F(FunctionsAggregate, IncrementalReadNeverChangesBorrowedFunctions) {
  CFunctionsSum saved(1, true);
  saved.SetFunction(0, Constant(8));
  CTestDataStream stream(true);
  ASSERT_TRUE(saved.Serialize(stream));

  CCountedConstant borrowed(1);
  CFunctionsSum sum(1, false);
  sum.SetFunction(0, &borrowed);
  // Reading in place would write 8 into an object the sum does not own. The slot gets a function
  // of its own instead, and the sum owns its slots from then on.
  EXPECT_TRUE(sum.DeSerialize(stream));
  EXPECT_TRUE(sum.IsOwned());
  EXPECT_NE(&borrowed, sum.GetFunction(0));
  EXPECT_EQ(1, borrowed.GetValue());
  EXPECT_EQ(8, sum.Evaluate(0));
}
