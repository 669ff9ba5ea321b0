/*
 * Checks functions, surfaces and constants built from other ones: combinations, which merge two
 * operands with a binary function, and compositions, which apply a curve to the result of a
 * constant or a surface. Members are clones of shared library instances or new objects, passed
 * with an ownership flag. The built objects are evaluated, cloned, and sent through
 * CTestDataStream and back. The stream's kind decides what an absent record means: a complete
 * stream puts a default in its place and fails the read, while an incremental one, made with true,
 * leaves the member's value as it is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/serialization/ObjectsFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "math/functions/BinaryFunctionComposition.h"
#include "math/functions/Constant.h"
#include "math/functions/ConstantComposition.h"
#include "math/functions/ConstantFunction.h"
#include "math/functions/FunctionsCombination.h"
#include "math/functions/LibraryFunction.h"
#include "math/functions/OwnershipWithCloneTypeDeSerializer.h"
#include "tests/support/TestDataStream.h"

using namespace Pollux::Math;
using Pollux::Core::TOwnershipWithClone;
using Pollux::Runtime::CreateObject;
using Pollux::Serialization::SerializeTypedObject;
using Pollux::Serialization::TOwnershipWithCloneTypeDeSerializer;
using Tests::CTestDataStream;
namespace FL = Pollux::Math::FunctionsLibrary;

namespace {

// GetInstance() hands out a shared object, so a test that gives one to an owning object passes
// Clone(). With the flag set to true the owner destroys its members, and the shared instance must
// not be among them.
IFunction& Identity() { return TFunction<&FL::Identity>::GetInstance(); }
IFunction& Sin() { return TFunction<&FL::Sin>::GetInstance(); }
IFunction& Square() { return TFunction<&FL::Square>::GetInstance(); }
IBinaryFunction& Average() { return TBinaryFunction<&FL::Average>::GetInstance(); }
IBinaryFunction& Power() { return TBinaryFunction<&FL::Power>::GetInstance(); }
IBinaryFunction& Difference() { return TBinaryFunction<&FL::Difference>::GetInstance(); }
IBinaryFunction& Product() { return TBinaryFunction<&FL::Product>::GetInstance(); }

template <class I>
std::unique_ptr<I> Create(const char* classId) {
  // The cast is valid only because the factory is asked for I's own interface id. A pair the
  // factory does not know gives null, and the returned pointer is then empty.
  return std::unique_ptr<I>(static_cast<I*>(CreateObject(classId, I::InterfaceId())));
}

// A record holding only the content of a constant ("value"), no "type".
void AddConstantUpdate(CTestDataStream& stream, const char* name, double value) {
  // Without a type the record cannot say which class to create, so it can only change the value of
  // an object that is already there.
  stream.AddChild(name).AddChild("content").WriteDouble("value", value);
}

}  // namespace

TEST(Combinations, FactoryObjectsEvaluateTheirDefaults) {
  auto constants = Create<IConstant>(CConstantsCombination::ClassId());
  auto functions = Create<IFunction>(CFunctionsCombination::ClassId());
  auto surfaces = Create<IBinaryFunction>(CBinaryFunctionsCombination::ClassId());
  auto constantComposition = Create<IConstant>(CConstantComposition::ClassId());
  auto surfaceComposition = Create<IBinaryFunction>(CBinaryFunctionComposition::ClassId());
  auto constant = Create<IConstant>(CConstant::ClassId());
  // This has to be an ASSERT, because the lines below dereference these pointers.
  ASSERT_TRUE(constants && functions && surfaces && constantComposition && surfaceComposition && constant);

  EXPECT_EQ(0.0, constants->GetValue());
  EXPECT_EQ(0.0, constantComposition->GetValue());
  EXPECT_EQ(0.0, constant->GetValue());
  for (double x : {-3.0, 0.0, 2.5}) {
    // The default is the average of two identities, (x + x) * 0.5, which gives x back exactly.
    EXPECT_EQ(x, functions->Evaluate(x));
    // With x = -3 the average with 4 is 0.5, so both arguments must reach the combine function.
    EXPECT_EQ((x + 4.0) * 0.5, surfaces->Evaluate(x, 4.0));
    EXPECT_EQ((x + 4.0) * 0.5, surfaceComposition->Evaluate(x, 4.0));
  }
  // Wrong interface: nothing.
  EXPECT_EQ(nullptr, CreateObject(CFunctionsCombination::ClassId(), IConstant::InterfaceId()));
}

TEST(Combinations, ApplyTheCombineFunctionWithTheFirstOperandFirst) {
  // Power and Difference are not commutative, so swapped operands would show: 2^3 is 8 but 3^2 is
  // 9, and 2 - 3 is -1 but 3 - 2 is 1.
  CConstantsCombination power(new CConstant(2), new CConstant(3), Power().Clone(), true);
  CConstantsCombination difference(new CConstant(2), new CConstant(3), Difference().Clone(), true);
  EXPECT_EQ(8.0, power.GetValue());
  EXPECT_EQ(-1.0, difference.GetValue());

  // At 3 the operands give 9 and 1, and their difference is 8.
  CFunctionsCombination curve(Square().Clone(), new CConstantFunction(1), Difference().Clone(), true);
  EXPECT_EQ(8.0, curve.Evaluate(3));

  // X and Y pick out one argument each, so this is x^y: 3^2 = 9, where the swapped order would
  // give 8.
  CBinaryFunctionsCombination surface(TBinaryFunction<&FL::X>::GetInstance().Clone(),
                                      TBinaryFunction<&FL::Y>::GetInstance().Clone(), Power().Clone(), true);
  EXPECT_EQ(9.0, surface.Evaluate(3, 2));

  CConstantComposition applied(Square().Clone(), new CConstant(-3), true);
  EXPECT_EQ(9.0, applied.GetValue());
  // The surface runs first and the curve is applied to its result: 1 - 3 = -2, squared 4.
  CBinaryFunctionComposition appliedSurface(Square().Clone(), Difference().Clone(), true);
  EXPECT_EQ(4.0, appliedSurface.Evaluate(1, 3));
}

TEST(Combinations, ClonesOutliveTheirSource) {
  auto source =
      std::make_unique<CFunctionsCombination>(Sin().Clone(), new CConstantFunction(2), Product().Clone(), true);
  auto constant = std::make_unique<CConstantComposition>(Square().Clone(), new CConstant(5), true);
  auto surface = std::make_unique<CBinaryFunctionComposition>(Square().Clone(), Difference().Clone(), true);
  // The clones are taken while the sources live and used after the sources, with their owned
  // members, are destroyed. A clone that shared a member with its source would read freed memory
  // below.
  std::unique_ptr<IFunction> clone(source->Clone());
  std::unique_ptr<IConstant> constantClone(constant->Clone());
  std::unique_ptr<IBinaryFunction> surfaceClone(surface->Clone());
  source.reset();
  constant.reset();
  surface.reset();
  EXPECT_DOUBLE_EQ(2 * std::sin(1.0), clone->Evaluate(1.0));
  EXPECT_EQ(25.0, constantClone->GetValue());
  EXPECT_EQ(4.0, surfaceClone->Evaluate(5, 3));
}

TEST(Combinations, RoundTripThroughTheirRecords) {
  CFunctionsCombination curve(Sin().Clone(), new CConstantFunction(2), Power().Clone(), true);
  CConstantsCombination constants(new CConstant(2), new CConstant(5), Difference().Clone(), true);
  CConstantComposition constantComposition(Square().Clone(), new CConstant(7), true);
  CBinaryFunctionComposition surfaceComposition(Sin().Clone(), Product().Clone(), true);

  CTestDataStream stream;
  ASSERT_TRUE(SerializeTypedObject(stream, "curve", &curve));
  ASSERT_TRUE(SerializeTypedObject(stream, "constants", &constants));
  ASSERT_TRUE(SerializeTypedObject(stream, "constantComposition", &constantComposition));
  ASSERT_TRUE(SerializeTypedObject(stream, "surfaceComposition", &surfaceComposition));
  // The reader creates new objects and returns them through these pointers. The unique_ptrs below
  // take them over, so the caller is the one who frees them.
  IFunction* readCurve = nullptr;
  IConstant* readConstants = nullptr;
  IConstant* readComposition = nullptr;
  IBinaryFunction* readSurface = nullptr;
  ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject(stream, "curve", &readCurve));
  ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject(stream, "constants", &readConstants));
  ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject(stream, "constantComposition", &readComposition));
  ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject(stream, "surfaceComposition", &readSurface));
  std::unique_ptr<IFunction> a(readCurve);
  std::unique_ptr<IConstant> b(readConstants), c(readComposition);
  std::unique_ptr<IBinaryFunction> d(readSurface);
  for (double x : {0.0, 0.5, 2.0}) {
    // Exact equality is right here: the object read back runs the same operations on the same
    // doubles as the one saved.
    EXPECT_EQ(curve.Evaluate(x), a->Evaluate(x));
    EXPECT_EQ(surfaceComposition.Evaluate(x, 3), d->Evaluate(x, 3));
  }
  // 2 - 5 gives -3, so the operands came back in their order as well as with their values.
  EXPECT_EQ(-3.0, b->GetValue());
  EXPECT_EQ(49.0, c->GetValue());
}

TEST(Combinations, CompleteStreamWithMissingOperandsGivesDefaults) {
  CFunctionsCombination source(Square().Clone(), Square().Clone(), Power().Clone(), true);
  CTestDataStream stream;
  // Serialize writes the members straight into the stream without a type record around them, so
  // the result is read by an existing object and not by the factory.
  source.Serialize(stream);
  stream.Remove("func2");
  stream.Remove("combineFunction");

  CFunctionsCombination combination;  // borrows the shared Identity and Average
  // The read reports failure for the two absent records but still takes func1 from the stream, so
  // a false result does not mean that nothing changed.
  EXPECT_FALSE(combination.DeSerialize(stream));
  EXPECT_TRUE(combination.IsOwned());
  // The defaults put in are copies of the shared functions. The combination owns its members after
  // the read, and owning the shared instances would destroy them with it.
  EXPECT_NE(&Identity(), combination.GetFunc2());
  EXPECT_NE(&Average(), combination.GetCombineFunction());
  EXPECT_STREQ(Identity().GetClassId(), combination.GetFunc2()->GetClassId());
  EXPECT_STREQ(Average().GetClassId(), combination.GetCombineFunction()->GetClassId());
  // The square that was read gives 9, the default identity 3, and the default average makes 6 of
  // them.
  EXPECT_EQ((9.0 + 3.0) * 0.5, combination.Evaluate(3));

  // A class the factory cannot create: the default as well.
  CConstantsCombination constants;
  CTestDataStream constantsStream;
  CConstantsCombination(new CConstant(4), new CConstant(6), Product().Clone(), true).Serialize(constantsStream);
  // Only the type id is changed and the content stays, so the stored 4 goes unused. Had it been
  // read, the product would be 4 * 6 = 24.
  constantsStream.Child("func1")->WriteString("type", "{00000000-0000-0000-0000-000000000000}");
  EXPECT_FALSE(constants.DeSerialize(constantsStream));
  EXPECT_EQ(0.0, constants.GetValue());  // 0 * 6
}

TEST(Combinations, IncrementalReadsNeverTouchBorrowedMembers) {
  CConstantsCombination constants;  // two borrowed zeros and the shared Average
  IConstant* sharedZero = constants.GetFunc1();
  CTestDataStream stream(true);
  // Only func2 is in the stream. The combination first replaces its borrowed members with copies
  // of its own, then writes 6 into the copy, giving (0 + 6) * 0.5 = 3.
  AddConstantUpdate(stream, "func2", 6);
  EXPECT_TRUE(constants.DeSerialize(stream));
  EXPECT_TRUE(constants.IsOwned());
  EXPECT_NE(sharedZero, constants.GetFunc1());
  EXPECT_NE(sharedZero, constants.GetFunc2());
  EXPECT_EQ(3.0, constants.GetValue());
  EXPECT_EQ(0.0, sharedZero->GetValue());
  // A new default combination borrows shared zeros again, so a 6 written into the shared object
  // would show up here.
  EXPECT_EQ(0.0, CConstantsCombination().GetValue());

  // An update of the curve held by a borrowing composition reads into a copy.
  CBinaryFunctionComposition composition;
  CTestDataStream update(true);
  // The record is present but its content is empty. That is enough to make the composition copy
  // the borrowed surface, though no value changes.
  update.AddChild("binaryFunction").AddChild("content");
  EXPECT_TRUE(composition.DeSerialize(update));
  EXPECT_NE(&Average(), &composition.GetBinaryFunction());
  // The function had no record and is still the shared Identity. A composition replaces just the
  // member that is updated, where the combination above took copies of both operands.
  EXPECT_EQ(&Identity(), &composition.GetFunction());
  EXPECT_EQ(2.0, composition.Evaluate(1, 3));
}

TEST(Combinations, NullRecordsLeaveUsableObjects) {
  // A null operand record keeps the operand, which the combination then owns
  // (it must not destroy the shared Identity when it goes).
  {
    CFunctionsCombination combination;
    CTestDataStream stream;
    CFunctionsCombination(Square().Clone(), Square().Clone(), Product().Clone(), true).Serialize(stream);
    // With the type gone and isNull set, func1 is an explicit null, which is not the same as an
    // absent record: the read succeeds.
    stream.Child("func1")->Remove("type");
    stream.Child("func1")->WriteBool("isNull", true);
    EXPECT_TRUE(combination.DeSerialize(stream));
    EXPECT_NE(&Identity(), combination.GetFunc1());
    // The kept identity gives 3 and the square read for func2 gives 9, so the product is 27.
    EXPECT_EQ(3.0 * 9.0, combination.Evaluate(3));
  }
  // This runs after the block has ended, when the combination's destructor has already freed what
  // it owned.
  EXPECT_EQ(2.0, Identity().Evaluate(2.0));

  // A null member record of a composition falls back to the member's default.
  CConstantComposition composition(Square().Clone(), new CConstant(3), true);
  CTestDataStream stream;
  stream.AddChild("function").WriteBool("isNull", true);
  stream.AddChild("constFunction").WriteBool("isNull", true);
  composition.DeSerialize(stream);
  // Before the read the value was 3 squared, 9; zero shows that the defaults took over.
  EXPECT_EQ(0.0, composition.GetValue());
}

TEST(Combinations, CompositionsDifferOnMissingIncrementalRecords) {
  CConstantComposition constant(Square().Clone(), new CConstant(3), true);
  CBinaryFunctionComposition surface(Square().Clone(), Difference().Clone(), true);
  // Each stream updates "function" (a library function reads nothing) and
  // lacks the other record.
  CTestDataStream constantStream(true);
  constantStream.AddChild("function").AddChild("content");
  CTestDataStream surfaceStream(true);
  surfaceStream.AddChild("function").AddChild("content");

  // The constant composition reports the absent constFunction as a failure even in an incremental
  // stream, while the surface composition accepts the absent binaryFunction. Neither loses its
  // member: the values stay 3^2 = 9 and (1 - 3)^2 = 4.
  EXPECT_FALSE(constant.DeSerialize(constantStream));
  EXPECT_TRUE(surface.DeSerialize(surfaceStream));
  EXPECT_EQ(9.0, constant.GetValue());
  EXPECT_EQ(4.0, surface.Evaluate(1, 3));

  // From a complete stream both fail and take their defaults.
  CTestDataStream empty;
  EXPECT_FALSE(constant.DeSerialize(empty));
  EXPECT_FALSE(surface.DeSerialize(empty));
  EXPECT_EQ(0.0, constant.GetValue());
  // The defaults average 1 and 3, which gives 2.
  EXPECT_EQ(2.0, surface.Evaluate(1, 3));
}

TEST(Combinations, ConstantReadsItsValue) {
  // The start value 7 differs from both the stored 2.5 and the default 0, so each result below can
  // have only one source.
  CConstant constant(7);
  CTestDataStream stream;
  EXPECT_TRUE(CConstant(2.5).Serialize(stream));
  EXPECT_EQ(1, stream.ItemCount());
  EXPECT_TRUE(constant.DeSerialize(stream));
  EXPECT_EQ(2.5, constant.GetValue());

  CTestDataStream incremental(true);
  // An empty incremental stream is a successful read that changes nothing. The empty complete
  // stream below fails and resets the value to 0.
  EXPECT_TRUE(constant.DeSerialize(incremental));
  EXPECT_EQ(2.5, constant.GetValue());
  CTestDataStream complete;
  EXPECT_FALSE(constant.DeSerialize(complete));
  EXPECT_EQ(0.0, constant.GetValue());
}

TEST(Combinations, OwnershipDeSerializerUpdatesOwnedObjectsInPlace) {
  // The raw pointer is kept to compare addresses later; the holder owns the object and frees it.
  CConstant* owned = new CConstant(1);
  TOwnershipWithClone<const IConstant> holder(owned, true);
  CTestDataStream update(true);
  update.AddChild("content").WriteDouble("value", 4);
  // The reader works on the holder itself, so the three reads below build on each other and their
  // order matters.
  TOwnershipWithCloneTypeDeSerializer<IConstant> reader(holder);
  EXPECT_TRUE(reader.DeSerialize(update));
  // The same address with a new value shows that the object was updated and not replaced.
  EXPECT_EQ(owned, holder.Get());
  EXPECT_EQ(4.0, holder->GetValue());

  // A record naming another class replaces the object.
  CTestDataStream replace;
  CConstantComposition composition(Square().Clone(), new CConstant(3), true);
  SerializeTypedObject(replace, "record", &composition);
  // From here on `owned` is no longer the held object and must not be used. The holder has the
  // composition read from the record, whose value is 3 squared, 9.
  EXPECT_TRUE(replace.ReadObject("record", reader));
  EXPECT_STREQ(CConstantComposition::ClassId(), holder->GetClassId());
  EXPECT_EQ(9.0, holder->GetValue());
  EXPECT_TRUE(holder.IsOwned());

  // A record that cannot be read leaves the holder as it was.
  CTestDataStream broken;
  broken.AddChild("record").WriteString("type", "{00000000-0000-0000-0000-000000000000}");
  // The record is marked as not null, so the read fails because of its unknown type and not
  // because it is empty.
  broken.Child("record")->WriteBool("isNull", false);
  const IConstant* before = holder.Get();
  EXPECT_FALSE(broken.ReadObject("record", reader));
  EXPECT_EQ(before, holder.Get());
}
