/*
 * Tests read-only parameters whose value is a curve or surface evaluated at the current value of
 * other parameters. They listen to the function and to the inputs, pass changes and gestures on as
 * their own events, and describe themselves through the function's value axis.
 */
#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/params/FunctionValueParams.h"
#include "math/functions/LibraryFunction.h"
#include "tests/datamodel/support/ParamFixtures.h"
#include "tests/support/CaptureEventLog.h"

#include <gtest/gtest.h>

namespace {

using namespace Pollux;
using namespace Pollux::DataModel::Objects;
using Testing::CCaptureEventLog;
using Testing::MakeParam;

TEST(CurveValueParam, FollowsItsInputsAndTheCurvesValueAxis) {
  CCaptureCurve curve;  // the identity
  // The numbers after the type are minimum, maximum and default. The default matters when an input
  // is missing.
  curve.GetCurveInfo().SetYInfo(CParamInfo(2, -1, 1, 0.25, "level", "dB", nullptr, nullptr, nullptr));
  auto x = MakeParam(-1, 1, 0.5);
  CCaptureCurveValueParam param(&curve, x.get());
  CCaptureEventLog log(param);
  EXPECT_EQ(param.GetValue(), 0.5);
  EXPECT_EQ(param.GetInfo().GetMin(), -1);
  EXPECT_STREQ(param.GetInfo().GetUnit(), "dB");

  x->SetValue(-0.3);
  EXPECT_EQ(param.GetValue(), -0.3);
  curve.SetValue(Math::TFunction<&Math::FunctionsLibrary::Square>());
  EXPECT_DOUBLE_EQ(param.GetValue(), 0.09);
  // One event for the new x and one for the new curve: (-0.3) squared is 0.09.
  EXPECT_EQ(log.Changed(), 2);

  curve.GetCurveInfo().SetYInfo(CParamInfo(2, 0, 4, 1, "level", "V", nullptr, nullptr, nullptr));
  EXPECT_STREQ(param.GetInfo().GetUnit(), "V");

  // The value falls back to the default of the axis set just above, 1. The final count is still 2,
  // so neither this, the new description nor the disconnect raises a change.
  param.SetXParam(nullptr);  // an input missing: the description's default
  EXPECT_EQ(param.GetValue(), 1);
  param.Disconnect();
  x->SetValue(0.1);
  EXPECT_EQ(log.Changed(), 2);
}

TEST(CurveValueParam, IsCapturedWhileAnyInputIs) {
  CCaptureCurve curve;
  auto x = MakeParam(0, 1, 0);
  CCaptureCurveValueParam param(&curve, x.get());
  CCaptureEventLog log(param);
  // Overlapping gestures on two inputs merge into one: the first capture starts it and the last
  // release ends it.
  x->Capture();
  curve.Capture();
  EXPECT_EQ(log.Captured(), 1);
  x->Release();
  EXPECT_TRUE(param.IsCaptured());
  EXPECT_EQ(log.Released(), 0);
  curve.Release();
  EXPECT_FALSE(param.IsCaptured());
  EXPECT_EQ(log.Released(), 1);
}

TEST(SurfaceValueParam, EvaluatesAtBothParameters) {
  CCaptureSurface surface;  // the average
  auto x = MakeParam(0, 10, 2), y = MakeParam(0, 10, 6);
  CCaptureSurfaceValueParam param(&surface, x.get(), y.get());
  EXPECT_EQ(param.GetValue(), 4);
  // The same parameter on both axes: each input keeps its own listeners.
  param.SetYParam(x.get());
  CCaptureEventLog log(param);
  x->SetValue(3);
  EXPECT_EQ(param.GetValue(), 3);
  // x is now registered once per axis, so one change of x notifies twice. Clearing the x axis
  // removes just that registration, and the next change adds a single event, making 3.
  EXPECT_EQ(log.Changed(), 2);
  param.SetXParam(nullptr);
  x->SetValue(5);
  EXPECT_EQ(log.Changed(), 3);
}

}  // namespace
