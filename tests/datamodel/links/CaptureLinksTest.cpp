/*
 * One-way links are tested here: they carry values and gestures from a source to a target. A
 * source value passes through the response curve, the optional reversal and the optional scaling
 * between ranges before it is written, and the target then applies its own limits. Nothing is
 * written until the link is enabled, running and has both ends. In difference mode the target
 * moves by the mapped change instead of taking the value. The tests also cover what happens to a
 * gesture when a link is paused, redirected or destroyed midway, and that links in a circle come
 * to rest.
 */
#include <cmath>
#include <limits>

#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureString.h"
#include "datamodel/links/CaptureCopyLinks.h"
#include "datamodel/links/CaptureParamLink.h"
#include "datamodel/params/ParamValueCurve.h"
#include "math/functions/LibraryFunction.h"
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

// One row of the mapping table. expected is the target's value after enabling; the target starts
// at targetMin.
struct MappingCase {
  const char* label;
  bool normalized;
  bool reversed;
  int curve;
  double sourceMin, sourceMax, sourceValue;
  double targetMin, targetMax;
  double expected;
};

class ParamLinkMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(ParamLinkMapping, WritesTheMappedSourceValueWhenEnabled) {
  const MappingCase& c = GetParam();
  auto source = MakeParam(c.sourceMin, c.sourceMax, c.sourceValue);
  auto target = MakeParam(c.targetMin, c.targetMax, c.targetMin);
  CCaptureParamLink link(source.get(), target.get());
  // The settings are made while the link is still disabled, so the one write checked below happens
  // in SetEnabled.
  link.SetNormalized(c.normalized);
  link.SetReverse(c.reversed);
  link.SetResponseCurve(c.curve);
  link.SetEnabled(true);
  EXPECT_NEAR(target->GetValue(), c.expected, 1e-12) << c.label;
}

// Normalized square: 5 in 0..10 is 0.5, squared 0.25, which is 2 in 0..8. Plain reversed: 2 + 8 -
// 3 = 7 mirrors the value inside the target range. A source range of 3..3 has no width to divide
// by, and the result is the target's minimum.
INSTANTIATE_TEST_SUITE_P(
    Modes, ParamLinkMapping,
    testing::Values(
        MappingCase{"normalized at min", true, false, kParamValueCurveLinear, 0, 10, 0, 100, 200, 100},
        MappingCase{"normalized at max", true, false, kParamValueCurveLinear, 0, 10, 10, 100, 200, 200},
        MappingCase{"normalized reversed at min", true, true, kParamValueCurveLinear, 0, 10, 0, 100, 200, 200},
        MappingCase{"normalized square", true, false, kParamValueCurveSquare, 0, 10, 5, 0, 8, 2},
        MappingCase{"normalized, empty source range", true, false, kParamValueCurveLinear, 3, 3, 3, 0, 10, 0},
        MappingCase{"plain copy", false, false, kParamValueCurveLinear, 0, 10, 4, 0, 10, 4},
        MappingCase{"plain reversed mirrors in the target range", false, true, kParamValueCurveLinear, 0, 10, 3, 2, 8,
                    7},
        MappingCase{"plain, target clamps", false, false, kParamValueCurveLinear, 0, 10, 9, 0, 5, 5}));

TEST(ParamLink, WritesNothingUntilEnabledWithBothEnds) {
  auto source = MakeParam(0, 1, 0.7);
  auto target = MakeParam(0, 1, 0.1);
  CCaptureParamLink link;
  link.SetSource(source.get());
  link.SetTarget(target.get());
  EXPECT_EQ(target->GetValue(), 0.1);
  link.SetEnabled(true);
  EXPECT_EQ(target->GetValue(), 0.7);
  source->SetValue(0.4);
  EXPECT_EQ(target->GetValue(), 0.4);

  CCaptureParamLink late;
  // Enabling comes first here, which is allowed: the link waits, and the write happens when the
  // second end arrives.
  late.SetEnabled(true);
  late.SetSource(source.get());
  auto other = MakeParam(0, 1, 0);
  late.SetTarget(other.get());  // an enabled, running link writes at once
  EXPECT_EQ(other->GetValue(), 0.4);
}

TEST(ParamLink, TriggerOnModifyWritesOnlyOnSourceChanges) {
  auto source = MakeParam(0, 1, 0.7);
  auto target = MakeParam(0, 1, 0.1);
  CCaptureParamLink link;
  // This is set before the ends and the enabling, since those would otherwise write 0.7 at once.
  // The new curve and the reversal are not source changes either, so the target stays at 0.1.
  link.SetTriggerOnModify(true);
  link.SetSource(source.get());
  link.SetTarget(target.get());
  link.SetEnabled(true);
  link.SetResponseCurve(kParamValueCurveSquare);
  link.SetReverse(true);
  EXPECT_EQ(target->GetValue(), 0.1);
  source->SetValue(0.5);
  EXPECT_DOUBLE_EQ(target->GetValue(), 0.75);  // reversed square: tmin + tmax - 0.25
}

TEST(ParamLink, DiffModeMovesTheTargetByTheMappedDifference) {
  auto source = MakeParam(0, 1, 0.2);
  auto target = MakeParam(0, 1, 0.5);
  CCaptureParamLink link(source.get(), target.get());
  link.SetDiffMode(true);
  link.SetNormalized(true);
  link.SetEnabled(true);
  EXPECT_EQ(target->GetValue(), 0.5);  // configuring and enabling move nothing
  // Both ranges are 0..1, so the step of 0.1 moves the target from 0.5 to 0.6.
  source->SetValue(0.3);
  EXPECT_NEAR(target->GetValue(), 0.6, 1e-12);
  link.Pause(true);
  source->SetValue(0.9);
  link.SetReverse(true);  // a new setting while paused moves nothing either
  EXPECT_NEAR(target->GetValue(), 0.6, 1e-12);
  link.SetReverse(false);
  link.Pause(false);  // nor does resuming
  EXPECT_NEAR(target->GetValue(), 0.6, 1e-12);
  // The step counts from 0.9, the value reached during the pause, and not from 0.3. It is
  // therefore -0.1 and brings the target back to 0.5.
  source->SetValue(0.8);
  EXPECT_NEAR(target->GetValue(), 0.5, 1e-12);
  // Leaving difference mode writes the plain mapped value, which is the source's 0.8.
  link.SetDiffMode(false);
  EXPECT_EQ(target->GetValue(), 0.8);
}

TEST(ParamLink, OwnedResponseFunctionIsUsedAndReplaced) {
  auto source = MakeParam(-10, 10, 3);
  auto target = MakeParam(-10, 10, 0);
  CCaptureParamLink link(source.get(), target.get());
  link.SetEnabled(true);
  // Passing true hands the function to the link, so it must come from new and must not be deleted
  // here. Setting it writes at once: 3 * 3 = 9, still inside the target's range.
  link.SetResponseFunction(new Math::TFunction<&Math::FunctionsLibrary::Square>, true);
  EXPECT_EQ(target->GetValue(), 9);
  link.SetResponseFunction(nullptr, false);  // back to the identity
  EXPECT_EQ(target->GetValue(), 3);
}

TEST(ParamLink, ForwardsGesturesWhileEnabledAndRunning) {
  auto source = MakeParam(0, 1, 0);
  auto target = MakeParam(0, 1, 0);
  CCaptureParamLink link(source.get(), target.get());
  CCaptureEventLog log(*target);
  link.SetEnabled(true);

  source->Capture();
  source->Release();
  EXPECT_EQ(log.Captured(), 1);
  EXPECT_EQ(log.Released(), 1);

  link.Pause(true);
  // A gesture made during the pause is not forwarded and not made up for later, so both counts
  // stay at one.
  source->Capture();
  source->Release();
  EXPECT_EQ(log.Captured(), 1);
  EXPECT_EQ(log.Released(), 1);
  link.Pause(false);

  source->Capture();
  // The target must not stay grabbed by a link that will no longer pass on the release.
  link.SetEnabled(false);  // disabling during the gesture ends it on the target
  EXPECT_FALSE(target->IsCaptured());
  link.SetEnabled(true);  // the source is still grabbed: so is the target again
  EXPECT_TRUE(target->IsCaptured());
  source->Release();
  EXPECT_FALSE(target->IsCaptured());
}

TEST(ParamLink, LettingGoOfATargetEndsTheGestureOnIt) {
  auto source = MakeParam(0, 1, 0);
  auto target = MakeParam(0, 1, 0);
  auto other = MakeParam(0, 1, 0);
  CCaptureParamLink link(source.get(), target.get());
  link.SetEnabled(true);
  source->Capture();
  ASSERT_TRUE(target->IsCaptured());

  // source stays captured from here to the end of the test, so the new target is grabbed as soon
  // as it is set.
  link.SetTarget(other.get());  // the gesture moves to the new target
  EXPECT_FALSE(target->IsCaptured());
  EXPECT_TRUE(other->IsCaptured());

  link.Pause(true);
  // Disconnecting clears the ends and frees the target, but the enabled state is kept for the next
  // pair.
  link.Disconnect();  // also while paused
  EXPECT_FALSE(other->IsCaptured());
  EXPECT_EQ(link.GetSource(), nullptr);
  EXPECT_TRUE(link.IsEnabled());

  auto held = MakeParam(0, 1, 0);
  {
    CCaptureParamLink dying(source.get(), held.get());
    // The source is still held, so enabling captures the target at once. Leaving the scope
    // destroys the link, which has to release it.
    dying.SetEnabled(true);
    EXPECT_TRUE(held->IsCaptured());
  }
  EXPECT_FALSE(held->IsCaptured());
  source->SetValue(1);  // the destroyed link no longer listens
}

TEST(ParamLink, ResumingUpdatesWithoutAnnouncingAnEnabledChange) {
  auto source = MakeParam(0, 1, 0.2);
  auto target = MakeParam(0, 1, 0);
  CCaptureParamLink link(source.get(), target.get());
  link.SetEnabled(true);
  CEventLog log;
  // The listener is added after the first SetEnabled, so that call is not counted.
  CLogListener enabled(log, link.GetEnabledChangedEvent(), "enabled");
  link.Pause(true);
  source->SetValue(0.8);
  EXPECT_EQ(target->GetValue(), 0.2);
  link.Pause(false);
  EXPECT_EQ(target->GetValue(), 0.8);
  EXPECT_EQ(log.Count("enabled"), 0);
  link.SetEnabled(false);
  EXPECT_EQ(log.Count("enabled"), 1);
}

TEST(ParamLink, ReversedChangeIsAnnounced) {
  CCaptureParamLink link;
  CEventLog log;
  CLogListener reversed(log, link.GetReverseChangedEvent(), "reversed");
  link.SetReverse(true);
  // Repeating the current state is not announced; the changes to true and back to false make two.
  link.SetReverse(true);
  link.SetReverse(false);
  EXPECT_EQ(log.Count("reversed"), 2);
}

// Two links pointing at each other, in every mode that never settles by
// itself, end after one round.
TEST(ParamLink, ACycleOfTwoLinksSettles) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // In three of these modes a value coming back round the circle looks new: NaN never equals
  // itself, a shift causes another shift, and squaring turns 0.5 into 0.25 and then 0.0625. The
  // links have to stop the round themselves.
  struct Case {
    const char* label;
    bool diff;
    bool square;
    double value;
  } cases[] = {{"plain", false, false, 0.5},
               {"NaN", false, false, nan},
               {"diff", true, false, 0.5},
               {"formula", false, true, 0.5}};
  for (const Case& c : cases) {
    auto a = MakeParam(-100, 100, 0.2);
    auto b = MakeParam(-100, 100, 0.2);
    CCaptureParamLink ab(a.get(), b.get()), ba(b.get(), a.get());
    for (CCaptureParamLink* link : {&ab, &ba}) {
      link->SetDiffMode(c.diff);
      if (c.square) link->SetResponseFunction(new Math::TFunction<&Math::FunctionsLibrary::Square>, true);
      link->SetEnabled(true);
    }
    int changes = 0;
    CEventLog log;
    // The log starts after both links are enabled, because enabling may already move the values.
    CLogListener changed(log, a->GetValueChangedEvent(), "a");
    a->SetValue(c.value);
    changes = log.Count("a");
    // A bound is checked and not an exact count, since the modes may need a different number of
    // writes to settle.
    EXPECT_LE(changes, 3) << c.label;
    // Shifting and squaring need not leave both ends equal, so this is asked of the plain modes
    // alone. NaN needs its own test because == is false for it.
    if (!c.diff && !c.square) {
      EXPECT_TRUE(b->GetValue() == a->GetValue() || (std::isnan(a->GetValue()) && std::isnan(b->GetValue())))
          << c.label;
    }
  }
}

TEST(CopyLinks, CurveAndStringTargetsTakeTheSourceValue) {
  CCaptureCurve sourceCurve, targetCurve;
  CCaptureCurveLink curveLink(&sourceCurve, &targetCurve);
  curveLink.SetEnabled(true);
  // The function is a temporary, so the source has to keep a copy for the evaluation below, where
  // 3 gives 9.
  sourceCurve.SetValue(Math::TFunction<&Math::FunctionsLibrary::Square>());
  EXPECT_EQ(targetCurve.GetValue().Evaluate(3), 9);
  EXPECT_NE(&targetCurve.GetValue(), &sourceCurve.GetValue());  // the target keeps its own copy

  CCaptureString sourceText, targetText;
  sourceText.SetValue("before");
  CCaptureStringLink textLink(&sourceText, &targetText);
  // The text was set before the link existed, so it is enabling that brings it over.
  textLink.SetEnabled(true);
  EXPECT_STREQ(targetText.GetValue(), "before");
  sourceText.SetValue("after");
  EXPECT_STREQ(targetText.GetValue(), "after");
}

}  // namespace
