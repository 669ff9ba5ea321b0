/*
 * Two-way connections are tested here: a change at one end is mapped onto the other, forwards with
 * the response curve and backwards with its inverse. The write at the far end must not start an
 * endless exchange, even for values that never compare equal. With the constraint on, the end that
 * was changed takes back what the other could really hold. Gestures are mirrored in the same two
 * directions.
 */
#include <limits>

#include "datamodel/links/CaptureParamConnection.h"
#include "datamodel/params/ParamValueCurve.h"
#include "tests/datamodel/support/ParamFixtures.h"
#include "tests/support/CaptureEventLog.h"

#include <gtest/gtest.h>

namespace {

using namespace Pollux;
using namespace Pollux::DataModel::Objects;
using Testing::CCaptureEventLog;
using Testing::CEventLog;
using Testing::CLogListener;
using Testing::MakeParam;

TEST(ParamConnection, ConstraintMakesBothEndOnAValueBothCanHold) {
  // Writing 8 to a gives b its maximum of 5. With the constraint that 5 goes back to a; without it
  // a keeps 8 and the ends differ.
  for (bool constraint : {true, false}) {
    auto a = MakeParam(0, 10, 0), b = MakeParam(0, 5, 0);
    CCaptureParamConnection connection(a.get(), b.get());
    connection.SetConstraint(constraint);
    connection.SetEnabled(true);
    a->SetValue(8);
    EXPECT_EQ(b->GetValue(), 5);
    EXPECT_EQ(a->GetValue(), constraint ? 5 : 8);
  }
}

TEST(ParamConnection, NormalizedFollowsInBothDirections) {
  auto a = MakeParam(0, 10, 0), b = MakeParam(0, 5, 0);
  CCaptureParamConnection connection(a.get(), b.get());
  connection.SetNormalized(true);
  connection.SetEnabled(true);
  // Forwards, 8 of 10 is 0.8, which is 4 of 5. Backwards, 1 of 5 is 0.2, which is 2 of 10.
  a->SetValue(8);
  EXPECT_DOUBLE_EQ(b->GetValue(), 4);
  b->SetValue(1);
  EXPECT_DOUBLE_EQ(a->GetValue(), 2);
}

// From the second to the first the curve's inverse applies, after the
// reversal is undone, so the two directions agree.
TEST(ParamConnection, SecondToFirstAppliesTheInverseMapping) {
  struct Case {
    const char* label;
    bool normalized, reversed;
  } cases[] = {{"normalized", true, false},
               {"normalized reversed", true, true},
               {"plain", false, false},
               {"plain reversed", false, true}};
  // Both ranges are 0..1, so scaling changes no number and the same results hold with and without
  // it.
  for (const Case& c : cases) {
    auto a = MakeParam(0, 1, 0), b = MakeParam(0, 1, 0);
    CCaptureParamConnection connection(a.get(), b.get());
    connection.SetResponseCurve(kParamValueCurveSquare);
    connection.SetNormalized(c.normalized);
    connection.SetReverse(c.reversed);
    connection.SetConstraint(true);
    connection.SetEnabled(true);
    a->SetValue(0.5);
    EXPECT_DOUBLE_EQ(b->GetValue(), c.reversed ? 0.75 : 0.25) << c.label;
    // Reversed, 0.19 is first mirrored to 1 - 0.19 = 0.81, and its square root is 0.9. Taking the
    // root before mirroring would give a different value. Unreversed, 0.81 goes straight to the
    // root.
    b->SetValue(c.reversed ? 0.19 : 0.81);
    EXPECT_NEAR(a->GetValue(), 0.9, 1e-12) << c.label;
  }
}

TEST(ParamConnection, DiffModeMovesTheOtherByTheMappedDifference) {
  auto a = MakeParam(0, 10, 2), b = MakeParam(0, 10, 5);
  CCaptureParamConnection connection(a.get(), b.get());
  connection.SetDiffMode(true);
  connection.SetEnabled(true);
  EXPECT_EQ(b->GetValue(), 5);
  a->SetValue(3);
  EXPECT_EQ(b->GetValue(), 6);
  // The steps work both ways: a went from 2 to 3 and took b from 5 to 6; now b falls by 2 and
  // takes a from 3 to 1.
  b->SetValue(4);
  EXPECT_EQ(a->GetValue(), 1);
  // Without difference mode the ends must match again, and the first end wins: b takes the 1 from
  // a.
  connection.SetDiffMode(false);
  EXPECT_EQ(b->GetValue(), 1);
}

TEST(ParamConnection, MirrorsGesturesAndEndsThemWhenDisabled) {
  auto a = MakeParam(0, 1, 0), b = MakeParam(0, 1, 0);
  CCaptureParamConnection connection(a.get(), b.get());
  connection.SetEnabled(true);
  CCaptureEventLog aLog(*a), bLog(*b);
  a->Capture();
  EXPECT_TRUE(b->IsCaptured());
  a->Release();
  EXPECT_FALSE(b->IsCaptured());
  b->Capture();
  EXPECT_TRUE(a->IsCaptured());
  // The gesture began on b, so b stays captured, while a was held by the connection and is let go.
  connection.SetEnabled(false);
  EXPECT_FALSE(a->IsCaptured());
  EXPECT_TRUE(b->IsCaptured());
  // One capture of a was made directly and one was mirrored from b. The releases are the direct
  // one and the one caused by disabling.
  EXPECT_EQ(aLog.Captured(), 2);
  EXPECT_EQ(aLog.Released(), 2);
}

TEST(ParamConnection, PausedStopsValuesAndResumingSynchronises) {
  auto a = MakeParam(0, 1, 0), b = MakeParam(0, 1, 0);
  CCaptureParamConnection connection(a.get(), b.get());
  connection.SetEnabled(true);
  connection.Pause(true);
  a->SetValue(0.4);
  EXPECT_EQ(b->GetValue(), 0);
  CEventLog log;
  // The listener is added after the pause began, so both announcements counted below come from
  // resuming. Here resuming does announce, unlike with the one-way link.
  CLogListener enabled(log, connection.GetEnabledChangedEvent(), "enabled");
  connection.Pause(false);
  EXPECT_EQ(b->GetValue(), 0.4);
  EXPECT_EQ(log.Count("enabled"), 2);
}

TEST(ParamConnection, SettlesOnValuesThatNeverCompareEqual) {
  auto a = MakeParam(0, 1, 0), b = MakeParam(0, 1, 0);
  CCaptureParamConnection connection(a.get(), b.get());
  connection.SetConstraint(true);
  connection.SetEnabled(true);
  // With the constraint on, the value would also be written back to a, and NaN differs from itself
  // on each comparison. That this call returns is part of what is tested.
  a->SetValue(std::numeric_limits<double>::quiet_NaN());
  // A value that differs from itself can only be NaN, so it has reached b.
  EXPECT_NE(b->GetValue(), b->GetValue());
}

TEST(ParamConnection, ChangingAnEndKeepsTheStateAndDisconnectLeavesNone) {
  auto a = MakeParam(0, 1, 0.3), b = MakeParam(0, 1, 0), c = MakeParam(0, 1, 0);
  CCaptureParamConnection connection;
  connection.SetEnabled(true);
  connection.SetFirst(a.get());
  // Enabling came before the ends, so the connection starts working here, and the first end
  // supplies the value.
  connection.SetSecond(b.get());
  EXPECT_EQ(b->GetValue(), 0.3);
  connection.SetSecond(c.get());
  EXPECT_EQ(c->GetValue(), 0.3);
  // b was replaced by c and no longer follows, so it keeps 0.3.
  a->SetValue(0.6);
  EXPECT_EQ(b->GetValue(), 0.3);
  EXPECT_EQ(c->GetValue(), 0.6);
  // Both ends are dropped but the enabled state survives, so c stays at 0.6 when a moves on.
  connection.Disconnect();
  EXPECT_TRUE(connection.IsEnabled());
  a->SetValue(0.9);
  EXPECT_EQ(c->GetValue(), 0.6);
}

}  // namespace
