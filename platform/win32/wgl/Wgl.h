// What the WGL calls share: the window a DC draws into, the pixel format
// given to a window, and the multisample formats the test driver offers.
#pragma once

#include <windows.h>

namespace Win32Wgl {

// The window of a window DC; null with ERROR_INVALID_HANDLE for a handle
// that is no DC, with ERROR_INVALID_PIXEL_FORMAT for a DC of no window.
HWND WindowOfDC(HDC dc);
// The pixel format set on a window; 0 when none (or no such window).
int WindowPixelFormat(HWND window);

// wglChoosePixelFormatARB, as wglGetProcAddress hands it out while the test
// driver offers multisample formats.
BOOL WINAPI ChoosePixelFormatARB(HDC dc, const int* intAttributes, const FLOAT* floatAttributes, UINT maxFormats,
                                 int* formats, UINT* formatCount);
// Whether the test driver offers multisample formats.
bool HasMultisampleFormats();

}  // namespace Win32Wgl
