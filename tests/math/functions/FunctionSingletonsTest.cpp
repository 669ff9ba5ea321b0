/*
 * Checks that each library function class has one shared instance, that the factory creates
 * separate objects for an exact pair of class id and interface id, and that the listed classes
 * survive a typed record. The lists come from the library's own macros, which call a given macro
 * once per function, so a function added there is tested without changes here.
 */
#include "core/serialization/ObjectsFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "math/functions/LibraryFunction.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Pollux::Math;
using Pollux::Runtime::CreateObject;
using Pollux::Runtime::CreateObjectByClassId;
using Tests::CTestDataStream;
namespace FL = Pollux::Math::FunctionsLibrary;

TEST(FunctionSingletons, OneSharedInstancePerClass) {
  IFunction& identity = TFunction<&FL::Identity>::GetInstance();
  EXPECT_EQ(&identity, &TFunction<&FL::Identity>::GetInstance());
  EXPECT_NE(&identity, &TFunction<&FL::Negate>::GetInstance());
  IBinaryFunction& average = TBinaryFunction<&FL::Average>::GetInstance();
  EXPECT_EQ(&average, &TBinaryFunction<&FL::Average>::GetInstance());
  EXPECT_NE(&average, &TBinaryFunction<&FL::Sum>::GetInstance());

  std::unique_ptr<IFunction> clone(identity.Clone());
  EXPECT_NE(&identity, clone.get());
  EXPECT_STREQ(identity.GetClassId(), clone->GetClassId());
  // Deleting the clone must leave the shared instance usable, as the next line checks.
  clone.reset();
  EXPECT_EQ(3, identity.Evaluate(3));
}

TEST(FunctionSingletons, FactoriesAnswerOnlyTheExactPair) {
  const char* identityId = "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}";
  std::unique_ptr<IFunction> identity(static_cast<IFunction*>(CreateObject(identityId, IFunction::InterfaceId())));
  ASSERT_NE(nullptr, identity);
  // The factory's object belongs to the caller, so it must not be the shared instance.
  EXPECT_NE(&TFunction<&FL::Identity>::GetInstance(), identity.get());
  EXPECT_EQ(-4, identity->Evaluate(-4));
  EXPECT_EQ(nullptr, CreateObject(identityId, IBinaryFunction::InterfaceId()));
  // Ids are compared with their case. The registered id mixes upper and lower case, so neither the
  // spelling in lower case nor the one in upper case finds it.
  EXPECT_EQ(nullptr, CreateObject("{83a9f6b1-2360-44f2-9ea2-c0a75a47a554}", IFunction::InterfaceId()));
  EXPECT_EQ(nullptr, CreateObject("{83A9F6B1-2360-44F2-9EA2-C0A75A47A554}", IFunction::InterfaceId()));

  const char* maxId = TBinaryFunction<&FL::Max>::ClassId();
  std::unique_ptr<IBinaryFunction> max(
      static_cast<IBinaryFunction*>(CreateObject(maxId, IBinaryFunction::InterfaceId())));
  ASSERT_NE(nullptr, max);
  EXPECT_EQ(5, max->Evaluate(2, 5));
  EXPECT_EQ(nullptr, CreateObject(maxId, IFunction::InterfaceId()));

// The semicolon is part of the macro because the list expands its entries one after another. The
// name in the message tells which function failed.
#define EXPECT_NO_OBJECT_BY_CLASS_ID(name, id) EXPECT_EQ(nullptr, CreateObjectByClassId(id)) << #name;
  POLLUX_UNARY_LIBRARY_FUNCTIONS(EXPECT_NO_OBJECT_BY_CLASS_ID)
  POLLUX_BINARY_LIBRARY_FUNCTIONS(EXPECT_NO_OBJECT_BY_CLASS_ID)
#undef EXPECT_NO_OBJECT_BY_CLASS_ID
}

TEST(FunctionSingletons, EveryLibraryClassComesBackFromItsTypedRecord) {
  // These point to shared instances and own nothing, so they must not be deleted.
  std::vector<IFunction*> curves;
  std::vector<IBinaryFunction*> surfaces;
#define ADD_CURVE(name, id) curves.push_back(&TFunction<&FL::name>::GetInstance());
#define ADD_SURFACE(name, id) surfaces.push_back(&TBinaryFunction<&FL::name>::GetInstance());
  POLLUX_UNARY_LIBRARY_FUNCTIONS(ADD_CURVE)
  POLLUX_BINARY_LIBRARY_FUNCTIONS(ADD_SURFACE)
#undef ADD_CURVE
#undef ADD_SURFACE

  for (IFunction* curve : curves) {
    // A new stream for each function lets the record name "f" be used again.
    CTestDataStream stream;
    ASSERT_TRUE(Pollux::Serialization::SerializeTypedObject(stream, "f", curve));
    IFunction* read = nullptr;
    ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject(stream, "f", &read)) << curve->GetClassId();
    EXPECT_STREQ(curve->GetClassId(), read->GetClassId());
    // The object read must be a new one, since the next line deletes it.
    EXPECT_NE(curve, read);
    delete read;
  }
  for (IBinaryFunction* surface : surfaces) {
    CTestDataStream stream;
    ASSERT_TRUE(Pollux::Serialization::SerializeTypedObject(stream, "f", surface));
    IBinaryFunction* read = nullptr;
    ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject(stream, "f", &read)) << surface->GetClassId();
    EXPECT_STREQ(surface->GetClassId(), read->GetClassId());
    delete read;
  }
}
