// A parent window for the control tests: it records every WM_COMMAND and
// WM_CTLCOLOR... it gets, and can answer the colour requests with a brush of
// its own.
#pragma once

#include <windows.h>

#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "testdriver/User.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ControlTests {

// What the parent was told, one line each: "command <id> <code>" (with
// what describe adds).
inline std::vector<std::string>& Notices() {
  static std::vector<std::string> notices;
  return notices;
}
// The colour requests the parent got: "edit", "static" or "button", with
// " other" when lParam was not the window the request names.
inline std::vector<std::string>& ColourRequests() {
  static std::vector<std::string> requests;
  return requests;
}
// Adds to a command's line, e.g. the control's state while it notifies.
inline std::function<std::string(HWND control, WORD code)>& Describe() {
  static std::function<std::string(HWND, WORD)> describe;
  return describe;
}
// Run on every WM_COMMAND after it is recorded.
inline std::function<void(HWND control, WORD code)>& OnCommand() {
  static std::function<void(HWND, WORD)> onCommand;
  return onCommand;
}
// The brush the parent answers colour requests with (null: DefWindowProcA's).
inline HBRUSH& ParentBrush() {
  static HBRUSH brush = nullptr;
  return brush;
}

inline LRESULT CALLBACK ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      HWND control = reinterpret_cast<HWND>(lParam);
      const WORD code = HIWORD(wParam);
      std::string line = "command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(code);
      if (Describe()) line += Describe()(control, code);
      Notices().push_back(line);
      if (OnCommand()) OnCommand()(control, code);
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      ColourRequests().push_back(std::string(message == WM_CTLCOLOREDIT     ? "edit"
                                             : message == WM_CTLCOLORSTATIC ? "static"
                                                                            : "button") +
                                 (WindowFromDC(reinterpret_cast<HDC>(wParam)) == reinterpret_cast<HWND>(lParam)
                                      ? ""
                                      : " other"));
      if (ParentBrush()) return reinterpret_cast<LRESULT>(ParentBrush());
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Each test gets a visible frameless parent at (100, 100), 300 x 200, and
// makes its control as a child of it with id 7.
class ControlTest : public ::testing::Test {
 public:
  static constexpr int kId = 7;
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ParentProcedure;
    wc.hInstance = Instance();
    wc.lpszClassName = "ControlTestParent";
    ASSERT_NE(RegisterClassA(&wc), 0);
    parent_ = CreateWindowExA(0, "ControlTestParent", "parent", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                              nullptr, Instance(), nullptr);
    ASSERT_NE(parent_, nullptr);
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::ResetModalScript();
    Notices().clear();
    ColourRequests().clear();
    Describe() = nullptr;
    OnCommand() = nullptr;
    ParentBrush() = nullptr;
  }
  void TearDown() override {
    if (IsWindow(parent_)) DestroyWindow(parent_);
    EXPECT_TRUE(UnregisterClassA("ControlTestParent", Instance()));
    if (ParentBrush()) DeleteObject(ParentBrush());
    ParentBrush() = nullptr;
    Describe() = nullptr;
    OnCommand() = nullptr;
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::ResetModalScript();
  }
  static HINSTANCE Instance() { return reinterpret_cast<HINSTANCE>(0x6400); }
  HWND Create(const char* className, DWORD style, int width = 100, int height = 24, const char* text = "",
              DWORD exStyle = 0) {
    HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height,
                                   parent_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kId)), Instance(), nullptr);
    EXPECT_NE(control, nullptr);
    return control;
  }
  // Dispatches everything queued, translating keys as a message loop does.
  static void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // The notices so far, which are then forgotten.
  static std::vector<std::string> TakeNotices() {
    std::vector<std::string> taken;
    taken.swap(Notices());
    return taken;
  }
  // A point of the control's client area on the screen.
  static POINT OnScreen(HWND control, int x, int y) {
    POINT point{x, y};
    ClientToScreen(control, &point);
    return point;
  }
  HWND parent_ = nullptr;
};

using Lines = std::vector<std::string>;

}  // namespace ControlTests
