/*
 * Turns the raw wParam and lParam of Win32 messages into the values that typed events report. Each
 * getter fetches the native event, takes a parameter as unsigned bits and picks out a word or flag
 * through the helpers below. Nothing is cached, so a result is only as current as the native event
 * behind it.
 */
#include "gui/events/Win32Events.h"

#include <cstdint>

namespace Pollux {
namespace GUI {

namespace {

// The cast through int16_t restores the sign: 0xFFF6 becomes -10 instead of 65526, which matters
// for coordinates left of or above the origin.
int LowWordSigned(uintptr_t value) { return static_cast<int16_t>(value & 0xFFFF); }
int HighWordSigned(uintptr_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }
int LowWord(uintptr_t value) { return static_cast<int>(value & 0xFFFF); }
int HighWord(uintptr_t value) { return static_cast<int>((value >> 16) & 0xFFFF); }

uintptr_t WParamBits(const INativeEvent& native) { return static_cast<uintptr_t>(native.GetWParam()); }
uintptr_t LParamBits(const INativeEvent& native) { return static_cast<uintptr_t>(native.GetLParam()); }

}  // namespace

Core::C2DPoint CWin32PositionEvent::GetPosition() const {
  const uintptr_t lParam = LParamBits(GetNativeEvent());
  return Core::C2DPoint(LowWordSigned(lParam), HighWordSigned(lParam));
}

bool CWin32MouseEvent::IsKeyDown(EModifierKey key) const { return IsModifierKeyDown(key); }

bool CWin32MouseEvent::IsButtonDown(int button) const {
  uintptr_t mask = 0;
  switch (button) {
    case 0:
      mask = MK_LBUTTON;
      break;
    case 1:
      mask = MK_RBUTTON;
      break;
    case 2:
      mask = MK_MBUTTON;
      break;
    case 3:
      // Both extra buttons share number 3, and either one being down is enough.
      mask = MK_XBUTTON1 | MK_XBUTTON2;
      break;
    default:
      return false;
  }
  return (WParamBits(GetNativeEvent()) & mask) != 0;
}

bool CWin32MouseEvent::IsAnyButtonDown() const {
  return (WParamBits(GetNativeEvent()) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2)) != 0;
}

// Integer division drops partial steps: a delta of 240 gives 2, -120 gives -1 and 60 gives 0.
int CWin32MouseWheelEvent::GetWheelSteps() const { return HighWordSigned(WParamBits(GetNativeEvent())) / WHEEL_DELTA; }

bool CWin32MouseWheelEvent::IsKeyDown(EModifierKey key) const { return IsModifierKeyDown(key); }

EKeyCode CWin32KeyEvent::GetKeyCode() const {
  const INativeEvent& native = GetNativeEvent();
  // Must come before the translation, since WM_CHAR carries a character: 'a' is 0x61, which as a
  // virtual key is numpad 1.
  if (native.GetMessage() == WM_CHAR) return kKeyCharacter;
  return TranslateVirtualKey(native.GetWParam());
}

char CWin32KeyEvent::GetCharacter() const {
  const INativeEvent& native = GetNativeEvent();
  // Key presses and releases carry no character, so 0xFF stands in for one.
  if (native.GetMessage() != WM_CHAR) return static_cast<char>(0xFF);
  return static_cast<char>(WParamBits(native) & 0xFF);
}

bool CWin32KeyEvent::IsKeyDown(EModifierKey key) const { return IsModifierKeyDown(key); }

int CWin32KeyEvent::GetRepeatCount() const { return LowWord(LParamBits(GetNativeEvent())); }

Core::C2DSize CWin32SizeEvent::GetSize() const {
  const uintptr_t lParam = LParamBits(GetNativeEvent());
  return Core::C2DSize(LowWordSigned(lParam), HighWordSigned(lParam));
}

bool CWin32EnableEvent::IsEnabled() const { return GetNativeEvent().GetWParam() == 1; }

// For Ctrl+F5 lParam is 0x00740002: the key is 0x74 and GetModifiers gives 2, MOD_CONTROL.
int CWin32HotKeyEvent::GetVirtualKey() const { return HighWord(LParamBits(GetNativeEvent())); }

int CWin32HotKeyEvent::GetModifiers() const { return LowWord(LParamBits(GetNativeEvent())); }

Core::C2DRectangle CWin32OpenEvent::GetCreateRectangle() const {
  // The structure is valid only while WM_CREATE is being handled, so call this during that
  // message.
  const auto* create = reinterpret_cast<const CREATESTRUCTA*>(GetNativeEvent().GetLParam());
  if (!create) return Core::C2DRectangle();
  return Core::C2DRectangle(create->x, create->y, create->cx, create->cy);
}

}  // namespace GUI
}  // namespace Pollux
