/*
 * Checks the control that edits a parameter through a position from 0 to 1: limiting, snapping to
 * detents, fine mode, gestures, enabling and connection. A position is limited and snapped before
 * it becomes a value, and the counting parameter records the values written and the captures and
 * releases it receives. Fine mode swaps the detents for a denser set computed from the count and
 * the fine ratio, and leaving it has to give the original count back. A gesture runs from Capture
 * to Release and must stay balanced on the parameter, even when the control is reconnected or
 * destroyed in between.
 */
#include "datamodel/controls/ParamControl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/datamodel/support/ControlFakes.h"
#include "tests/support/CaptureEventLog.h"

namespace {

using namespace Pollux;
using DataModel::Controls::CParamControl;
using Testing::CCountingParam;
using Testing::CEventLog;
using Testing::CLogListener;

// Counts the listeners on the parameter's three events; those on its description are not included.
int ListenerCount(const DataModel::ICaptureParam& param) {
  auto count = [](Core::IEventProvider& event) { return dynamic_cast<Core::CEventProvider&>(event).GetListenerCount(); };
  return count(param.GetValueChangedEvent()) + count(param.GetCapturedEvent()) + count(param.GetReleasedEvent());
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One position sent to a control on a real parameter of 0..10 that starts at 5. A count of -1
// means no detents.
struct SPositionCase {
  int positionsCount;
  bool fine;
  double position;
  double expected;
};

// With 11 detents 0.37 snaps to 0.4 and writes 4. Fine mode has 101, so 0.37 is a detent of its
// own and 0.371 snaps back to it. Without detents fine mode does not round, and 0.371 writes 3.71.
// Positions beyond the ends write the end values, and NaN writes the maximum instead of reaching
// the parameter.
TEST(ParamControl, SetsTheValueShownAtALimitedSnappedPosition) {
  const SPositionCase cases[] = {
      {-1, false, 0.37, 3.7}, {-1, false, 1.2, 10.0}, {-1, false, -0.5, 0.0}, {-1, false, kNaN, 10.0},
      {11, false, 0.37, 4.0}, {11, true, 0.37, 3.7},  {11, true, 0.371, 3.7}, {-1, true, 0.371, 3.71},
  };
  for (const SPositionCase& c : cases) {
    CCountingParam param(2, 0, 10, 5);
    CParamControl control(param);
    control.SetPositionsCount(c.positionsCount);
    control.SetFineMode(c.fine);
    control.SetPosition(c.position);
    EXPECT_NEAR(param.GetValue(), c.expected, 1e-12)
        << "count " << c.positionsCount << (c.fine ? " fine" : "") << " position " << c.position;
  }
}

TEST(ParamControl, FineModeMultipliesTheDetentsAndGivesThemBackWithoutAMappingEvent) {
  CCountingParam param(2, 0, 10, 0);
  CParamControl control(param);
  control.SetPositionsCount(11);
  CEventLog log;
  CLogListener changed(log, control.GetChangedEvent(), "changed");

  control.SetFineMode(true);
  EXPECT_TRUE(control.IsFineMode());
  // The ratio multiplies the steps between detents, not the detents: 11 detents have 10 steps,
  // times 10 gives 100 steps, or 101 detents. The coarse detents therefore all remain among the
  // fine ones.
  EXPECT_EQ(control.GetPositionsCount(), 101);
  EXPECT_EQ(log.Count("changed"), 1);
  control.SetPosition(0.37);
  EXPECT_NEAR(control.GetPosition(), 0.37, 1e-12);

  control.SetFineMode(false);
  EXPECT_FALSE(control.IsFineMode());
  EXPECT_EQ(control.GetPositionsCount(), 11);
  // The count is back at 11 but no changed event is raised, so the shown position does not jump
  // when fine mode ends.
  EXPECT_EQ(log.Count("changed"), 1);
  EXPECT_NEAR(control.GetPosition(), 0.37, 1e-12);  // still on its fine detent
  param.SetValue(3.69);
  EXPECT_NEAR(control.GetPosition(), 0.4, 1e-12);  // the next value takes the coarse detents
  control.SetFineMode(false);                      // already off
  EXPECT_EQ(log.Count("changed"), 1);
}

// Here the type and the range fix the count: whole numbers 0..4 have five positions, and the other
// two types have two. More detents would name values the parameter does not have, so the flag
// stays off too.
TEST(ParamControl, ATypeThatLimitsTheDetentsRefusesFineMode) {
  struct SCase {
    int type;
    double max;
    int count;
  } const cases[] = {{1, 4, 5}, {0, 1, 2}, {3, 1, 2}};
  for (const SCase& c : cases) {
    CCountingParam param(c.type, 0, c.max, 0);
    CParamControl control(param);
    control.SetFineMode(true);
    EXPECT_FALSE(control.IsFineMode()) << "type " << c.type;
    EXPECT_EQ(control.GetPositionsCount(), c.count) << "type " << c.type;
  }
  // Without detents fine mode changes nothing but its flag.
  CCountingParam real(2, 0, 10, 0);
  CParamControl control(real);
  control.SetFineMode(true);
  EXPECT_TRUE(control.IsFineMode());
  EXPECT_EQ(control.GetPositionsCount(), -1);
}

// With 10 steps a ratio of 4 gives 10 * 4 + 1 = 41 detents. Ratios of 0 and -3 are raised to 1,
// which gives the plain 11 again while fine mode stays on.
TEST(ParamControl, TheFineRatioIsAtLeastOneAndRebuildsTheDetentsInFineMode) {
  CCountingParam param(2, 0, 10, 0);
  CParamControl control(param);
  EXPECT_EQ(control.GetFineRatio(), 10);
  control.SetFineRatio(0);
  EXPECT_EQ(control.GetFineRatio(), 1);
  control.SetFineRatio(10);
  control.SetPositionsCount(11);
  EXPECT_EQ(control.GetPositionsCount(), 11);  // out of fine mode, only stored

  control.SetFineMode(true);
  control.SetFineRatio(4);
  EXPECT_EQ(control.GetPositionsCount(), 41);
  control.SetFineRatio(-3);
  EXPECT_EQ(control.GetPositionsCount(), 11);
  EXPECT_TRUE(control.IsFineMode());
}

// With 10 steps the ratio 214748364 gives 2147483641, which is below INT_MAX at 2147483647; one
// more gives 2147483651 and no longer fits. Signed overflow is undefined in C++, so such a count
// must be refused before it is used.
TEST(ParamControl, AFineCountThatDoesNotFitAnIntRefusesFineModeAndKeepsTheDetents) {
  struct SCase {
    int ratio;
    bool fine;
    int fineCount;
  } const cases[] = {
      {214748364, true, 2147483641},  // the largest ratio whose count fits 11 detents
      {214748365, false, 11},
      {1000000000, false, 11},
      {INT_MAX, false, 11},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.ratio);
    CCountingParam param(2, 0, 10, 0);
    CParamControl control(param);
    control.SetPositionsCount(11);
    control.SetFineRatio(c.ratio);
    control.SetFineMode(true);
    EXPECT_EQ(control.IsFineMode(), c.fine);
    EXPECT_EQ(control.GetPositionsCount(), c.fineCount);
    // Has to be harmless after a refusal too, where there is no fine count to undo.
    control.SetFineMode(false);
    EXPECT_EQ(control.GetPositionsCount(), 11);
  }
  // A ratio changed in fine mode to one that does not fit ends fine mode.
  CCountingParam param(2, 0, 10, 0);
  CParamControl control(param);
  control.SetPositionsCount(11);
  control.SetFineMode(true);
  // The ratio changes while fine mode is on, so the control has to fall back to the coarse count
  // by itself.
  control.SetFineRatio(1000000000);
  EXPECT_FALSE(control.IsFineMode());
  EXPECT_EQ(control.GetPositionsCount(), 11);
}

// Zoom also multiplies the steps: 10 * 2 + 1 = 21, and in fine mode 100 * 2 + 1 = 201.
// GetPositionsCount() leaves the zoom out, so fine mode starts from 11 and not from 21.
TEST(ParamControl, FineModeWorksOnTheSkinsDetentsUnderPositionsZoom) {
  CCountingParam param(2, 0, 10, 0);
  CParamControl control(param);
  control.SetPositionsCount(11);
  control.EnablePositionsZoom(true);
  control.SetZoom(2);
  EXPECT_EQ(control.GetEffectivePositionsCount(), 21);
  control.SetFineMode(true);
  EXPECT_TRUE(control.IsFineMode());
  EXPECT_EQ(control.GetPositionsCount(), 101);
  EXPECT_EQ(control.GetEffectivePositionsCount(), 201);
  control.SetFineMode(false);
  EXPECT_EQ(control.GetPositionsCount(), 11);
  EXPECT_EQ(control.GetEffectivePositionsCount(), 21);
}

// Disabling blocks the writes of SetPosition and ResetToDefault, while the capture and release
// still reach the parameter and stay paired.
TEST(ParamControl, ADisabledControlWritesNothingButStillFramesTheParameter) {
  CCountingParam param(2, 0, 10, 5, 2.5);
  CParamControl control(param);
  CEventLog log;
  CLogListener enabled(log, control.GetEnabledChangedEvent(), "enabled");
  EXPECT_TRUE(control.IsEnabled());
  control.SetEnabled(false);
  // Repeats the state already set and must not raise the event again.
  control.SetEnabled(false);
  EXPECT_FALSE(control.IsEnabled());
  EXPECT_EQ(log.Count("enabled"), 1);

  control.Capture();
  control.SetPosition(0.1);
  control.ResetToDefault();
  control.Release();
  EXPECT_TRUE(param.written.empty());
  EXPECT_EQ(param.GetValue(), 5);
  EXPECT_EQ(param.captures, 1);
  EXPECT_EQ(param.releases, 1);

  control.SetEnabled(true);
  control.ResetToDefault();
  EXPECT_EQ(param.GetValue(), 2.5);
}

// The default is written without snapping: 3.3 is kept, although three detents show its position
// 0.33 as 0.5.
TEST(ParamControl, ResetToDefaultSetsTheExactDefaultBetweenDetents) {
  CCountingParam param(2, 0, 10, 0, 3.3);
  CParamControl control(param);
  control.SetPositionsCount(3);
  control.ResetToDefault();
  EXPECT_EQ(param.GetValue(), 3.3);
  EXPECT_EQ(control.GetPosition(), 0.5);  // the display still snaps
}

// A repeated Capture or Release inside one gesture is ignored, so the parameter sees one pair
// around both writes. The control announces its own capture before the parameter's.
TEST(ParamControl, OneGestureCapturesAndReleasesTheParameterOnce) {
  CCountingParam param(2, 0, 10, 0);
  CParamControl control(param);
  CEventLog log;
  CLogListener captured(log, control.GetCapturedEvent(), "captured");
  CLogListener released(log, control.GetReleasedEvent(), "released");
  CLogListener mirrorCaptured(log, control.GetParamCapture().GetCapturedEvent(), "param captured");

  control.Release();  // not captured: nothing
  control.Capture();
  control.Capture();
  EXPECT_TRUE(control.IsCaptured());
  EXPECT_TRUE(control.GetParamCapture().IsCaptured());
  control.SetPosition(0.2);
  control.SetPosition(0.3);
  control.Release();
  control.Release();
  EXPECT_FALSE(control.IsCaptured());
  EXPECT_EQ(log.entries, (std::vector<std::string>{"captured", "param captured", "released"}));
  EXPECT_EQ(param.captures, 1);
  EXPECT_EQ(param.releases, 1);
  EXPECT_EQ(param.written, (std::vector<double>{2.0, 3.0}));
}

// The destructor releases the parameter only when the control still holds it: the first block ends
// an open gesture, the second has already released, and the third never captured.
TEST(ParamControl, ADestroyedControlEndsItsGestureOnce) {
  CCountingParam param(2, 0, 10, 0);
  {
    CParamControl control(param);
    control.Capture();
  }
  EXPECT_EQ(param.captures, 1);
  EXPECT_EQ(param.releases, 1);
  EXPECT_FALSE(param.IsCaptured());
  {
    CParamControl control(param);
    control.Capture();
    control.Release();
  }
  EXPECT_EQ(param.releases, 2);
  { CParamControl control(param); }
  EXPECT_EQ(param.releases, 2);
  EXPECT_EQ(ListenerCount(param), 0);
}

// The mirror can be captured without the control being captured, by its own operations or by
// anyone who captures the parameter. It never starts a gesture of the control.
TEST(ParamControl, TheParameterCaptureMirrorFollowsItsOwnOperationsAndTheParameter) {
  CCountingParam param(2, 0, 10, 0);
  CParamControl control(param);
  control.CaptureParamCapture();
  EXPECT_TRUE(control.GetParamCapture().IsCaptured());
  EXPECT_FALSE(control.IsCaptured());
  EXPECT_EQ(param.captures, 0);  // a published value's gesture, not the parameter's
  control.ReleaseParamCapture();
  EXPECT_FALSE(control.GetParamCapture().IsCaptured());
  param.Capture();  // another party
  EXPECT_TRUE(control.GetParamCapture().IsCaptured());
  EXPECT_FALSE(control.IsCaptured());
}

TEST(ParamControl, ConnectionEditsTheNewParameterAndCarriesAGestureOver) {
  CCountingParam first(2, 0, 10, 0);
  CCountingParam second(2, 0, 100, 50);
  CParamControl control(first);
  EXPECT_EQ(&control.GetControlledParam(), &first);

  // The connected event finds the new parameter already stored.
  class CProbe : public Core::ICommand {
   public:
    explicit CProbe(CParamControl& control) : m_control(control) {}
    // Reads the control from inside the event, which shows the state a listener finds at that
    // moment.
    void Execute() override { seen = &m_control.GetControlledParam(); }
    DataModel::ICaptureParam* seen = nullptr;

   private:
    CParamControl& m_control;
  } probe(control);
  control.GetConnectedEvent().AppendListener(probe);

  // The gesture is open during the move, so the first parameter has to be released and the second
  // captured without the caller doing either.
  control.Capture();
  Core::TIConnect<DataModel::ICaptureParam>& connect = control;
  connect.Connect(&second);
  // A null pointer changes nothing; the second parameter stays connected.
  connect.Connect(nullptr);
  EXPECT_EQ(probe.seen, &second);
  EXPECT_EQ(&control.GetControlledParam(), &second);
  EXPECT_EQ(&control.GetParam(), &second);
  // The position is recomputed from the new range: 50 on 0..100.
  EXPECT_EQ(control.GetPosition(), 0.5);
  EXPECT_EQ(first.releases, 1);
  EXPECT_FALSE(first.IsCaptured());
  EXPECT_TRUE(second.IsCaptured());
  EXPECT_TRUE(control.GetParamCapture().IsCaptured());

  // The position is now scaled by the new range and writes 25, and the release goes to the second
  // parameter.
  control.SetPosition(0.25);
  control.Release();
  EXPECT_EQ(second.GetValue(), 25);
  EXPECT_EQ(second.captures, 1);
  EXPECT_EQ(second.releases, 1);
  EXPECT_EQ(first.captures, 1);
  EXPECT_TRUE(first.written.empty());
  // The probe is declared after the control and destroyed before it, so it must be taken off the
  // event by hand.
  control.GetConnectedEvent().RemoveListener(probe);
}

TEST(ParamControl, PageKeysStepFiveTimesFurther) {
  CCountingParam param(2, 0, 1, 0);
  CParamControl control(param);
  EXPECT_EQ(control.GetKeyStepFactor(), 5.0);
}

}  // namespace
