// Menus: one table of their own, under a lock of their own (never the
// window system's). Menus.cpp keeps it; the pop-up tracking reads it.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

namespace Win32StandIn {

struct MenuItem {
  UINT type = MFT_STRING;
  UINT state = 0;
  UINT id = 0;
  HMENU subMenu = nullptr;
  ULONG_PTR data = 0;
  bool hasText = false;
  std::string text;
  HBITMAP bitmap = nullptr;
};

struct Menu {
  bool popup = false;
  DWORD style = 0;
  std::vector<MenuItem> items;
};

// The lock every menu call holds while it reads or changes menus.
std::mutex& MenuMutex();
// The menu, or null (with ERROR_INVALID_MENU_HANDLE); the lock must be held.
Menu* FindMenuLocked(HMENU menu);

}  // namespace Win32StandIn
