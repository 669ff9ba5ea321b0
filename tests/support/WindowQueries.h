// What a test reads of the stand-in's windows: a window's class and text,
// and its direct children of one class.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace TestSupport {

inline std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

inline std::string TextOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

// The direct children of a window of one class (all with an empty name), in
// their z-order.
inline std::vector<HWND> ChildWindowsOf(HWND parent, const char* className = "") {
  std::vector<HWND> found;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!*className || ClassOf(child) == className) found.push_back(child);
  }
  return found;
}

}  // namespace TestSupport
