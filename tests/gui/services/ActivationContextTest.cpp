// The library's calls that register window classes, create windows, show
// message boxes, template dialogs and file dialogs, and initialise the
// common controls run inside the activation context made from the library's
// manifest, and leave the thread's stack of contexts as they found it.
#include "core/system/ActivationContext.h"
#include "core/system/ModulePath.h"
#include "gui/controls/Button.h"
#include "gui/controls/TabWidget.h"
#include "gui/dialogs/FileDialogs.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/tooltips/Tooltip.h"
#include "gui/windows/FrameWindow.h"
#include "tests/gui/controls/ControlTestSupport.h"

#include "testdriver/ActivationContexts.h"
#include "testdriver/IdleScript.h"
#include "testdriver/ModalScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Pollux::System::GetLibraryActivationContext;
using Win32TestDriver::ActivationRecordEntry;

// GetCurrentActCtx adds a reference to the handle it gives, so it is released at once. What comes
// back is good for comparing only, and is null when no context is active on the thread.
HANDLE Current() {
  HANDLE context = nullptr;
  EXPECT_TRUE(GetCurrentActCtx(&context));
  if (context) ReleaseActCtx(context);
  return context;
}

HMODULE LibraryModule() {
  Pollux::CoreUtilities::ModulePath module;
  Pollux::CoreUtilities::ConstructModulePath(module);
  return Pollux::CoreUtilities::GetModulePathHandle(module);
}

// Tests act through Calls, which empties the driver's record, runs the action and picks out the
// entries to check. The windows made by the tests hang on the panel of the base fixture.
class ActivationContext : public ControlTest::ControlFixture {
 protected:
  // Runs an action and gives the calls it made of the names given.
  std::vector<ActivationRecordEntry> Calls(const std::function<void()>& action, const std::set<std::string>& names) {
    // Clearing first keeps calls made by the fixture's set-up or by an earlier case out of the
    // result.
    Win32TestDriver::ClearActivationRecord();
    action();
    std::vector<ActivationRecordEntry> calls;
    for (const ActivationRecordEntry& entry : Win32TestDriver::ActivationRecord()) {
      // Entries keep their order and repeats. Calls of other names are dropped, so a caller sees
      // no sign of them.
      if (names.count(entry.call)) calls.push_back(entry);
    }
    return calls;
  }
};

// One row of the table below. The names in calls serve twice: as the filter handed to Calls and as
// the set that must have been made.
struct ActionCase {
  const char* name;
  std::function<void()> action;
  std::set<std::string> calls;  // each made at least once, all inside the context
  // Only names listed here are looked for, so a window of an unlisted class doesn't fail a case.
  std::set<std::string> classes = {};  // window classes among those the calls name
};

}  // namespace

TEST_F(ActivationContext, TheLibraryContextIsMadeOnceFromItsManifest) {
  const HANDLE context = GetLibraryActivationContext();
  ASSERT_NE(context, INVALID_HANDLE_VALUE);
  // A second request must give the same handle, not a new context from the same manifest.
  EXPECT_EQ(GetLibraryActivationContext(), context);
  const auto calls = Calls(
      [] {
        Pollux::System::CActivationContextScope scope;
        InitCommonControls();
      },
      {"InitCommonControls"});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].context, context);
  EXPECT_EQ(calls[0].module, LibraryModule());
  EXPECT_EQ(calls[0].commonControlsVersion, "6.0.0.0");
  // The scope ended with the action, so the thread must be back to no active context.
  EXPECT_EQ(Current(), nullptr);
}

TEST_F(ActivationContext, EveryWindowDialogAndControlCallRunsInsideIt) {
  const HANDLE context = GetLibraryActivationContext();
  ASSERT_NE(context, INVALID_HANDLE_VALUE);
  using Win32TestDriver::ModalAnswer;
  using Win32TestDriver::ModalKind;
  // The objects live outside the actions, so that each window outlasts the case that makes it and
  // none is destroyed while calls are being recorded.
  std::unique_ptr<Pollux::GUI::CFrameWindow> window;
  std::unique_ptr<Pollux::GUI::CCustomWidget> custom;
  std::unique_ptr<Pollux::GUI::Widgets::CButton> button;
  std::unique_ptr<Pollux::GUI::Widgets::CTabWidget> tabs;
  std::unique_ptr<Pollux::GUI::Widgets::CTooltip> tooltip;
  const ActionCase cases[] = {
      {"frame window", [&] { window.reset(new Pollux::GUI::CFrameWindow); ASSERT_TRUE(window->Create(nullptr)); },
       {"RegisterClassA", "CreateWindowExA"}},
      {"custom widget",
       [&] {
         custom.reset(new Pollux::GUI::CCustomWidget);
         custom->SetSize(Pollux::Core::C2DSize(10, 10));
         // A failed ASSERT_TRUE in here leaves only the lambda. The loop below still checks the
         // calls recorded up to then and goes on to the next case.
         ASSERT_TRUE(custom->Create(&panel_));
       },
       {"RegisterClassA", "CreateWindowExA"}},
      {"button",
       [&] {
         button.reset(new Pollux::GUI::Widgets::CButton);
         ASSERT_TRUE(button->Create(&panel_));
       },
       {"InitCommonControlsEx", "CreateWindowExA"}},
      {"tab control",
       [&] {
         tabs.reset(new Pollux::GUI::Widgets::CTabWidget);
         ASSERT_TRUE(tabs->Create(&panel_));
       },
       {"InitCommonControls", "CreateWindowExA"}},
      {"tooltip",
       [&] {
         tooltip.reset(new Pollux::GUI::Widgets::CTooltip(false));
         ASSERT_TRUE(tooltip->Create(&panel_));
       },
       {"InitCommonControls", "CreateWindowExA"},
       {TOOLTIPS_CLASSA}},
      {"message boxes",
       [] {
         for (auto show : {Pollux::GUI::ShowInfoMessageBox, Pollux::GUI::ShowWarningMessageBox,
                           Pollux::GUI::ShowErrorMessageBox}) {
           // Each of the three boxes needs its own answer, scripted before the box is shown.
           Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
           EXPECT_EQ(show(nullptr, "text", "caption"), IDOK);
         }
       },
       {"MessageBoxA"}},
      {"dialog message box",
       [] {
         // The box returns only once it is closed, so the key press that closes it has to be
         // queued beforehand. Escape chooses no button, which the result 0 below stands for.
         Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_ESCAPE); });
         Pollux::GUI::CButtonsMessageBoxRequest request;
         request.text = "Disk full";
         request.caption = "Error";
         EXPECT_EQ(Pollux::GUI::ShowButtonsMessageBox(request), 0);
       },
       {"CreateDialogIndirectParamA"}},
      {"file dialogs",
       [] {
         char* path = nullptr;
         Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::OpenFileDialog, -1, "", ""});
         Pollux::GUI::Dialogs::CFileOpenDialog open;
         EXPECT_FALSE(open.Run(nullptr, path));
         Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::SaveFileDialog, -1, "", ""});
         Pollux::GUI::Dialogs::CFileSaveDialog save;
         EXPECT_FALSE(save.Run(nullptr, path));
       },
       {"GetOpenFileNameA", "GetSaveFileNameA"}},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto calls = Calls(c.action, c.calls);
    // The sets fold repeats together: three MessageBoxA calls leave one name in made, while the
    // context of each is still checked in the loop.
    std::set<std::string> made, classes;
    for (const ActivationRecordEntry& entry : calls) {
      made.insert(entry.call);
      if (c.classes.count(entry.className)) classes.insert(entry.className);
      EXPECT_EQ(entry.context, context) << entry.call << " " << entry.className;
      EXPECT_EQ(entry.commonControlsVersion, "6.0.0.0") << entry.call;
    }
    // Calls has already filtered by these names, so made can't hold a surplus one. The comparison
    // fails when an expected call is missing.
    EXPECT_EQ(made, c.calls);
    EXPECT_EQ(classes, c.classes);
    EXPECT_EQ(Current(), nullptr);
  }
  // Taken down in the reverse order of creation, while the panel that is parent to four of them
  // still exists.
  tooltip.reset();
  tabs.reset();
  button.reset();
  custom.reset();
  window.reset();
}

namespace {

HWND g_thrower = nullptr;
bool g_throw = true;

// Throws from inside CreateWindowExA, which therefore never returns the handle. It is kept in
// g_thrower so that the test can still destroy the window.
LRESULT CALLBACK ThrowOnCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE && g_throw) {
    g_thrower = window;
    throw std::runtime_error("no window today");
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

TEST_F(ActivationContext, TheCallersErrorIsTheWrappedCallsOwn) {
  // Clears any earlier error, so that the code read below can only come from the calls in between.
  // It has to survive the return to the previous context, which follows the failed creation.
  SetLastError(0);
  HWND none = Pollux::System::CallInActivationContext(
      [] { return CreateWindowExA(0, "NoSuchClassAnywhere", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr); });
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(ActivationContext, AnExceptionOutOfCreationLeavesTheStackAsItWas) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = ThrowOnCreate;
  windowClass.lpszClassName = "ActivationContextThrowsOnCreate";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  // Leaves the creation below as the source of the record's last entry.
  Win32TestDriver::ClearActivationRecord();
  Pollux::GUI::CCustomWidget widget;
  EXPECT_THROW(widget.CreateControl(0, windowClass.lpszClassName, "", WS_CHILD, panel_.GetHandle()),
               std::runtime_error);
  // No normal return took place, so the context must have been deactivated while the exception
  // unwound the stack.
  EXPECT_EQ(Current(), nullptr);
  const auto record = Win32TestDriver::ActivationRecord();
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(record.back().call, "CreateWindowExA");
  EXPECT_EQ(record.back().context, GetLibraryActivationContext());

  // The half-made window is the test's to remove.
  g_throw = false;
  ASSERT_NE(g_thrower, nullptr);
  // The window goes before its class, because UnregisterClassA fails while a window of the class
  // exists.
  DestroyWindow(g_thrower);
  UnregisterClassA(windowClass.lpszClassName, nullptr);
}
