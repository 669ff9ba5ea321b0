/*
 * Exercises model elements whose values depend on time or on other objects: histories of a
 * parameter or a curve, a value read off a curve, and an animated parameter. Each test parses
 * small MODEL bodies through a harness, and most then look the built objects up by id and drive
 * them by setting parameters. The history test also moves the virtual clock and ticks the harness
 * timers by hand, so its samples do not depend on real time. The bodies often name an object
 * before declaring it, so references must resolve after the whole body is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/histories/CurveFromParamOverTime.h"
#include "testdriver/Clock.h"
#include "tests/skin/support/ModelFactoryHarness.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using Tests::CModelFactoryHarness;

namespace {

class TimeElementsTest : public ::testing::Test {
 protected:
  bool Parse(const std::string& body, bool preParseFirst = false) {
    return h.factory.ParseText(("<MODEL>" + body + "</MODEL>").c_str(), preParseFirst);
  }

  CModelFactoryHarness h;
};

TEST_F(TimeElementsTest, CurveHistoryCoversItsDurationAndSamplesItsParameter) {
  // Switched on before the parse so that the history is created and sampled on the same clock, and
  // switched off at the end because the setting is shared beyond this test.
  Win32TestDriver::UseVirtualClock(true);
  ASSERT_TRUE(
      Parse("<CURVE_FROM_PARAM_OVER_TIME id='trail' param_id='level' name='Trail' comment='last seconds'/>"
            "<PARAM id='level' max='10' default='4'/>"));
  auto* trail = h.Find<DataModel::IConstCaptureCurve>("trail");
  ASSERT_NE(nullptr, trail);
  const DataModel::Objects::IConstParamInfo& x = trail->GetInfo().GetXInfo();
  // The element gives no duration, so this is the default span: x is in seconds relative to now,
  // from five seconds ago up to 0.
  EXPECT_DOUBLE_EQ(-5.0, x.GetMin());
  EXPECT_DOUBLE_EQ(0.0, x.GetMax());
  EXPECT_STREQ("s", x.GetUnit());
  EXPECT_STREQ("Trail", trail->GetInfo().GetName());
  EXPECT_STREQ("last seconds", trail->GetInfo().GetDescription());
  EXPECT_DOUBLE_EQ(10.0, trail->GetInfo().GetYInfo().GetMax());  // the parameter's description

  h.Find<DataModel::ICaptureParam>("level")->SetValue(7.0);
  // The clock moves before each tick, so the two ticks happen at different times, 50 ms apart.
  Win32TestDriver::AdvanceVirtualClock(50);
  h.timers.Tick();
  Win32TestDriver::AdvanceVirtualClock(50);
  h.timers.Tick();
  EXPECT_DOUBLE_EQ(7.0, trail->GetValue().Evaluate(0.0));
  EXPECT_DOUBLE_EQ(4.0, trail->GetValue().Evaluate(-3.0));  // before the first sample: the default
  Win32TestDriver::UseVirtualClock(false);
}

TEST_F(TimeElementsTest, PausedHistoryAndItsCompanions) {
  ASSERT_TRUE(
      Parse("<CURVE_FROM_PARAM_OVER_TIME id='trail' param_id='level' paused='true' refresh_time_ms='20'/>"
            "<SURFACE_FROM_CURVE_OVER_TIME id='sweep' curve_id='shape' duration_ms='2000'/>"
            "<PARAM id='level'/><CURVE id='shape'/>"));
  // Attributes of the history are also reachable as parameters named by the element id, a dot and
  // the attribute; 'true' reads as 1.
  auto* paused = h.Find<DataModel::ICaptureParam>("trail.paused");
  ASSERT_NE(nullptr, paused);
  EXPECT_DOUBLE_EQ(1.0, paused->GetValue());
  paused->SetValue(0.0);
  // The state is read from the concrete class to show that writing the companion parameter reached
  // the history itself.
  auto* trail =
      dynamic_cast<DataModel::Objects::CCurveFromParamOverTime*>(h.Find<DataModel::IConstCaptureCurve>("trail"));
  ASSERT_NE(nullptr, trail);
  EXPECT_FALSE(trail->IsPaused());
  auto* refresh = h.Find<DataModel::ICaptureParam>("trail.refresh_time_ms");
  ASSERT_NE(nullptr, refresh);
  EXPECT_DOUBLE_EQ(20.0, refresh->GetValue());
  auto* sweep = h.Find<DataModel::IConstCaptureSurface>("sweep");
  ASSERT_NE(nullptr, sweep);
  // Milliseconds in the attribute become seconds on the x axis: 2000 gives a minimum of -2.
  EXPECT_DOUBLE_EQ(-2.0, sweep->GetInfo().GetXInfo().GetMin());
}

TEST_F(TimeElementsTest, ValueParametersAndAnimatorFollowTheirInputs) {
  ASSERT_TRUE(
      Parse("<FORMULA_CURVE id='shape' formula='x * 2' y_max='20'/><PARAM id='pos' max='10' default='3'/>"
            "<CURVE_VALUE_PARAM id='at' curve_id='shape' x_param_id='pos'/>"
            "<PARAM id='volume' max='10'/>"
            "<PARAM_ANIMATOR id='smooth' param_id='volume' enabled='false' duration_ms='100'/>"));
  auto* at = h.Find<DataModel::IConstCaptureParam>("at");
  ASSERT_NE(nullptr, at);
  // The curve is x * 2, so pos at 3 gives 6; moving pos to 4 gives 8 without any tick in between.
  EXPECT_DOUBLE_EQ(6.0, at->GetValue());
  h.Find<DataModel::ICaptureParam>("pos")->SetValue(4.0);
  EXPECT_DOUBLE_EQ(8.0, at->GetValue());
  auto* smooth = h.Find<DataModel::ICaptureParam>("smooth");
  ASSERT_NE(nullptr, smooth);
  smooth->SetValue(6.0);  // disabled: the target jumps
  EXPECT_DOUBLE_EQ(6.0, h.Find<DataModel::ICaptureParam>("volume")->GetValue());
}

TEST_F(TimeElementsTest, MissingIdsAreReported) {
  struct Case {
    const char* element;
    const char* message;  // null: fails without a message
  } cases[] = {
      {"<CURVE_VALUE_PARAM curve_id='c' x_param_id='p'/>", "Cannot create curve, id field is empty."},
      {"<SURFACE_VALUE_PARAM id='' surface_id='s'/>", "Cannot create surface, id field is empty."},
      {"<CURVE_VALUE_PARAM id='v' curve_id='c'/><CURVE id='c'/>", "Cannot create curve, an id field is missing."},
      {"<SURFACE_VALUE_PARAM id='v' surface_id='s' x_param_id='p'/>", "Cannot create surface, an id field is missing."},
      {"<PARAM_ANIMATOR id='a' param_id=''/>", "Cannot create parameter animator, id field is empty."},
      {"<CURVE_FROM_PARAM_OVER_TIME param_id='p'/>", "Cannot create curve, id field is empty."},
      {"<SURFACE_FROM_CURVE_OVER_TIME curve_id='c'/>", nullptr},
  };
  for (const Case& c : cases) {
    // A harness for each case keeps ids and log messages of earlier cases from satisfying this
    // one.
    CModelFactoryHarness fresh;
    EXPECT_FALSE(fresh.factory.ParseText((std::string("<MODEL>") + c.element + "</MODEL>").c_str(), false))
        << c.element;
    if (c.message != nullptr) {
      EXPECT_TRUE(fresh.Logged(c.message)) << c.element;
    }
  }
  // The value parameter without its x input stays registered, bound to its
  // curve.
  CModelFactoryHarness partial;
  partial.factory.ParseText("<MODEL><CURVE id='c'/><CURVE_VALUE_PARAM id='v' curve_id='c'/></MODEL>", false);
  EXPECT_TRUE(partial.Has("v"));
}

}  // namespace
