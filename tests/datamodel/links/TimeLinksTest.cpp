/*
 * Checks the links whose output depends on time, and the one that renders a parameter as text. The
 * gliding classes register a tick with a timer provider and compute the target's position from the
 * clock, so the fixture replaces both: a virtual clock that is advanced by hand and a timer that
 * ticks on request. A test changes the source or animator, steps the time and reads the target.
 * The string link needs no clock and is tested without the fixture.
 */
#include "datamodel/capture/CaptureString.h"
#include "datamodel/links/CaptureParamAnimation.h"
#include "datamodel/links/CaptureParamTimeLink.h"
#include "datamodel/links/CaptureParamToStringLink.h"
#include "tests/datamodel/support/ParamFixtures.h"
#include "tests/support/CaptureEventLog.h"
#include "tests/support/ManualTimerProvider.h"

#include "testdriver/Clock.h"

#include <gtest/gtest.h>

namespace {

using namespace Pollux;
using namespace Pollux::DataModel::Objects;
using Testing::CCaptureEventLog;
using Testing::CManualTimerProvider;
using Testing::MakeParam;

// Ticks by hand on the stand-in's virtual clock.
class TimeLinkFixture : public testing::Test {
 protected:
  // The virtual clock is a process-wide switch, so TearDown turns it off again to keep later tests
  // on normal time.
  void SetUp() override { Win32TestDriver::UseVirtualClock(true); }
  void TearDown() override { Win32TestDriver::UseVirtualClock(false); }
  // Moves the clock on by ms, then delivers one tick.
  void Step(uint32_t ms) {
    // The clock has to move before the tick is delivered, because the glide reads the elapsed time
    // during the tick.
    Win32TestDriver::AdvanceVirtualClock(ms);
    timer.Tick();
  }

  // As a fixture member the timer outlives the links in the test bodies, which unregister from it
  // when they are destroyed.
  CManualTimerProvider timer;
};

TEST_F(TimeLinkFixture, TargetGlidesLinearlyOverTheDuration) {
  auto source = MakeParam(0, 1, 0), target = MakeParam(0, 1, 0);
  CCaptureParamTimeLink link(&timer, source.get(), target.get());
  EXPECT_EQ(timer.Intervals(), std::vector<int>{50});
  link.SetEnabled(true);
  source->SetValue(1);
  EXPECT_EQ(target->GetValue(), 0);
  // The link's default duration is 250 ms, so five 50 ms steps each cover a fifth of the way from
  // 0 to 1.
  const double expected[] = {0.2, 0.4, 0.6, 0.8, 1.0};
  for (double value : expected) {
    Step(50);
    EXPECT_NEAR(target->GetValue(), value, 1e-9);
  }
  EXPECT_FALSE(link.IsGliding());

  link.SetRefreshTime(20);
  EXPECT_EQ(timer.Intervals(), std::vector<int>{20});
}

TEST_F(TimeLinkFixture, ANewValueGlidesFromWhereTheTargetIs) {
  auto source = MakeParam(0, 1, 0), target = MakeParam(0, 1, 0);
  CCaptureParamTimeLink link(&timer, source.get(), target.get());
  link.SetEnabled(true);
  source->SetValue(1);
  // One long tick lands where several short ones would: the position follows the elapsed time, 125
  // of 250 ms, not the number of ticks.
  Step(125);
  EXPECT_NEAR(target->GetValue(), 0.5, 1e-9);
  // The new glide starts at 0.5 and again takes 250 ms, so it moves at half the earlier speed and
  // stands at 0.25 after 125 ms.
  source->SetValue(0);  // back again, over the full duration
  Step(125);
  EXPECT_NEAR(target->GetValue(), 0.25, 1e-9);
  Step(125);
  EXPECT_EQ(target->GetValue(), 0);
}

TEST_F(TimeLinkFixture, ZeroDurationJumpsAndTheEndIsHeldToTheTargetRange) {
  auto source = MakeParam(0, 10, 0), target = MakeParam(0, 5, 0);
  CCaptureParamTimeLink link(&timer, source.get(), target.get());
  link.SetDuration(0);
  link.SetEnabled(true);
  // With no duration the value is written without a tick. The source's range reaches 10 but the
  // target's ends at 5, so 8 arrives as 5.
  source->SetValue(8);
  EXPECT_EQ(target->GetValue(), 5);

  link.SetDuration(100);
  source->SetValue(2);
  Step(100);
  EXPECT_EQ(target->GetValue(), 2);
}

TEST_F(TimeLinkFixture, TargetIsLetGoOnlyWhenTheGlideEnds) {
  auto source = MakeParam(0, 1, 0), target = MakeParam(0, 1, 0);
  CCaptureParamTimeLink link(&timer, source.get(), target.get());
  link.SetEnabled(true);
  CCaptureEventLog log(*target);
  source->Capture();
  source->SetValue(1);
  // The source is let go at once, but the target's release is held back until the glide is over:
  // still captured at 200 ms, free at 250 ms. A listener sees one unbroken gesture around the
  // movement.
  source->Release();
  EXPECT_TRUE(target->IsCaptured());
  Step(200);
  EXPECT_TRUE(target->IsCaptured());
  Step(50);
  EXPECT_FALSE(target->IsCaptured());
  EXPECT_EQ(log.Captured(), 1);
  EXPECT_EQ(log.Released(), 1);

  // A held-back release also ends when a new value leaves nothing to glide.
  source->Capture();
  // No tick follows, so the target has not moved from 1 when the source returns there.
  source->SetValue(0.5);
  source->Release();
  source->SetValue(1);  // the target is still at 1: the glide stops
  EXPECT_FALSE(target->IsCaptured());
}

TEST_F(TimeLinkFixture, DestroyingTheLinkUnregistersItsTick) {
  auto source = MakeParam(0, 1, 0), target = MakeParam(0, 1, 0);
  {
    CCaptureParamTimeLink link(&timer, source.get(), target.get());
    link.SetEnabled(true);
    source->Capture();
    source->SetValue(1);
  }
  // The scope ended in the middle of a glide with the target grabbed. The destructor must remove
  // the tick and release the target; otherwise the step below would call into a destroyed link.
  EXPECT_EQ(timer.Count(), 0u);
  EXPECT_FALSE(target->IsCaptured());
  Step(50);
}

TEST(ParamToStringLink, RendersTheSourceWithItsDescription) {
  auto source = MakeParam(0, 1000, 250);
  source->GetParamInfo().SetUnit("ms");
  CCaptureString target;
  CCaptureParamToStringLink link;
  link.SetSource(source.get());
  link.SetTarget(&target);
  link.SetEnabled(true);
  EXPECT_STREQ(target.GetValue(), "250.00 ms");
  source->SetValue(12.5);
  EXPECT_STREQ(target.GetValue(), "12.50 ms");
  // A change of the description alone renders the text again, as does a new template below.
  source->GetParamInfo().SetUnit("s");
  EXPECT_STREQ(target.GetValue(), "12.50 s");
  link.GetFormatter().SetTextTemplate("{value}{unit} of {max}");
  EXPECT_STREQ(target.GetValue(), "12.5s of 1000.0");

  link.Disconnect();
  EXPECT_EQ(link.GetFormatter().GetParamInfo().GetMax(), 0);  // the default description again
}

TEST(ParamToStringLink, TriggerOnModifyRendersOnlyOnValueChanges) {
  auto source = MakeParam(0, 10, 1);
  CCaptureString target;
  CCaptureParamToStringLink link;
  link.SetTriggerOnModify(true);
  link.SetSource(source.get());
  link.SetTarget(&target);
  link.SetEnabled(true);
  source->GetParamInfo().SetUnit("dB");
  // Neither enabling nor the new unit wrote the target. The unit shows up with the next value
  // change, since the description is read when rendering.
  EXPECT_STREQ(target.GetValue(), "");
  source->SetValue(2);
  EXPECT_STREQ(target.GetValue(), "2.00 dB");
}

TEST_F(TimeLinkFixture, AnimatorGlidesItsTarget) {
  auto target = MakeParam(0, 1, 0);
  CCaptureParamAnimation animator(&timer, target.get());
  animator.SetValue(1);
  // The animator answers with the destination right away, while the target is still on its way
  // there.
  EXPECT_EQ(animator.GetValue(), 1);
  EXPECT_EQ(target->GetValue(), 0);
  Step(125);
  EXPECT_NEAR(target->GetValue(), 0.5, 1e-9);
  EXPECT_EQ(animator.GetValue(), 1);  // the glide's steps are not taken back
  Step(125);
  EXPECT_EQ(target->GetValue(), 1);

  animator.SetValue(7);  // held to the target's range
  EXPECT_EQ(animator.GetValue(), 1);
}

TEST_F(TimeLinkFixture, AnimatorAdoptsOutsideChangesAndJumpsWhenDisabled) {
  auto target = MakeParam(0, 1, 0.5);
  CCaptureParamAnimation animator(&timer, target.get());
  EXPECT_EQ(animator.GetValue(), 0.5);
  // A change that does not come from the glide becomes the animator's own value, without starting
  // a glide back.
  target->SetValue(0.1);  // a host control moves the target
  EXPECT_EQ(animator.GetValue(), 0.1);
  EXPECT_FALSE(animator.IsGliding());

  animator.SetEnabled(false);
  animator.SetValue(0.9);
  EXPECT_EQ(target->GetValue(), 0.9);

  // The limit is taken from the target's description at the time of the write, so 0.8 is held to
  // the new maximum of 0.5.
  target->GetParamInfo().SetMax(0.5);
  animator.SetValue(0.8);
  EXPECT_EQ(animator.GetValue(), 0.5);
}

TEST_F(TimeLinkFixture, AnimatorHoldsTheTargetsGestureUntilTheGlideEnds) {
  auto target = MakeParam(0, 1, 0);
  CCaptureParamAnimation animator(&timer, target.get());
  animator.Capture();
  EXPECT_TRUE(target->IsCaptured());
  animator.SetValue(1);
  animator.Release();
  EXPECT_TRUE(target->IsCaptured());
  Step(250);
  EXPECT_FALSE(target->IsCaptured());

  // Once disconnected, the animator no longer reaches the target, which keeps the 1 from the
  // finished glide.
  animator.Disconnect();
  animator.SetValue(0);
  EXPECT_EQ(target->GetValue(), 1);
}

}  // namespace
