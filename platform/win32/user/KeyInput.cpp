// Injected key input and TranslateMessage's characters for a US layout.
#include "platform/win32/user/PointerInput.h"
#include "platform/win32/user/UserState.h"

#include "testdriver/Input.h"
#include "testdriver/User.h"

namespace Win32StandIn {

namespace {

// The extended flag tells apart keys that share a code: left and right Control are both 0x1D.
struct ScanCode {
  int virtualKey;
  BYTE code;
  bool extended;
};

// Set-1 scan codes of a US keyboard, for the keys tests press.
const ScanCode kScanCodes[] = {
    {VK_ESCAPE, 0x01, false}, {VK_BACK, 0x0E, false},   {VK_TAB, 0x0F, false},     {VK_RETURN, 0x1C, false},
    {VK_CONTROL, 0x1D, false}, {VK_LCONTROL, 0x1D, false}, {VK_RCONTROL, 0x1D, true}, {VK_SHIFT, 0x2A, false},
    {VK_LSHIFT, 0x2A, false}, {VK_RSHIFT, 0x36, false},  {VK_MENU, 0x38, false},    {VK_LMENU, 0x38, false},
    {VK_RMENU, 0x38, true},   {VK_SPACE, 0x39, false},   {VK_F1, 0x3B, false},      {VK_PRIOR, 0x49, true},
    {VK_NEXT, 0x51, true},    {VK_LEFT, 0x4B, true},     {VK_UP, 0x48, true},       {VK_RIGHT, 0x4D, true},
    {VK_DOWN, 0x50, true},    {VK_DELETE, 0x53, true},   {VK_OEM_1, 0x27, false},   {VK_OEM_PLUS, 0x0D, false},
    {VK_OEM_COMMA, 0x33, false}, {VK_OEM_MINUS, 0x0C, false}, {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false},
    {VK_OEM_3, 0x29, false},  {VK_OEM_4, 0x1A, false},   {VK_OEM_5, 0x2B, false},   {VK_OEM_6, 0x1B, false},
    {VK_OEM_7, 0x28, false},
};

// A letter's index plus 0x10 is its scan code, and the nulls fill the codes between the rows. Q at
// 0 gives 0x10, A at 14 gives 0x1E and Z at 28 gives 0x2C, so the padding must keep its length.
const char kLetterRows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";

// Packs a key message's lParam: repeat count in bits 0 to 15, scan code from bit 16, extended in
// bit 24, previous state in bit 30, release in bit 31. Releasing VK_UP gives 0xC1480001. A key
// found in no table keeps scan code 0.
LPARAM KeyParam(int virtualKey, int repeatCount, bool wasDown, bool up) {
  BYTE code = 0;
  bool extended = false;
  if (virtualKey >= '1' && virtualKey <= '9') {
    code = static_cast<BYTE>(0x02 + virtualKey - '1');
  } else if (virtualKey == '0') {
    // The 0 key sits after 9 on the keyboard, so it follows 9's 0x0A.
    code = 0x0B;
  } else if (virtualKey >= 'A' && virtualKey <= 'Z') {
    for (size_t i = 0; i < sizeof(kLetterRows); ++i) {
      if (kLetterRows[i] == virtualKey) code = static_cast<BYTE>(0x10 + i);
    }
  } else {
    for (const ScanCode& entry : kScanCodes) {
      if (entry.virtualKey == virtualKey) {
        code = entry.code;
        extended = entry.extended;
        break;
      }
    }
  }
  DWORD value = static_cast<DWORD>(repeatCount & 0xFFFF) | (DWORD{code} << 16);
  if (extended) value |= 1u << 24;
  if (wasDown) value |= 1u << 30;
  if (up) value |= 1u << 31;
  return static_cast<LPARAM>(value);
}

bool Down(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// The character a key gives with the key table's Shift and Control; 0 for
// none.
int CharacterOf(int virtualKey) {
  const bool shift = Down(VK_SHIFT), control = Down(VK_CONTROL);
  // Alt suppresses every character, also together with Control.
  if (Down(VK_MENU)) return 0;
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    // Control is tested before Shift, so Ctrl+C and Ctrl+Shift+C both give 3.
    if (control) return virtualKey - 'A' + 1;
    return shift ? virtualKey : virtualKey - 'A' + 'a';
  }
  if (control) return 0;
  // The string is indexed by digit: Shift+2 picks '@' at index 2.
  if (virtualKey >= '0' && virtualKey <= '9') return shift ? ")!@#$%^&*("[virtualKey - '0'] : virtualKey;
  struct Symbol {
    int virtualKey;
    char plain, shifted;
  };
  static const Symbol kSymbols[] = {
      {VK_SPACE, ' ', ' '},     {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
      {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},
      {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
  };
  for (const Symbol& symbol : kSymbols) {
    if (symbol.virtualKey == virtualKey) return shift ? symbol.shifted : symbol.plain;
  }
  // Shift makes no difference here: Shift+Tab still gives 9.
  switch (virtualKey) {
    case VK_RETURN:
      return 13;
    case VK_TAB:
      return 9;
    case VK_ESCAPE:
      return 27;
    case VK_BACK:
      return 8;
    default:
      return 0;
  }
}

}  // namespace
}  // namespace Win32StandIn

using namespace Win32StandIn;

namespace Win32TestDriver {

// The previous state must be read before SetKeyDown, or bit 30 would be set on every press. The
// key state changes at once, even with no target window, while the message waits in the queue.
void PressKey(int virtualKey, int repeatCount) {
  const bool wasDown = Down(virtualKey);
  SetKeyDown(virtualKey, true);
  if (HWND target = KeyboardTarget()) {
    PostMessageA(target, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), KeyParam(virtualKey, repeatCount, wasDown, false));
  }
}

void ReleaseKey(int virtualKey) {
  SetKeyDown(virtualKey, false);
  if (HWND target = KeyboardTarget()) {
    PostMessageA(target, WM_KEYUP, static_cast<WPARAM>(virtualKey), KeyParam(virtualKey, 1, true, true));
  }
}

// Both messages are only posted, so the key already reads as up when the thread gets to them. A
// modifier has to stay down until TranslateMessage has seen the key it modifies.
void TapKey(int virtualKey) {
  PressKey(virtualKey);
  ReleaseKey(virtualKey);
}

void TypeText(const std::string& text) {
  HWND target = KeyboardTarget();
  if (!target) return;
  // Goes straight to WM_CHAR, without key state or TranslateMessage. The cast through unsigned
  // char keeps a byte such as 0xE9 from being sign-extended.
  for (char c : text) PostMessageA(target, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
}

}  // namespace Win32TestDriver

// Returns TRUE for a key message whether or not a character came of it. The modifiers are read
// now, not as they were when the key was posted. A repeat count of 3 yields one WM_CHAR, whose
// copied lParam carries the 3.
BOOL WINAPI TranslateMessage(const MSG* message) {
  if (!message) return FALSE;
  switch (message->message) {
    case WM_KEYDOWN: {
      const int character = CharacterOf(static_cast<int>(message->wParam));
      if (character) PostMessageA(message->hwnd, WM_CHAR, static_cast<WPARAM>(character), message->lParam);
      return TRUE;
    }
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      return TRUE;
    default:
      return FALSE;
  }
}
