/*
 * Checks when an action runs its command, when it announces a changed enabled state, and when it
 * destroys the commands and icons given to it. The same counting command serves as the action's
 * command and as an event listener, and its destructor reports through a shared counter. Icons are
 * bare addresses recorded by an installed destroyer, so no graphics object is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/events/Command.h"
#include "datamodel/actions/Action.h"

using namespace Pollux::DataModel::Objects;
using Pollux::Graphics::I2DGraphics;

namespace {

class CCounter : public Pollux::Core::ICommand {
 public:
  explicit CCounter(int* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~CCounter() override {
    if (m_destroyed) ++*m_destroyed;
  }
  void Execute() override { ++count; }
  int count = 0;

 private:
  int* m_destroyed;
};

std::vector<I2DGraphics*> g_destroyedIcons;

}  // namespace

TEST(Action, RunsItsCommandOnlyWhenEnabled) {
  CCounter command;
  CAction action(&command, false);
  CCounter enabledChanged;
  action.GetEnabledChangedEvent().AddListener(enabledChanged);
  EXPECT_TRUE(action.IsEnabled());
  action.Execute();
  EXPECT_EQ(1, command.count);

  action.SetEnabled(false);
  action.Execute();
  EXPECT_EQ(1, command.count);
  action.SetEnabled(true);
  // Repeating the current state raises no event, so the three calls give two.
  action.SetEnabled(true);
  EXPECT_EQ(2, enabledChanged.count);

  CAction empty;
  empty.Execute();  // no command: nothing
  EXPECT_STREQ("", empty.GetActionInfo().GetName());
  EXPECT_EQ(nullptr, empty.GetActionInfo().GetIcon());
  empty.GetActionInfo().SetName("Open");
  EXPECT_STREQ("Open", static_cast<const CAction&>(empty).GetActionInfo().GetName());
}

TEST(Action, DestroysOwnedCommandsAndIcons) {
  int destroyed = 0;
  {
    CAction action(new CCounter(&destroyed), true);
    CCounter* second = new CCounter(&destroyed);
    action.SetCommand(second, true);
    // Replacing an owned command destroys the old one at once.
    EXPECT_EQ(1, destroyed);
    action.SetCommand(second, false);  // the same command: only the flag changes
    EXPECT_EQ(1, destroyed);
    // The action gave up ownership above, so the test deletes this one; the third command then
    // goes with the action.
    delete second;
    action.SetCommand(new CCounter(&destroyed), true);
  }
  EXPECT_EQ(3, destroyed);

  // Icons are only known by address here; the installed destroyer sees them.
  CActionInfo::SetIconDestroyer([](I2DGraphics* icon) { g_destroyedIcons.push_back(icon); });
  int a = 0, b = 0;
  I2DGraphics* first = reinterpret_cast<I2DGraphics*>(&a);
  I2DGraphics* second = reinterpret_cast<I2DGraphics*>(&b);
  {
    CActionInfo info("name", "description", first, true);
    // Setting the icon already held must not destroy it, even though it is owned.
    info.SetIcon(first, true);
    EXPECT_TRUE(g_destroyedIcons.empty());
    info.SetIcon(second, false);
    EXPECT_EQ(std::vector<I2DGraphics*>{first}, g_destroyedIcons);
    EXPECT_EQ(second, info.GetIcon());
  }
  // The second icon was set without ownership, so the info's end destroys nothing more.
  EXPECT_EQ(1u, g_destroyedIcons.size());
  // The destroyer is static and would otherwise stay installed for later tests.
  CActionInfo::SetIconDestroyer(nullptr);
}
