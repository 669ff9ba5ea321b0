/*
 * Reads and changes the style words of native windows. The setters and tests share one read
 * helper, and the opacity function builds on the extended-style setter. The state lives in the
 * window, so each call reads it anew.
 */
#include "gui/services/WindowStyles.h"

namespace Pollux {
namespace GUI {

namespace {

DWORD ReadStyle(HWND window, int index) { return static_cast<DWORD>(GetWindowLongPtrA(window, index)); }

void ChangeBits(HWND window, int index, DWORD bits, bool on) {
  const DWORD style = ReadStyle(window, index);
  SetWindowLongPtrA(window, index, static_cast<LONG>(on ? style | bits : style & ~bits));
}

}  // namespace

void SetStyleBits(HWND window, DWORD bits, bool on) { ChangeBits(window, GWL_STYLE, bits, on); }

void SetExStyleBits(HWND window, DWORD bits, bool on) { ChangeBits(window, GWL_EXSTYLE, bits, on); }

// Comparing with the mask demands every bit: for WS_CAPTION, which is WS_BORDER and WS_DLGFRAME
// together, a window with WS_BORDER alone answers false.
bool HasStyleBits(HWND window, DWORD bits) { return (ReadStyle(window, GWL_STYLE) & bits) == bits; }

bool HasExStyleBits(HWND window, DWORD bits) { return (ReadStyle(window, GWL_EXSTYLE) & bits) == bits; }

bool IsChildWindow(HWND window) { return HasStyleBits(window, WS_CHILD); }

bool HasTabStop(HWND window) { return HasStyleBits(window, WS_TABSTOP); }

bool IsWindowNotLayered(HWND window) { return !HasExStyleBits(window, WS_EX_LAYERED); }

void SetLayeredAlpha(HWND window, float opacity) {
  // Truncated toward zero; NaN and negative opacities give 0.
  const float scaled = opacity * 255.0f;
  // The upper limit is tested before the cast, so huge or infinite values never reach the
  // conversion to int. An opacity of 0.5 gives 127.5 and so 127.
  const int alpha = scaled >= 255.0f ? 255 : scaled > 0.0f ? static_cast<int>(scaled) : 0;
  if (alpha >= 255) {
    SetExStyleBits(window, WS_EX_LAYERED, false);
    return;
  }
  // The layered bit must be set first, because SetLayeredWindowAttributes fails on a window
  // without it.
  SetExStyleBits(window, WS_EX_LAYERED, true);
  SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

}  // namespace GUI
}  // namespace Pollux
