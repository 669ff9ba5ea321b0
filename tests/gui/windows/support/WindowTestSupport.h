// For the window tests: frame windows that record what reaches their
// handling proper, a push button over a plain child window, and the fixture
// that keeps the stand-in's input, clock and idle script clean and makes
// every loop fail at once instead of waiting.
#pragma once

#include "gui/widgets/AdapterRegistry.h"
#include "gui/widgets/WidgetBase.h"
#include "gui/windows/FrameWindow.h"
#include "testdriver/Clock.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/User.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace WindowTest {

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x9700);
constexpr char kChildClass[] = "WindowTestChild";

inline void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Counts the notifications of one provider.
class CCounter : public Pollux::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// Accepts or refuses creation.
class CCreateTarget : public Pollux::GUI::CNativeWidgetEventsHandler {
 public:
  CCreateTarget(Pollux::GUI::IWindowProc& owner, const bool& accept)
      : CNativeWidgetEventsHandler(owner), m_accept(&accept) {}
  bool OnCreate(const Pollux::GUI::IWindowCreateEvent&) override { return *m_accept; }

 private:
  const bool* m_accept;
};

// A frame window that records the key messages reaching its handling proper.
class CRecordingWindow : public Pollux::GUI::CFrameWindow {
 public:
  CRecordingWindow() : m_createTarget(*this, acceptCreate) {}
  void HandleNativeEvent(Pollux::GUI::INativeEvent& event) override {
    if (event.GetMessage() == WM_KEYDOWN) keysHandled.push_back(static_cast<int>(event.GetWParam()));
    CFrameWindow::HandleNativeEvent(event);
  }
  Pollux::GUI::IWidgetEventsTarget& GetEventsTarget() override { return m_createTarget; }

  bool acceptCreate = true;
  std::vector<int> keysHandled;

 private:
  CCreateTarget m_createTarget;
};

// A push button over a plain child window that counts its clicks.
class CTestButton : public Pollux::GUI::CWidgetBase, public virtual Pollux::GUI::IButton {
 public:
  explicit CTestButton(HWND window) { Attach(window); }
  void SetPaintOnEraseBackground(bool) override {}
  void SetOffscreenType(int) override {}
  void SetDefault(bool isDefault) override { isDefaultButton = isDefault; }
  void Click() override { ++clicks; }

  bool isDefaultButton = false;
  int clicks = 0;
};

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = kInstance;
    wc.lpszClassName = kChildClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::SetNeverBlocking(true);
  }
  void TearDown() override {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      if (IsWindow(*it)) DestroyWindow(*it);
    }
    Win32TestDriver::SetNeverBlocking(false);
    Win32TestDriver::ClearIdleScripts();
    Pump();
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::UseVirtualClock(false);
    Pollux::GUI::ReleaseRegisteredAdapters();
    EXPECT_TRUE(UnregisterClassA(kChildClass, kInstance));
  }
  // A plain visible child window.
  HWND CreateChild(HWND parent, DWORD style = 0, int width = 40, int height = 30) {
    HWND window = CreateWindowExA(0, kChildClass, "", WS_CHILD | WS_VISIBLE | style, 0, 0, width, height, parent,
                                  nullptr, kInstance, nullptr);
    EXPECT_NE(window, nullptr);
    created_.push_back(window);
    return window;
  }

  std::vector<HWND> created_;
};

}  // namespace WindowTest
