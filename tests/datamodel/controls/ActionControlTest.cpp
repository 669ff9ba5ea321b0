// The action control: the connected and enabled-changed events of a
// connection, the relayed state of the connected action only, and its own
// capture that the action never hears of.
#include "datamodel/controls/ActionControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CaptureEventLog.h"

namespace {

using namespace Pollux;
using DataModel::Controls::CActionControl;
using DataModel::Objects::CAction;
using Testing::CEventLog;
using Testing::CLogListener;
using Lines = std::vector<std::string>;

// The cast to a reference throws std::bad_cast if the event is of another type, so a wrong
// assumption fails the test instead of giving a false count.
int ListenerCount(Core::IEventProvider& event) { return dynamic_cast<Core::CEventProvider&>(event).GetListenerCount(); }

class ActionControlTest : public ::testing::Test {
 protected:
  ActionControlTest() { disabled.SetEnabled(false); }
  CAction enabled, otherEnabled, disabled;
  // Declared after the actions, so it starts on a living action and is destroyed before them.
  CActionControl control{enabled};
  CEventLog log;
  CLogListener connected{log, control.GetConnectedEvent(), "connected"};
  CLogListener enabledChanged{log, control.GetEnabledChangedEvent(), "enabledChanged"};
};

TEST_F(ActionControlTest, ConnectingTellsTheConnectionThenAChangedState) {
  // The rows depend on their order: each starts from the connection the previous one left.
  // Connecting announces the connection each time, but the enabled state only if the new action's
  // differs from the old one's.
  struct SCase {
    const char* what;
    CAction* to;
    Lines expected;
  } const cases[] = {
      {"enabled to disabled", &disabled, {"connected", "enabledChanged"}},
      {"disabled to enabled", &enabled, {"connected", "enabledChanged"}},
      {"enabled to enabled", &otherEnabled, {"connected"}},
      {"the same action again", &otherEnabled, {"connected"}},
  };
  for (const SCase& c : cases) {
    log.Clear();
    control.Connect(c.to);
    EXPECT_EQ(log.entries, c.expected) << c.what;
    EXPECT_EQ(&control.GetAction(), c.to);
    EXPECT_EQ(control.IsEnabled(), c.to->IsEnabled());
  }
  // Connecting the same action twice must not listen to it twice, and the actions left behind must
  // have no listener.
  EXPECT_EQ(ListenerCount(otherEnabled.GetEnabledChangedEvent()), 1);
  EXPECT_EQ(ListenerCount(enabled.GetEnabledChangedEvent()) + ListenerCount(disabled.GetEnabledChangedEvent()), 0);
  log.Clear();
  // A null action raises no event, not even the connected one.
  control.Connect(nullptr);
  EXPECT_EQ(log.entries, Lines{});
}

TEST_F(ActionControlTest, RelaysTheStateOfTheConnectedActionOnly) {
  enabled.SetEnabled(false);
  EXPECT_EQ(log.entries, Lines{"enabledChanged"});
  EXPECT_FALSE(control.IsEnabled());
  control.Connect(&otherEnabled);
  log.Clear();
  // The control has moved on, so a change of its former action must not be relayed.
  enabled.SetEnabled(true);
  EXPECT_EQ(log.entries, Lines{});
  otherEnabled.SetEnabled(false);
  EXPECT_EQ(log.entries, Lines{"enabledChanged"});
}

TEST_F(ActionControlTest, ThePressIsTheControlsOwnCapture) {
  struct CCountingCommand : Core::ICommand {
    void Execute() override { ++runs; }
    int runs = 0;
  } command;
  CAction action(&command);
  control.Connect(&action);
  CEventLog captures;
  CLogListener captured(captures, control.GetCapturedEvent(), "captured");
  CLogListener released(captures, control.GetReleasedEvent(), "released");
  control.Capture();
  control.Capture();
  EXPECT_TRUE(control.IsCaptured());
  // This call accounts for the single run counted below: capturing and releasing the control do
  // not execute the action.
  control.GetAction().Execute();
  control.Release();
  control.Release();
  EXPECT_EQ(captures.entries, (Lines{"captured", "released"}));
  EXPECT_EQ(command.runs, 1);
  control.Connect(&enabled);  // the local action goes first
}

TEST(ActionControl, DestructionStopsListening) {
  CAction action;
  { CActionControl control(action); }
  EXPECT_EQ(ListenerCount(action.GetEnabledChangedEvent()), 0);
  // Raises the event once more after the control is gone, with no listener left to call.
  action.SetEnabled(false);
}

}  // namespace
