/*
 * Checks the numbered value curves, which come as a function and its inverse, and an adapter that
 * presents a math constant as a read-only parameter. The curves are fetched by code into two
 * pointers and compared by value and by identity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "datamodel/params/ConstantToCaptureParamAdapter.h"
#include "datamodel/params/ParamValueCurve.h"
#include "math/functions/Constant.h"

using namespace Pollux;
using namespace Pollux::DataModel::Objects;

TEST(ParamValueCurve, CodesGiveTheirPairsAndInversesMirror) {
  const Math::IFunction *f = nullptr, *g = nullptr;
  // The first pointer receives the curve and the second its inverse: 0.25 becomes 0.5 and back.
  GetParamValueCurveFunctions(kParamValueCurveSquareRoot, f, g);
  EXPECT_DOUBLE_EQ(0.5, f->Evaluate(0.25));
  EXPECT_DOUBLE_EQ(0.25, g->Evaluate(0.5));
  GetParamValueCurveFunctions(kParamValueCurveSquare, f, g);
  EXPECT_DOUBLE_EQ(0.0625, f->Evaluate(0.25));

  GetParamValueCurveFunctions(kParamValueCurveLog3, f, g);
  // The expected value follows log(1 + 1000x) / log(1001) at x = 0.5.
  EXPECT_NEAR(std::log(501.0) / std::log(1001.0), f->Evaluate(0.5), 1e-12);
  // Codes mirror around 6: code k and code 12 - k return the same two function objects with their
  // roles swapped, so 2 pairs with 10 and 6 with itself.
  for (int code = 0; code <= 12; ++code) {
    SCOPED_TRACE(code);
    const Math::IFunction *fk, *gk, *fm, *gm;
    GetParamValueCurveFunctions(code, fk, gk);
    GetParamValueCurveFunctions(12 - code, fm, gm);
    EXPECT_EQ(fk, gm);
    EXPECT_EQ(gk, fm);
    EXPECT_NEAR(0.3, gk->Evaluate(fk->Evaluate(0.3)), 1e-12);
  }
  // The codes 3, 6 and 9, like those outside 0..12, give the identity, with one object serving as
  // both curve and inverse.
  for (int code : {3, 6, 9, -1, 13}) {
    GetParamValueCurveFunctions(code, f, g);
    EXPECT_EQ(f, g);
    EXPECT_EQ(0.7, f->Evaluate(0.7));
  }
}

TEST(ConstantToCaptureParamAdapter, ReadsTheConstantEveryTime) {
  // Without a constant the adapter still answers: value 0, a valid description and never captured.
  CConstantToCaptureParamAdapter empty;
  EXPECT_EQ(0.0, empty.GetValue());
  EXPECT_EQ(2, empty.GetInfo().GetType());
  EXPECT_EQ(0.0, empty.GetInfo().GetMax());
  EXPECT_FALSE(empty.IsCaptured());

  Math::CConstant constant(2.5);
  CConstantToCaptureParamAdapter adapter(&constant, false);
  EXPECT_EQ(2.5, adapter.GetValue());
  constant.SetValue(3.5);
  EXPECT_EQ(3.5, adapter.GetValue());
  CConstantToCaptureParamAdapter copy(adapter);  // holds its own clone
  constant.SetValue(4.5);
  EXPECT_EQ(3.5, copy.GetValue());
}
