// A window class for the USER tests whose procedure writes the messages that
// matter here as lines ("b:SETFOCUS a", "w:SIZE 784x561"), naming windows by
// the name each test gives them; other handles read "null" or "?".
#pragma once

#include <windows.h>

#include "testdriver/User.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace UserTest {

class Log {
 public:
  static Log& Get() {
    static Log log;
    return log;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> taken;
    taken.swap(lines_);
    return taken;
  }
  void Name(HWND window, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    names_[window] = name;
  }
  std::string NameOf(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!window) return "null";
    auto found = names_.find(window);
    return found == names_.end() ? "?" : found->second;
  }
  void Add(HWND window, const std::string& text) {
    const std::string line = NameOf(window) + ":" + text;
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::map<HWND, std::string> names_;
};

inline LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Log& log = Log::Get();
  switch (message) {
    case WM_NCCREATE:
      log.Name(window, reinterpret_cast<CREATESTRUCTA*>(lParam)->lpszName);
      break;
    case WM_SIZE:
      log.Add(window, "SIZE " + std::to_string(static_cast<short>(LOWORD(lParam))) + "x" +
                          std::to_string(static_cast<short>(HIWORD(lParam))));
      break;
    case WM_MOVE:
      log.Add(window, "MOVE " + std::to_string(static_cast<short>(LOWORD(lParam))) + "," +
                          std::to_string(static_cast<short>(HIWORD(lParam))));
      break;
    case WM_SETFOCUS:
      log.Add(window, "SETFOCUS " + log.NameOf(reinterpret_cast<HWND>(wParam)));
      break;
    case WM_KILLFOCUS:
      log.Add(window, "KILLFOCUS " + log.NameOf(reinterpret_cast<HWND>(wParam)));
      break;
    case WM_ENABLE:
      log.Add(window, "ENABLE " + std::to_string(wParam));
      break;
    case WM_CAPTURECHANGED:
      log.Add(window, "CAPTURECHANGED " + log.NameOf(reinterpret_cast<HWND>(lParam)));
      break;
    case WM_DESTROY:
      log.Add(window, "DESTROY");
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x6000);
constexpr char kClassName[] = "UserTestWindow";

// Registers the class (a window is named after its window name) and destroys
// the windows it made after each test.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &RecordingProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&wc), 0);
    Log::Get().Clear();
    Win32TestDriver::ReleaseAllKeys();
  }
  void TearDown() override {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      if (IsWindow(*it)) DestroyWindow(*it);
    }
    EXPECT_TRUE(UnregisterClassA(kClassName, kInstance));
    Win32TestDriver::ReleaseAllKeys();
  }
  HWND Create(const std::string& name, DWORD style = 0, HWND parent = nullptr, int x = 0, int y = 0, int width = 100,
              int height = 100, DWORD exStyle = 0) {
    HWND window =
        CreateWindowExA(exStyle, kClassName, name.c_str(), style, x, y, width, height, parent, nullptr, kInstance, nullptr);
    EXPECT_NE(window, nullptr) << name;
    created_.push_back(window);
    return window;
  }
  // The handle of a window already destroyed: handles are never reused, so it
  // names no window whatever this process made before (a made-up number may).
  HWND Gone() {
    HWND window = CreateWindowExA(0, kClassName, "gone", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr);
    EXPECT_NE(window, nullptr);
    DestroyWindow(window);
    Log::Get().Clear();
    return window;
  }
  // The lines written so far, and a fresh start.
  std::vector<std::string> Lines() { return Log::Get().Take(); }
  void Quiet() { Log::Get().Clear(); }

  std::vector<HWND> created_;
};

}  // namespace UserTest
