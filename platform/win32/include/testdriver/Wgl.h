// Test driver for the stand-in's WGL: the multisample formats a test offers,
// and the rendering contexts alive.
#pragma once

#include <windef.h>

#include <cstddef>
#include <vector>

namespace Win32TestDriver {

// The sample counts of the multisample pixel formats the driver offers;
// formats 2, 3 ... in this order (format 1 is the plain one). With counts,
// wglGetProcAddress ("wglChoosePixelFormatARB") answers the function that
// chooses among them; without (the default) it answers null. Such formats
// draw like the plain one. Windows keep the format they were given.
void SetMultisampleCounts(const std::vector<int>& counts);

// The sample count of the pixel format a window was given: 0 for the plain
// format, -1 for none (or no such window).
int WindowSampleCount(HWND window);

// Rendering contexts made by wglCreateContext and not yet deleted.
int CountGLContexts();

// The bytes of the colour buffers those contexts hold (4 a pixel).
size_t GLBufferBytes();

}  // namespace Win32TestDriver
