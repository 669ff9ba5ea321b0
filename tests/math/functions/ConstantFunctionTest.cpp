/*
 * Checks the curve and the surface that return one stored value whatever their arguments are. Both
 * keep the value in a single "value" item, so one class can read what the other saved. The shared
 * unit and zero curves, creation through the factory, reads from both kinds of stream and the
 * independence of clones are covered too.
 */
#include "core/serialization/ObjectsFactory.h"
#include "math/functions/ConstantFunction.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Pollux::Math;
using Pollux::Runtime::CreateObject;
using Tests::CTestDataStream;

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

TEST(ConstantFunction, EvaluatesToItsValueEverywhere) {
  CConstantFunction curve(2.5);
  CConstantBinaryFunction surface(-1);
  // Infinities and NaN show that the argument takes no part in the result: even adding x * 0 would
  // turn it into NaN.
  for (double x : {0.0, -1e300, kInf, -kInf, kNaN}) {
    EXPECT_EQ(2.5, curve.Evaluate(x));
    EXPECT_EQ(-1, surface.Evaluate(x, -x));
  }
  curve.SetValue(3);
  CConstantFunction other(9);
  // Assign copies the value, so 3 replaces the 9.
  other.Assign(curve);
  EXPECT_EQ(3, other.GetValue());
}

TEST(ConstantFunction, SharedUnitAndZeroCurvesAreOneInstanceEach) {
  IFunction& unit = GetUnitFunction();
  IFunction& zero = GetZeroFunction();
  EXPECT_EQ(&unit, &GetUnitFunction());
  EXPECT_EQ(&zero, &GetZeroFunction());
  EXPECT_NE(&unit, &zero);
  for (double x : {0.0, -1e300, kInf, kNaN}) {
    EXPECT_EQ(1.0, unit.Evaluate(x));
    EXPECT_EQ(0.0, zero.Evaluate(x));
  }
  // The clone is a separate object that can be deleted without harm to the shared curve.
  std::unique_ptr<IFunction> copy(unit.Clone());
  EXPECT_EQ(1.0, copy->Evaluate(5));
}

TEST(ConstantFunction, FactoryMakesZeroConstantsForTheirOwnInterfaceOnly) {
  std::unique_ptr<IFunction> curve(
      static_cast<IFunction*>(CreateObject(CConstantFunction::ClassId(), IFunction::InterfaceId())));
  ASSERT_NE(nullptr, curve);
  EXPECT_EQ(0, curve->Evaluate(4));
  std::unique_ptr<IBinaryFunction> surface(
      static_cast<IBinaryFunction*>(CreateObject(CConstantBinaryFunction::ClassId(), IBinaryFunction::InterfaceId())));
  ASSERT_NE(nullptr, surface);
  EXPECT_EQ(0, surface->Evaluate(4, 5));

  // The factory must refuse the other interface, since a caller casts the result to the interface
  // it asked for.
  EXPECT_EQ(nullptr, CreateObject(CConstantFunction::ClassId(), IBinaryFunction::InterfaceId()));
  EXPECT_EQ(nullptr, CreateObject(CConstantBinaryFunction::ClassId(), IFunction::InterfaceId()));
  EXPECT_EQ(nullptr, CreateObject("{72E2E475-5248-41CB-BBE2-9E1F1E4BAF30}", IFunction::InterfaceId()));
}

TEST(ConstantFunction, SavesOneValueItemAndReadsItBack) {
  CConstantFunction saved(2.5);
  CTestDataStream stream;
  EXPECT_TRUE(saved.Serialize(stream));
  EXPECT_EQ(1, stream.ItemCount());
  EXPECT_EQ(2.5, stream.Find("value")->d);

  // The record was saved by a curve and is read by a surface; 7 is a start value that the read
  // must replace.
  CConstantBinaryFunction read(7);
  EXPECT_TRUE(read.DeSerialize(stream));
  EXPECT_EQ(2.5, read.GetValue());

  // A failed write must reach the caller as a false result.
  stream.FailWrites(true);
  EXPECT_FALSE(saved.Serialize(stream));
}

TEST(ConstantFunction, MissingValueDependsOnTheStreamKind) {
  CTestDataStream wrongType;
  // The item holds 1.5 as a float while the reader looks for a double, so the value becomes the
  // default 0 and not 1.5.
  wrongType.WriteFloat("value", 1.5f);  // another type is missing too
  CTestDataStream incremental(true);

  CConstantFunction curve(7);
  EXPECT_FALSE(curve.DeSerialize(wrongType));
  EXPECT_EQ(0, curve.GetValue());
  // The failed read left 0, so 7 is set again to show that the incremental read keeps it.
  curve.SetValue(7);
  EXPECT_TRUE(curve.DeSerialize(incremental));
  EXPECT_EQ(7, curve.GetValue());

  CConstantBinaryFunction surface(7);
  EXPECT_FALSE(surface.DeSerialize(wrongType));
  EXPECT_EQ(0, surface.GetValue());
}

TEST(ConstantFunction, ClonesAreIndependent) {
  std::unique_ptr<CConstantFunction> source(new CConstantFunction(4));
  std::unique_ptr<IFunction> clone(source->Clone());
  source->SetValue(5);
  EXPECT_EQ(4, clone->Evaluate(0));
  source.reset();
  // The source is gone by now, so the clone must hold its own value.
  EXPECT_EQ(4, clone->Evaluate(0));
  EXPECT_STREQ(CConstantFunction::ClassId(), clone->GetClassId());

  CConstantBinaryFunction surface(6);
  std::unique_ptr<IBinaryFunction> surfaceClone(surface.Clone());
  surface.SetValue(0);
  EXPECT_EQ(6, surfaceClone->Evaluate(1, 2));
}
