// The key state the test driver sets, and the keyboard calls that have
// nothing to do here: no hot key is ever registered and no accelerator
// table exists.
#include <windows.h>

#include "testdriver/User.h"

#include <atomic>

namespace {

std::atomic<bool> keysDown[256];

bool IsDown(int virtualKey) { return virtualKey > 0 && virtualKey < 255 && keysDown[virtualKey].load(); }

SHORT ReadKey(int virtualKey) {
  bool down = IsDown(virtualKey);
  switch (virtualKey) {
    case VK_SHIFT:
      down = down || IsDown(VK_LSHIFT) || IsDown(VK_RSHIFT);
      break;
    case VK_CONTROL:
      down = down || IsDown(VK_LCONTROL) || IsDown(VK_RCONTROL);
      break;
    case VK_MENU:
      down = down || IsDown(VK_LMENU) || IsDown(VK_RMENU);
      break;
  }
  return down ? static_cast<SHORT>(0x8000) : 0;
}

}  // namespace

namespace Win32TestDriver {

void SetKeyDown(int virtualKey, bool down) {
  if (virtualKey > 0 && virtualKey < 255) keysDown[virtualKey] = down;
}

void ReleaseAllKeys() {
  for (auto& key : keysDown) key = false;
}

}  // namespace Win32TestDriver

SHORT WINAPI GetKeyState(int virtualKey) { return ReadKey(virtualKey); }

SHORT WINAPI GetAsyncKeyState(int virtualKey) { return ReadKey(virtualKey); }

BOOL WINAPI UnregisterHotKey(HWND, int) {
  SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
  return FALSE;
}

int WINAPI TranslateAcceleratorA(HWND, HACCEL, LPMSG) { return 0; }
