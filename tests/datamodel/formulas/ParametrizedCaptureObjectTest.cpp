/*
 * Formula objects are tested here as values computed from other capture objects. Binding a
 * variable by name connects the formula to its source, after which a change of the source
 * recomputes the value and passes on one notification. Gestures on several sources are merged into
 * one, and disconnecting stops both while the last value stays.
 */
#include <gtest/gtest.h>

#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/formulas/ParametrizedCaptureObject.h"
#include "math/formula/Formula.h"
#include "math/functions/ConstantFunction.h"
#include "tests/support/CaptureEventLog.h"

namespace Pollux {
namespace DataModel {
namespace Objects {
namespace {

class Param : public CCaptureParam {
 public:
  // The range is widened before the value is stored, so values such as 5 or 50 lie inside it from
  // the start.
  explicit Param(double value) {
    GetParamInfo().SetMin(-100.0);
    GetParamInfo().SetMax(100.0);
    SetValue(value);
  }
};

// The caller owns the result; the tests wrap it in a unique_ptr at once.
CFormulaParam* MakeParamFormula(const char* text) {
  return new CFormulaParam(Math::ParseParametrizedConstantFormula(text));
}

TEST(ParametrizedCaptureObjectTest, ProductFollowsBothParametersOnceForEveryChange) {
  Param a(2.0), b(3.0);
  std::unique_ptr<CFormulaParam> product(MakeParamFormula("a * b"));
  // The log is attached before the bindings because the notifications they cause are counted too.
  Testing::CCaptureEventLog events(*product);
  product->AddParamVariable("a", a);
  product->AddParamVariable("b", b);
  EXPECT_DOUBLE_EQ(6.0, product->GetValue());
  EXPECT_EQ(2, events.Count("changed"));  // one per binding
  a.SetValue(4.0);
  b.SetValue(5.0);
  a.SetValue(4.0);  // unchanged: the parameter does not notify
  EXPECT_DOUBLE_EQ(20.0, product->GetValue());
  // Two bindings plus the changes to 4.0 and 5.0 make four; the repeated 4.0 adds none.
  EXPECT_EQ(4, events.Count("changed"));
}

TEST(ParametrizedCaptureObjectTest, NameTheFormulaDoesNotUseNeverNotifies) {
  Param a(1.0), unused(7.0);
  std::unique_ptr<CFormulaParam> formula(MakeParamFormula("a + 1"));
  Testing::CCaptureEventLog events(*formula);
  // The formula has no z, so the binding has no effect on it: neither the call nor the later
  // change of the parameter is heard. With a read as 0 the result is 0 + 1.
  formula->AddParamVariable("z", unused);
  unused.SetValue(8.0);
  EXPECT_EQ(0, events.Count("changed"));
  EXPECT_DOUBLE_EQ(1.0, formula->GetValue());  // a unbound: 0
}

TEST(ParametrizedCaptureObjectTest, GesturesOnSeveralVariablesAreOneGesture) {
  Param a(1.0), b(1.0);
  std::unique_ptr<CFormulaParam> formula(MakeParamFormula("a - b"));
  formula->AddParamVariable("a", a);
  formula->AddParamVariable("b", b);
  Testing::CCaptureEventLog events(*formula);
  // The first capture opens the formula's gesture and the second merely joins it. Releasing a
  // leaves it open because b is still held; releasing b ends it.
  a.Capture();
  b.Capture();
  EXPECT_TRUE(formula->IsCaptured());
  a.Release();
  b.Release();
  EXPECT_FALSE(formula->IsCaptured());
  EXPECT_EQ((std::vector<std::string>{"captured", "released"}), events.entries);

  // A release whose capture the formula never saw changes nothing.
  Param late(0.0);
  late.Capture();
  // late was captured before it was bound, so its release has no matching capture here and must
  // not be counted against other gestures.
  formula->AddParamVariable("b", late);
  late.Release();
  EXPECT_EQ(1, events.Count("captured"));
  EXPECT_EQ(1, events.Count("released"));
  events.Clear();

  // A gesture open at disconnection is dropped silently.
  a.Capture();
  // The formula is no longer captured afterwards, but its listeners hear no release. The later
  // a.Release() does not reach it either, so "captured" stays the one entry.
  formula->Disconnect();
  EXPECT_FALSE(formula->IsCaptured());
  a.Release();
  EXPECT_EQ(std::vector<std::string>{"captured"}, events.entries);
}

TEST(ParametrizedCaptureObjectTest, RebindingReleasesTheFirstVariableAndDisconnectKeepsTheValue) {
  Param first(2.0), second(10.0);
  std::unique_ptr<CFormulaParam> formula(MakeParamFormula("a * 2"));
  Testing::CCaptureEventLog events(*formula);
  formula->AddParamVariable("a", first);
  // A name has one source at a time: this binding replaces the first, and the value becomes 10 * 2
  // = 20.
  formula->AddParamVariable("a", second);
  EXPECT_DOUBLE_EQ(20.0, formula->GetValue());
  events.Clear();
  first.SetValue(50.0);
  EXPECT_EQ(0, events.Count("changed"));
  first.Capture();
  EXPECT_EQ(0, events.Count("captured"));
  first.Release();

  formula->Disconnect();
  // With the connection cut, 30 is not picked up and the formula still returns 20 from the last
  // bound value of 10.
  second.SetValue(30.0);
  EXPECT_EQ(0, events.Count("changed"));
  EXPECT_DOUBLE_EQ(20.0, formula->GetValue());
}

TEST(ParametrizedCaptureObjectTest, CurvesAndSurfacesReadFunctionVariables) {
  CCaptureCurve gain;
  gain.SetValue(Math::CConstantFunction(0.5));
  Param offset(1.0);
  // The second argument names the variable of the resulting function; gain and offset remain open
  // until they are bound. At 4 the result is first 0.5 * 4 + 1 = 3.
  CFormulaCurve curve(Math::ParseParametrizedFunctionFormula("gain(x) * x + offset", "x"));
  Testing::CCaptureEventLog events(curve);
  curve.AddCurveVariable("gain", gain);
  curve.AddParamVariable("offset", offset);
  EXPECT_DOUBLE_EQ(0.5 * 4.0 + 1.0, curve.GetValue().Evaluate(4.0));
  gain.SetValue(Math::CConstantFunction(2.0));  // curves notify at every store
  EXPECT_DOUBLE_EQ(9.0, curve.GetValue().Evaluate(4.0));
  // The two bindings and the new gain make three; evaluating the curve does not notify.
  EXPECT_EQ(3, events.Count("changed"));

  CCaptureSurface plane;  // the average (x + y) / 2
  CFormulaSurface surface(Math::ParseParametrizedBinaryFunctionFormula("2 * plane(y, x)", "x", "y"));
  surface.AddSurfaceVariable("plane", plane);
  // The plane gives (4 + 1) / 2 = 2.5 for the swapped arguments, and the formula doubles it to 5.
  EXPECT_DOUBLE_EQ(5.0, surface.GetValue().Evaluate(1.0, 4.0));
  surface.GetSurfaceInfo().SetName("doubled");
  EXPECT_STREQ("doubled", surface.GetInfo().GetName());
}

}  // namespace
}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
