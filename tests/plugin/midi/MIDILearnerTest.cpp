// MIDI learn over the editor's timer-refreshed copy of the last message:
// each newer controller is followed while enabled, nothing while disabled,
// the number written before the channel, and no listener left behind.
#include "plugin/midi/MIDILearner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plugin/binding/MIDICCMessageTimerProxy.h"
#include "plugin/midi/MIDICCSetting.h"
#include "plugin/midi/MIDIController.h"
#include "tests/plugin/support/CountingCommand.h"
#include "tests/support/ManualTimerProvider.h"

namespace {

using Pollux::Audio::Plugin::CConstMIDICCMessageTimerProxy;
using Pollux::Audio::Plugin::CMIDICCMessage;
using Pollux::Audio::Plugin::CMIDICCSetting;
using Pollux::Audio::Plugin::CMIDILearner;

// Records the order of the writes a learner makes.
class CRecordingSetting : public CMIDICCSetting {
 public:
  void SetChannel(int channel) override {
    writes += "channel " + std::to_string(channel) + ";";
    CMIDICCSetting::SetChannel(channel);
  }
  void SetNumber(int number) override {
    writes += "number " + std::to_string(number) + ";";
    CMIDICCSetting::SetNumber(number);
  }
  std::string writes;
};

class MIDILearnerTest : public ::testing::Test {
 protected:
  // A control change arrives; the editor's copy announces it at the next tick.
  void Receive(int channel, int number, int value) {
    message.SetChannel(channel);
    message.SetNumber(number);
    message.SetValue(value);
    timers.Tick();
  }

  CMIDICCMessage message;
  Pollux::Testing::CManualTimerProvider timers;
  CConstMIDICCMessageTimerProxy proxy{message, timers};
  CRecordingSetting setting;
};

TEST_F(MIDILearnerTest, WhileEnabledEveryNewControllerIsFollowedNumberFirst) {
  CMIDILearner learner(proxy, setting, true);
  Receive(3, 20, 64);
  Receive(5, 40, 10);
  EXPECT_EQ(setting.GetChannel(), 5);
  EXPECT_EQ(setting.GetNumber(), 40);
  EXPECT_EQ(setting.writes, "number 20;channel 3;number 40;channel 5;");
  // Only the value moved: the same controller is written again, unchanged.
  Receive(5, 40, 90);
  EXPECT_EQ(setting.GetChannel(), 5);
  EXPECT_EQ(setting.GetNumber(), 40);
}

TEST_F(MIDILearnerTest, ADisabledLearnerIgnoresMessagesAndTheFlagNotifiesOnlyChanges) {
  CMIDILearner learner(proxy, setting, false);
  Tests::CCountingCommand enabledChanges;
  learner.GetEnabledChangedEvent().AddListener(enabledChanges);

  Receive(2, 7, 1);
  EXPECT_EQ(setting.writes, "");
  learner.SetEnabled(false);
  EXPECT_EQ(enabledChanges.Count(), 0);

  learner.SetEnabled(true);
  learner.SetEnabled(true);
  EXPECT_TRUE(learner.IsEnabled());
  EXPECT_EQ(enabledChanges.Count(), 1);
  Receive(9, 11, 1);
  EXPECT_EQ(setting.GetChannel(), 9);
  EXPECT_EQ(setting.GetNumber(), 11);

  learner.SetEnabled(false);
  Receive(4, 12, 1);
  EXPECT_EQ(setting.GetChannel(), 9);
  EXPECT_EQ(setting.GetNumber(), 11);
  EXPECT_EQ(enabledChanges.Count(), 2);
  learner.GetEnabledChangedEvent().RemoveListener(enabledChanges);
}

TEST_F(MIDILearnerTest, ADestroyedLearnerNoLongerListens) {
  auto learner = std::make_unique<CMIDILearner>(proxy, setting, true);
  learner.reset();
  // The message's later changes reach no learner (ASan would see a freed one).
  Receive(6, 30, 1);
  EXPECT_EQ(setting.writes, "");
}

}  // namespace
