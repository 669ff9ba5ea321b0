// The framework's key codes and modifier keys, and their translation from
// and to Win32 virtual keys.
#pragma once

#include <windows.h>

namespace Pollux {
namespace GUI {

// What a key event reports. Only the keys below have codes of their own;
// every other virtual key is kKeyOther, and every WM_CHAR is kKeyCharacter.
enum EKeyCode : int {
  kKeyCharacter = 0,
  kKeyReturn = 1,
  kKeySpace = 2,
  kKeyTab = 3,
  kKeyEscape = 4,
  kKeyShift = 5,
  kKeyAlt = 6,
  kKeyUp = 7,
  kKeyDown = 8,
  kKeyLeft = 9,
  kKeyRight = 10,
  kKeyPageUp = 11,
  kKeyPageDown = 12,
  kKeyDelete = 13,
  kKeyBackspace = 14,
  kKeyOther = 15,
};

// The argument of every event's IsKeyDown.
enum EModifierKey : int {
  kModifierAlt = 0,
  kModifierShift = 1,
  kModifierControl = 2,
};

// The key code of a virtual key.
EKeyCode TranslateVirtualKey(WPARAM virtualKey);

// The virtual key of a modifier: VK_MENU, VK_SHIFT, VK_CONTROL; any other
// value gives 0, which never reads as down.
int TranslateModifierKey(EModifierKey key);

// Whether the modifier is down now (GetKeyState of its virtual key, masked
// with 0xFF80).
bool IsModifierKeyDown(EModifierKey key);

}  // namespace GUI
}  // namespace Pollux
