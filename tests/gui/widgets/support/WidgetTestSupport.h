// Plain windows for the native-widget tests: a class with a white background
// whose procedure counts the messages the tests look for, the fixture that
// registers it and destroys what a test made, and a queue pump.
#pragma once

#include "gui/widgets/AdapterRegistry.h"
#include "gui/widgets/WidgetAdapter.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace WidgetTest {

// Messages that reached the plain procedure, per window, with the thread
// that ran them.
struct Received {
  UINT message;
  DWORD thread;
};
inline std::map<HWND, std::vector<Received>>& Log() {
  static std::map<HWND, std::vector<Received>> log;
  return log;
}
inline int Count(HWND window, UINT message) {
  int count = 0;
  for (const Received& received : Log()[window]) count += received.message == message;
  return count;
}

inline LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Log()[window].push_back({message, GetCurrentThreadId()});
  return DefWindowProcA(window, message, wParam, lParam);
}

inline void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x9500);
constexpr char kClassName[] = "WidgetTestWindow";

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.hInstance = kInstance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&wc), 0);
    Log().clear();
  }
  void TearDown() override {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      if (IsWindow(*it)) DestroyWindow(*it);
    }
    Pump();
    Pollux::GUI::ReleaseRegisteredAdapters();
    EXPECT_TRUE(UnregisterClassA(kClassName, kInstance));
  }
  HWND Create(DWORD style, HWND parent = nullptr, int x = 0, int y = 0, int width = 40, int height = 30) {
    HWND window = CreateWindowExA(0, kClassName, "", style, x, y, width, height, parent, nullptr, kInstance, nullptr);
    EXPECT_NE(window, nullptr);
    created_.push_back(window);
    return window;
  }
  // The adapter of a foreign window.
  static Pollux::GUI::CWidgetAdapter* Adapt(HWND window) {
    return dynamic_cast<Pollux::GUI::CWidgetAdapter*>(Pollux::GUI::GetWidgetForWindow(window));
  }

  std::vector<HWND> created_;
};

// Counts the notifications of one provider.
class CCounter : public Pollux::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

}  // namespace WidgetTest
