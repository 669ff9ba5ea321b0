/*
 * Checks the curve and surface proxies, which pass evaluation on to a target that can be
 * exchanged. A proxy without a target uses a shared default, Identity or Average, which it does
 * not own. Clones keep the target they had when they were made, and a target is saved as a typed
 * record under "value".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/serialization/ObjectsFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "math/functions/FunctionProxy.h"
#include "math/functions/LibraryFunction.h"
#include "tests/support/TestDataStream.h"

using namespace Pollux::Math;
using Pollux::Runtime::CreateObject;
using Tests::CTestDataStream;
namespace FL = Pollux::Math::FunctionsLibrary;

namespace {
IFunction& Identity() { return TFunction<&FL::Identity>::GetInstance(); }
IFunction& Sin() { return TFunction<&FL::Sin>::GetInstance(); }
IBinaryFunction& Average() { return TBinaryFunction<&FL::Average>::GetInstance(); }
}  // namespace

TEST(FunctionProxy, WithoutTargetEvaluatesTheSharedDefault) {
  std::unique_ptr<IFunction> curve(
      static_cast<IFunction*>(CreateObject(CFunctionProxy::ClassId(), IFunction::InterfaceId())));
  std::unique_ptr<IBinaryFunction> surface(
      static_cast<IBinaryFunction*>(CreateObject(CBinaryFunctionProxy::ClassId(), IBinaryFunction::InterfaceId())));
  ASSERT_TRUE(curve && surface);
  EXPECT_EQ(2.5, curve->Evaluate(2.5));
  EXPECT_EQ(3.0, surface->Evaluate(2, 4));

  {
    // Ownership is asked for, but there is no target to own. The proxy must drop the flag, or it
    // would destroy the shared default at the end of this block.
    CFunctionProxy proxy(nullptr, true);
    EXPECT_EQ(&Identity(), &proxy.GetTarget());
    EXPECT_FALSE(proxy.OwnsTarget());
    CBinaryFunctionProxy binary(nullptr, true);
    EXPECT_EQ(&Average(), &binary.GetTarget());
  }
  // The shared functions still work after both proxies are destroyed.
  EXPECT_EQ(1.0, Identity().Evaluate(1.0));
  EXPECT_EQ(1.0, Average().Evaluate(0, 2));
}

TEST(FunctionProxy, RetargetingLeavesEarlierClonesAlone) {
  CFunctionProxy proxy;
  // This clone is taken before the target changes, so it stays with the identity.
  std::unique_ptr<IFunction> before(proxy.Clone());
  proxy.SetTarget(Sin().Clone(), true);
  EXPECT_DOUBLE_EQ(std::sin(1.0), proxy.Evaluate(1.0));
  EXPECT_EQ(1.0, before->Evaluate(1.0));

  std::unique_ptr<IFunction> after(proxy.Clone());
  proxy.SetTarget(nullptr, false);  // destroys the owned sine
  EXPECT_EQ(1.0, proxy.Evaluate(1.0));
  // The clone has a sine of its own, so it still works after the proxy has destroyed the first
  // one.
  EXPECT_DOUBLE_EQ(std::sin(1.0), after->Evaluate(1.0));
}

TEST(FunctionProxy, SavesItsTargetAsATypedRecord) {
  CFunctionProxy proxy(Sin().Clone(), true);
  CTestDataStream stream;
  ASSERT_TRUE(proxy.Serialize(stream));
  EXPECT_EQ(1, stream.ItemCount());
  ASSERT_NE(nullptr, stream.Child("value"));
  EXPECT_EQ(Sin().GetClassId(), stream.Child("value")->Find("type")->text);

  CFunctionProxy read;
  EXPECT_TRUE(read.DeSerialize(stream));
  EXPECT_TRUE(read.OwnsTarget());
  // The target read is a new object of the same class, which the proxy can own and delete.
  EXPECT_NE(&Sin(), &read.GetTarget());
  EXPECT_STREQ(Sin().GetClassId(), read.GetTarget().GetClassId());

  // Missing "value": a complete stream goes back to the default and fails,
  // an incremental one keeps the target.
  CTestDataStream incremental(true);
  EXPECT_TRUE(read.DeSerialize(incremental));
  EXPECT_STREQ(Sin().GetClassId(), read.GetTarget().GetClassId());
  CTestDataStream complete;
  // The owned sine gives way to the shared Identity itself, not to a copy of it.
  EXPECT_FALSE(read.DeSerialize(complete));
  EXPECT_EQ(&Identity(), &read.GetTarget());

  // A null record must not leave the proxy without a target.
  CBinaryFunctionProxy binary(TBinaryFunction<&FL::Product>::GetInstance().Clone(), true);
  CTestDataStream nullRecord;
  nullRecord.AddChild("value").WriteBool("isNull", true);
  binary.DeSerialize(nullRecord);
  // The average of 2 and 4 is 3; the product held before would give 8.
  EXPECT_EQ(3.0, binary.Evaluate(2, 4));
}
