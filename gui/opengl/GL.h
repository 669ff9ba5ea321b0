// OpenGL 1.x and GLU as the system offers them, after <windows.h>, which
// their headers need on Windows; and the tokens newer than OpenGL 1.1 that
// the 3-D view uses.
#pragma once

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#ifndef GL_MULTISAMPLE_ARB
#define GL_MULTISAMPLE_ARB 0x809D
#endif
