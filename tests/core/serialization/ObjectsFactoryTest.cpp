/*
 * Checks how objects are created from a pair of text ids, one for the class and one for the
 * interface. Two test classes are registered through explicit template instantiation; creation
 * finds the factory for the pair, and that factory compares the ids once more itself. The registry
 * is shared by the tests of the process, so pairs added by hand must be removed again. Objects
 * arrive as untyped pointers that the caller owns and must cast to the interface they were created
 * for.
 */
#include "core/serialization/ObjectFactory.h"
#include "core/serialization/ObjectsFactory.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Pollux::Runtime;

namespace {

class ITestShape {
 public:
  static const char* InterfaceId() { return "{0A6F7D2C-1B3E-4c5d-8E9F-A0B1C2D3E4F5}"; }
  // Tests delete the created square through this interface, which needs a virtual destructor.
  virtual ~ITestShape() {}
  virtual int GetSides() const = 0;
};

class IOtherInterface {
 public:
  static const char* InterfaceId() { return "{11111111-2222-4333-8444-555555555555}"; }
  virtual ~IOtherInterface() {}
};

// With two polymorphic bases the object holds two subobjects, so a void* made from one interface
// must not be cast to the other.
class CTestSquare : public ITestShape, public IOtherInterface {
 public:
  static const char* ClassId() { return "{5D1E2F3A-4B5C-4d6e-9F0A-1B2C3D4E5F6A}"; }
  int GetSides() const override { return 4; }
};

// Registered as its own interface.
class CTestBlob {
 public:
  static const char* ClassId() { return "{7E8F9A0B-1C2D-4e3f-A4B5-C6D7E8F9A0B1}"; }
  static const char* InterfaceId() { return ClassId(); }
  int payload = 42;
};

}  // namespace

// Explicit instantiation defines the static members of the template too, including the one that
// registers the class. Implicit use would define only the members referred to.
template class Pollux::Runtime::TStaticFactory<CTestSquare, ITestShape>;
template class Pollux::Runtime::TStaticFactory<CTestBlob, CTestBlob>;

TEST(ObjectsFactory, StaticRegistrationCreatesObjectsOnlyForTheExactPair) {
  EXPECT_TRUE((TStaticFactory<CTestSquare, ITestShape>::registered));
  EXPECT_TRUE((TStaticFactory<CTestBlob, CTestBlob>::registered));

  std::unique_ptr<ITestShape> shape(
      static_cast<ITestShape*>(CreateObject(CTestSquare::ClassId(), ITestShape::InterfaceId())));
  ASSERT_NE(nullptr, shape);
  EXPECT_EQ(4, shape->GetSides());

  // Registered for another interface, ids in another letter case, unknown ids.
  EXPECT_EQ(nullptr, CreateObject(CTestSquare::ClassId(), IOtherInterface::InterfaceId()));
  EXPECT_EQ(nullptr, CreateObject("{5D1E2F3A-4B5C-4D6E-9F0A-1B2C3D4E5F6A}", ITestShape::InterfaceId()));
  EXPECT_EQ(nullptr, CreateObject(CTestSquare::ClassId(), "{0A6F7D2C-1B3E-4C5D-8E9F-A0B1C2D3E4F5}"));
  EXPECT_EQ(nullptr, CreateObject("{00000000-0000-0000-0000-000000000000}", ITestShape::InterfaceId()));
  EXPECT_EQ(nullptr, CreateObject(nullptr, nullptr));

  // By class id alone only a class registered as its own interface answers.
  std::unique_ptr<CTestBlob> blob(static_cast<CTestBlob*>(CreateObjectByClassId(CTestBlob::ClassId())));
  ASSERT_NE(nullptr, blob);
  EXPECT_EQ(42, blob->payload);
  EXPECT_EQ(nullptr, CreateObjectByClassId(CTestSquare::ClassId()));
}

TEST(ObjectsFactory, FactoryChecksBothIdsItself) {
  IObjectFactory& factory = TStaticFactory<CTestSquare, ITestShape>::GetFactory();
  EXPECT_EQ(&factory, (&TStaticFactory<CTestSquare, ITestShape>::GetFactory()));
  EXPECT_EQ(nullptr, factory.Create(CTestBlob::ClassId(), ITestShape::InterfaceId()));
  EXPECT_EQ(nullptr, factory.Create(CTestSquare::ClassId(), CTestBlob::InterfaceId()));
  // The class id is its own, but the factory serves ITestShape, so the id alone is not enough.
  EXPECT_EQ(nullptr, factory.CreateByClassId(CTestSquare::ClassId()));
  std::unique_ptr<ITestShape> shape(
      static_cast<ITestShape*>(factory.Create(CTestSquare::ClassId(), ITestShape::InterfaceId())));
  EXPECT_NE(nullptr, shape);
}

TEST(ObjectsFactory, SecondRegistrationOfAPairIsRefusedAndTheFirstStays) {
  const char* classId = "{9A8B7C6D-5E4F-4a3b-8C2D-1E0F9A8B7C6D}";
  const char* interfaceId = ITestShape::InterfaceId();
  TObjectFactory<CTestSquare, ITestShape> mismatching;  // answers only for CTestSquare's own id

  struct CFixedFactory : IObjectFactory {
    // Ignores both ids, so it answers for the made-up class id where the other factory returns
    // null. The cast to ITestShape* before the conversion to void* matches the cast the caller
    // makes back.
    void* Create(const char*, const char*) override { return static_cast<ITestShape*>(new CTestSquare); }
  } first;

  EXPECT_TRUE(RegisterObjectFactory(classId, interfaceId, &first));
  EXPECT_FALSE(RegisterObjectFactory(classId, interfaceId, &mismatching));
  std::unique_ptr<ITestShape> shape(static_cast<ITestShape*>(CreateObject(classId, interfaceId)));
  EXPECT_NE(nullptr, shape);  // still the first factory

  // The same class id for another interface is another pair.
  EXPECT_TRUE(RegisterObjectFactory(classId, IOtherInterface::InterfaceId(), &mismatching));
  EXPECT_EQ(nullptr, CreateObject(classId, IOtherInterface::InterfaceId()));  // that factory refuses

  // Taken while both pairs are registered; the two effective removals give count - 2, and the
  // third changes nothing.
  const int count = GetObjectsFactory().GetCount();
  // The factories are local variables, so their pairs must leave the registry before this function
  // returns.
  UnregisterObjectFactory(classId, interfaceId);
  UnregisterObjectFactory(classId, IOtherInterface::InterfaceId());
  UnregisterObjectFactory(classId, interfaceId);  // absent: no effect
  EXPECT_EQ(count - 2, GetObjectsFactory().GetCount());
  EXPECT_EQ(nullptr, CreateObject(classId, interfaceId));
}

TEST(ObjectsFactory, KeysJoinTheIdsWithADash) {
  EXPECT_STREQ("{A}-{B}", CObjectsFactory::MakeKey("{A}", "{B}").GetCString());

  bool found = false;
  GetObjectsFactory().ForEachRegistration([&](const char* classId, const char* interfaceId) {
    // Compared as std::string because == on two char pointers would compare addresses. A second
    // registration of this class under another interface would fail the check inside, and the flag
    // catches the case that no entry matches.
    if (std::string(classId) == CTestSquare::ClassId()) {
      found = true;
      EXPECT_STREQ(ITestShape::InterfaceId(), interfaceId);
    }
  });
  EXPECT_TRUE(found);
}
