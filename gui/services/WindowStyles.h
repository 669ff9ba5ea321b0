// Style bits of native windows, and the layered-window opacity.
#pragma once

#include <windows.h>

namespace Pollux {
namespace GUI {

// Read the style (GWL_STYLE) or extended style (GWL_EXSTYLE), set or clear
// the bits, write the value back.
void SetStyleBits(HWND window, DWORD bits, bool on);
void SetExStyleBits(HWND window, DWORD bits, bool on);
// Whether all the bits are set.
bool HasStyleBits(HWND window, DWORD bits);
bool HasExStyleBits(HWND window, DWORD bits);
// WS_CHILD.
bool IsChildWindow(HWND window);
// WS_TABSTOP.
bool HasTabStop(HWND window);
// WS_EX_LAYERED is clear.
bool IsWindowNotLayered(HWND window);

// Alpha = opacity x 255, truncated. At 255 or more the window stops being
// layered; below, it becomes layered with that constant alpha (LWA_ALPHA).
void SetLayeredAlpha(HWND window, float opacity);

}  // namespace GUI
}  // namespace Pollux
