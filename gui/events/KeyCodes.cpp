/*
 * Translates virtual keys to key codes and, the other way, modifiers to virtual keys; the modifier
 * test builds on the second.
 */
#include "gui/events/KeyCodes.h"

namespace Pollux {
namespace GUI {

EKeyCode TranslateVirtualKey(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_RETURN:
      return kKeyReturn;
    case VK_SPACE:
      return kKeySpace;
    case VK_TAB:
      return kKeyTab;
    case VK_ESCAPE:
      return kKeyEscape;
    case VK_SHIFT:
      return kKeyShift;
    case VK_MENU:
      return kKeyAlt;
    case VK_UP:
      return kKeyUp;
    case VK_DOWN:
      return kKeyDown;
    case VK_LEFT:
      return kKeyLeft;
    case VK_RIGHT:
      return kKeyRight;
    case VK_PRIOR:
      return kKeyPageUp;
    case VK_NEXT:
      return kKeyPageDown;
    case VK_DELETE:
      return kKeyDelete;
    case VK_BACK:
      return kKeyBackspace;
    // Control ends up here, although Shift and Alt have codes.
    default:
      return kKeyOther;
  }
}

int TranslateModifierKey(EModifierKey key) {
  switch (key) {
    case kModifierAlt:
      return VK_MENU;
    case kModifierShift:
      return VK_SHIFT;
    case kModifierControl:
      return VK_CONTROL;
    default:
      return 0;
  }
}

bool IsModifierKeyDown(EModifierKey key) {
  const int virtualKey = TranslateModifierKey(key);
  // GetKeyState sets the high bit while the key is down and bit 0 when it is toggled; the mask
  // leaves bit 0 out, so 0x0001 reads as up.
  return virtualKey != 0 && (GetKeyState(virtualKey) & 0xFF80) != 0;
}

}  // namespace GUI
}  // namespace Pollux
