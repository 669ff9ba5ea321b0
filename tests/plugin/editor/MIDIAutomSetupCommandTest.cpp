// The control setup menu over a loaded skin window: the menu answered from
// the modal-answer script at the pointer the test sets, learning fed by the
// editor's timer-refreshed copy of the last message on the virtual clock,
// automation and the default flag, the setup dialog opened at the menu's
// point, the skin's capture released on every way out, and the skin
// window's listeners hearing a change made from the menu as one gesture.
#include "plugin/editor/menus/MIDIAutomSetupCommand.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "core/objects/Value.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/widgets/WidgetAdapter.h"
#include "plugin/binding/MIDICCMessageTimerProxy.h"
#include "plugin/midi/MIDICCSetting.h"
#include "plugin/midi/MIDIController.h"
#include "skin/window/GUISkinWindow.h"
#include "testdriver/Clock.h"
#include "testdriver/ModalScript.h"
#include "testdriver/Paths.h"
#include "testdriver/User.h"
#include "tests/plugin/support/CountingCommand.h"
#include "tests/support/BmpFiles.h"

namespace {

using Pollux::AppEngine::CGUISkinWindow;
using Pollux::Audio::Plugin::CConstMIDICCMessageTimerProxy;
using Pollux::Audio::Plugin::CMIDIAutomSetupCommand;
using Pollux::Audio::Plugin::CMIDICCMessage;
using Pollux::Audio::Plugin::CMIDICCSetting;
using Pollux::DataModel::Objects::CParamInfo;
using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalKind;

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x9A93);
constexpr char kHostClass[] = "SetupMenuHost";

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Counts the gestures of the skin's capture.
struct CGestures {
  explicit CGestures(Pollux::Core::ICapture& capture) : capture(capture) {
    capture.GetCapturedEvent().AddListener(captured);
    capture.GetReleasedEvent().AddListener(released);
  }
  ~CGestures() {
    capture.GetCapturedEvent().RemoveListener(captured);
    capture.GetReleasedEvent().RemoveListener(released);
  }
  Pollux::Core::ICapture& capture;
  Tests::CCountingCommand captured;
  Tests::CCountingCommand released;
};

class MIDIAutomSetupCommandTest : public ::testing::Test {
 protected:
  static constexpr int kLearn = 0;
  static constexpr int kUnlearn = 1;
  static constexpr int kAutomation = 2;
  static constexpr int kSettings = 3;

  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetModalScript();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &HostProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
    host_ = CreateWindowExA(0, kHostClass, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                            kInstance, nullptr);
    const std::string skin = scratch_.LinuxPath() + "/skin.xml";
    ASSERT_TRUE(Tests::WriteFileBytes(skin, "<SKIN/>"));
    skinWindow_ = std::make_unique<CGUISkinWindow>();
    skinWindow_->SetShowParseReport(false);
    ASSERT_TRUE(skinWindow_->LoadSkin(Pollux::GUI::GetWidgetForWindow(host_),
                                      (scratch_.WindowsPath() + "\\skin.xml").c_str(), true));
    proxy_ = std::make_unique<CConstMIDICCMessageTimerProxy>(message_, skinWindow_->GetTimerProvider());
  }
  void TearDown() override {
    command_.reset();
    proxy_.reset();
    skinWindow_.reset();
    DestroyWindow(host_);
    Pump();
    Pollux::GUI::ReleaseRegisteredAdapters();
    UnregisterClassA(kHostClass, kInstance);
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::UseVirtualClock(false);
  }

  CMIDIAutomSetupCommand& Make(bool automationAvailable, bool withFlag = true) {
    command_ = std::make_unique<CMIDIAutomSetupCommand>(
        *skinWindow_, setting_, *proxy_, info_, skinWindow_->GetSkinUI(), skinWindow_->GetPersistentChangeListener(),
        skinWindow_->GetPersistentNotifyListener(), withFlag ? &useDefault_ : nullptr, automationAvailable);
    return *command_;
  }
  // Runs the command with the pointer at (x, y) and the menu answered: an
  // entry, or a cancel (-1), or nothing scripted (-2: the menu cannot show).
  // The menu as shown.
  std::string Choose(int entry, int x = 300, int y = 200) {
    Win32TestDriver::SetCursorPosition(POINT{x, y});
    if (entry >= 0) Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::PopupMenu, 0, std::to_string(entry), ""});
    if (entry == -1) Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::PopupMenu, -1, "", ""});
    command_->Execute();
    const Win32TestDriver::ModalCall call = Win32TestDriver::GetModalCalls().back();
    EXPECT_EQ(call.kind, ModalKind::PopupMenu);
    EXPECT_EQ(call.x, x);
    EXPECT_EQ(call.y, y);
    return call.text;
  }
  // A control change arrives; the editor's copy announces it at its next tick.
  void Receive(int channel, int number) {
    message_.SetChannel(channel);
    message_.SetNumber(number);
    message_.SetValue(100);
    Win32TestDriver::AdvanceVirtualClock(CConstMIDICCMessageTimerProxy::kDefaultRefreshTime);
    Pump();
  }

  Win32TestDriver::ScratchFolder scratch_;
  HWND host_ = nullptr;
  std::unique_ptr<CGUISkinWindow> skinWindow_;
  CMIDICCMessage message_;
  std::unique_ptr<CConstMIDICCMessageTimerProxy> proxy_;
  CMIDICCSetting setting_;
  Pollux::Core::TValue<bool> useDefault_{true};
  CParamInfo info_{2, 0.0, 1.0, 0.5, "Delay", "ms", "", nullptr, nullptr};
  std::unique_ptr<CMIDIAutomSetupCommand> command_;
};

TEST_F(MIDIAutomSetupCommandTest, AMenuWithoutChoiceChangesNothingAndReleasesTheSkin) {
  Make(true);
  CGestures gestures(skinWindow_->GetSkinUI());
  const CMIDICCSetting before(setting_);
  EXPECT_EQ(Choose(-1), "MIDI Learn\nMIDI Unlearn\nEnable Automation\nSettings...\n");
  // A menu that cannot be shown at all.
  Choose(-2);
  EXPECT_FALSE(Win32TestDriver::GetModalCalls().back().answered);
  EXPECT_TRUE(setting_ == before);
  EXPECT_TRUE(useDefault_.GetValue());
  EXPECT_FALSE(command_->IsLearning());
  EXPECT_EQ(command_->GetSetupDialog(), nullptr);
  EXPECT_EQ(gestures.captured.Count(), 2);
  EXPECT_EQ(gestures.released.Count(), 2);
  EXPECT_FALSE(skinWindow_->GetSkinUI().IsCaptured());
}

TEST_F(MIDIAutomSetupCommandTest, LearnStartsAndStopsAndFollowsTheNewestController) {
  Make(false);
  Choose(kLearn);
  EXPECT_TRUE(command_->IsLearning());
  EXPECT_TRUE(setting_.IsMIDIEnabled());
  EXPECT_FALSE(useDefault_.GetValue());

  Receive(3, 20);
  Receive(5, 40);
  EXPECT_EQ(setting_.GetChannel(), 5);
  EXPECT_EQ(setting_.GetNumber(), 40);

  // Ticked while learning; chosen again, learning stops and keeps what it learned.
  EXPECT_EQ(Choose(kLearn), "[x] MIDI Learn\nMIDI Unlearn\nEnable Automation [grey]\nSettings...\n");
  EXPECT_FALSE(command_->IsLearning());
  Receive(9, 60);
  EXPECT_EQ(setting_.GetChannel(), 5);
  EXPECT_EQ(setting_.GetNumber(), 40);
  EXPECT_TRUE(setting_.IsMIDIEnabled());
  EXPECT_EQ(Choose(-1).substr(0, 11), "MIDI Learn\n");
}

TEST_F(MIDIAutomSetupCommandTest, UnlearnStopsLearningTurnsMIDIOffAndLeavesTheRestAlone) {
  Make(true);
  Choose(kLearn);
  Receive(2, 11);
  useDefault_.SetValue(true);
  Choose(kUnlearn);
  EXPECT_FALSE(command_->IsLearning());
  EXPECT_FALSE(setting_.IsMIDIEnabled());
  EXPECT_EQ(setting_.GetChannel(), 2);
  EXPECT_EQ(setting_.GetNumber(), 11);
  EXPECT_TRUE(useDefault_.GetValue());
  Receive(4, 12);
  EXPECT_EQ(setting_.GetNumber(), 11);
  // Not learning: unlearn only turns MIDI off.
  setting_.SetMIDIEnabled(true);
  Choose(kUnlearn);
  EXPECT_FALSE(setting_.IsMIDIEnabled());
}

TEST_F(MIDIAutomSetupCommandTest, AutomationIsGreyForAnInputAndTogglesForAnOutput) {
  struct Case {
    bool available;
    const char* shownAfter;
    bool enabledAfter;
    bool defaultAfter;
  };
  for (const Case& c : {Case{false, "Enable Automation [grey]", false, true},
                        Case{true, "[x] Enable Automation", true, false}}) {
    SCOPED_TRACE(c.available);
    setting_.SetAutomationEnabled(false);
    useDefault_.SetValue(true);
    Make(c.available);
    Choose(kAutomation);
    EXPECT_EQ(setting_.IsAutomationEnabled(), c.enabledAfter);
    EXPECT_EQ(useDefault_.GetValue(), c.defaultAfter);
    EXPECT_NE(Choose(-1).find(std::string("\n") + c.shownAfter + "\n"), std::string::npos);
  }
  // Chosen again on the output, it toggles back.
  Choose(kAutomation);
  EXPECT_FALSE(setting_.IsAutomationEnabled());
}

TEST_F(MIDIAutomSetupCommandTest, WithoutDefaultFlagEveryEntryStillWorks) {
  Make(true, false);
  Choose(kAutomation);
  Choose(kLearn);
  EXPECT_TRUE(setting_.IsAutomationEnabled());
  EXPECT_TRUE(command_->IsLearning());
  Choose(kSettings);
  ASSERT_NE(command_->GetSetupDialog(), nullptr);
  EXPECT_TRUE(command_->GetSetupDialog()->IsCreated());
}

TEST_F(MIDIAutomSetupCommandTest, SettingsOpensTheDialogWhereTheMenuWasAndOnlyOnce) {
  Make(true);
  Choose(kSettings, 320, 240);
  Pollux::Audio::Plugin::CGUIControlSetupDialog* dialog = command_->GetSetupDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(useDefault_.GetValue());
  Pump();
  ASSERT_TRUE(dialog->IsCreated());
  EXPECT_TRUE(IsWindowVisible(dialog->GetHandle()));
  EXPECT_TRUE(dialog->HasAutomationFlag());
  EXPECT_EQ(GetWindow(dialog->GetHandle(), GW_OWNER), host_);
  RECT rect{};
  GetWindowRect(dialog->GetHandle(), &rect);
  EXPECT_EQ(rect.left, 320);
  EXPECT_EQ(rect.top, 240);
  const HWND first = dialog->GetHandle();

  // Open: nothing happens, wherever the menu is.
  useDefault_.SetValue(true);
  Choose(kSettings, 500, 400);
  EXPECT_EQ(command_->GetSetupDialog(), dialog);
  EXPECT_EQ(dialog->GetHandle(), first);
  GetWindowRect(dialog->GetHandle(), &rect);
  EXPECT_EQ(rect.left, 320);
  EXPECT_TRUE(useDefault_.GetValue());

  // Closed, the same dialog opens again at the new point.
  dialog->Destroy();
  Pump();
  Choose(kSettings, 500, 400);
  Pump();
  EXPECT_EQ(command_->GetSetupDialog(), dialog);
  ASSERT_TRUE(dialog->IsCreated());
  GetWindowRect(dialog->GetHandle(), &rect);
  EXPECT_EQ(rect.left, 500);
  EXPECT_EQ(rect.top, 400);
  EXPECT_TRUE(useDefault_.GetValue());

  // The command goes with its dialog open: the window goes first.
  const HWND second = dialog->GetHandle();
  command_.reset();
  EXPECT_FALSE(IsWindow(second));
}

TEST_F(MIDIAutomSetupCommandTest, AChangeFromTheMenuReachesTheSkinWindowAsOneGesture) {
  Make(true);
  Tests::CCountingCommand edits, stateChanges;
  skinWindow_->GetEditCompletedEvent().AddListener(edits);
  skinWindow_->GetStateChangedEvent().AddListener(stateChanges);
  Choose(kAutomation);
  EXPECT_EQ(edits.Count(), 1);
  Pump();
  EXPECT_GE(stateChanges.Count(), 1);

  // No change, no edit.
  Choose(-1);
  EXPECT_EQ(edits.Count(), 1);
  skinWindow_->GetEditCompletedEvent().RemoveListener(edits);
  skinWindow_->GetStateChangedEvent().RemoveListener(stateChanges);

  // Once the command is gone, its setting and flag no longer reach the window.
  command_.reset();
  const int before = stateChanges.Count();
  skinWindow_->GetStateChangedEvent().AddListener(stateChanges);
  setting_.SetChannel(9);
  useDefault_.SetValue(false);
  Pump();
  EXPECT_EQ(stateChanges.Count(), before);
  skinWindow_->GetStateChangedEvent().RemoveListener(stateChanges);
}

}  // namespace
