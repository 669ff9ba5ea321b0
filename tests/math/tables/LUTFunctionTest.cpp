/*
 * Checks functions backed by a lookup table, in float and double and with nearest, linear and
 * spline reading. Tables are filled from an array, sample by sample or from a function given to
 * the constructor, and then evaluated inside and outside their range. Other tests make the
 * functions through the object factory, pass them through a stream, or clone them, and compare the
 * results with the source.
 */
#include "core/serialization/ObjectsFactory.h"
#include "math/tables/LUTFunction.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Pollux::Math;
using Pollux::Runtime::CreateObject;
using Tests::CTestDataStream;

namespace {

// Zero at 0 and 3 with a peak of 2.25 at 1.5, so sampled tables hold clearly different values.
double Bump(double x) { return x * (3 - x); }

}  // namespace

TEST(LUTFunction, EvaluatesItsTable) {
  CFloatLinearLUTFunction function(3, nullptr, 0, 2);
  const float samples[] = {0, 1, 4};
  function.GetTable().SetValues(samples, 3);
  // 1.5 lies halfway between the samples 1 and 4, which gives 2.5. Past the end, at 5, the last
  // sample is held.
  EXPECT_DOUBLE_EQ(2.5, function.Evaluate(1.5));
  EXPECT_DOUBLE_EQ(4, function.Evaluate(5));
}

TEST(LUTFunction, FactoryMakesEachKindEmptyForIFunctionOnly) {
  const char* ids[] = {CFloatNearestLUTFunction::ClassId(), CFloatLinearLUTFunction::ClassId(),
                       CFloatSplineLUTFunction::ClassId(),  CDoubleNearestLUTFunction::ClassId(),
                       CDoubleLinearLUTFunction::ClassId(), CDoubleSplineLUTFunction::ClassId()};
  for (const char* id : ids) {
    SCOPED_TRACE(id);
    std::unique_ptr<IFunction> function(static_cast<IFunction*>(CreateObject(id, IFunction::InterfaceId())));
    ASSERT_NE(nullptr, function);
    EXPECT_STREQ(id, function->GetClassId());
    EXPECT_EQ(0, function->Evaluate(0.5));  // no samples yet
    // The interface id must match the type the result is cast to, so a request for another
    // interface yields null, not an object of the wrong kind.
    EXPECT_EQ(nullptr, CreateObject(id, IBinaryFunction::InterfaceId()));
  }
}

TEST(LUTFunction, SavedFunctionReadsBackIntoAFactoryMadeOne) {
  CFloatSplineLUTFunction source(9, nullptr, -1, 2);
  // Nine samples on [-1, 2] are 3/8 = 0.375 apart, so sample k stands at k * 0.375 - 1.
  for (int k = 0; k < 9; ++k) source.GetTable().Sample(k) = static_cast<float>(Bump(k * 0.375 - 1));
  // The guards are rebuilt after the last sample is written, so that the table being saved is
  // consistent. They account for the 3 entries beyond the 9 samples in the comparison of 12 below.
  source.GetTable().RebuildGuards();
  CTestDataStream stream;
  ASSERT_TRUE(source.Serialize(stream));
  ASSERT_NE(nullptr, stream.Child("table"));

  std::unique_ptr<IFunction> target(
      static_cast<IFunction*>(CreateObject(source.GetClassId(), IFunction::InterfaceId())));
  ASSERT_TRUE(target->DeSerialize(stream));
  const auto& table = dynamic_cast<CFloatSplineLUTFunction&>(*target).GetTable();
  EXPECT_EQ(std::vector<float>(source.GetTable().GetEntries(), source.GetTable().GetEntries() + 12),
            std::vector<float>(table.GetEntries(), table.GetEntries() + table.GetEntriesCount()));
  // The range is overrun by 0.5 at both ends, so reading outside the table is compared too.
  for (double x = -1.5; x <= 2.5; x += 0.01) EXPECT_EQ(source.Evaluate(x), target->Evaluate(x)) << x;
}

TEST(LUTFunction, ReadingWithoutMinDependsOnTheStreamKind) {
  CDoubleLinearLUTFunction source(3, Bump, 0, 3);
  CTestDataStream stream;
  ASSERT_TRUE(source.Serialize(stream));
  stream.Child("table")->Remove("min");

  // The min starts at 1 so that the outcome shows: a complete read resets the missing item to 0,
  // while an incremental read keeps the 1.
  CDoubleLinearLUTFunction complete(2, nullptr, 1, 2);
  EXPECT_FALSE(complete.DeSerialize(stream));
  EXPECT_EQ(0, complete.GetTable().GetMin());

  stream.SetIncremental(true);
  // The nested table object gets the flag as well, since the missing min is looked up there and
  // not in the root.
  stream.Child("table")->SetIncremental(true);
  CDoubleLinearLUTFunction incremental(2, nullptr, 1, 2);
  EXPECT_TRUE(incremental.DeSerialize(stream));
  EXPECT_EQ(1, incremental.GetTable().GetMin());
  EXPECT_EQ(3, incremental.GetTable().GetCount());

  CTestDataStream empty;
  EXPECT_FALSE(complete.DeSerialize(empty));  // no "table" item
}

TEST(LUTFunction, CloneIsIndependentOfItsSource) {
  CDoubleSplineLUTFunction source(5, Bump, 0, 3);
  std::unique_ptr<IFunction> clone(source.Clone());
  EXPECT_STREQ(source.GetClassId(), clone->GetClassId());
  std::vector<double> before;
  for (double x = 0; x <= 3; x += 0.1) before.push_back(source.Evaluate(x));
  // Both the size and a sample of the source change, so a clone that shared the table would give
  // different values.
  source.GetTable().SetCount(2);
  source.GetTable().Sample(0) = 100;
  std::vector<double> after;
  for (double x = 0; x <= 3; x += 0.1) after.push_back(clone->Evaluate(x));
  EXPECT_EQ(before, after);
}
