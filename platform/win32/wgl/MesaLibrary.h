// The OSMesa library, loaded when the first pixel format or context is asked
// for: what WGL renders with, and where every GL call of the process goes.
// Loading it takes a while (it brings LLVM), so processes that never draw in
// 3-D never load it.
#pragma once

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <atomic>

namespace Win32Wgl {

struct MesaLibrary {
  decltype(&OSMesaCreateContextExt) createContext = nullptr;
  decltype(&OSMesaDestroyContext) destroyContext = nullptr;
  decltype(&OSMesaMakeCurrent) makeCurrent = nullptr;
  decltype(&OSMesaGetProcAddress) getProcAddress = nullptr;
  decltype(&glFinish) finish = nullptr;
};

// The library, loaded on the first call; null when it cannot be loaded (the
// failure is reported once on standard error).
const MesaLibrary* LoadMesa();

// The GL functions of GLFunctions.h, by position; null until LoadMesa has
// loaded the library.
enum GLFunctionIndex {
#define GL_FUNCTION(result, name, parameters, arguments) kIndexOf_##name,
#include "platform/win32/wgl/GLFunctions.h"
#undef GL_FUNCTION
  kGLFunctionCount
};
using GLEntry = void (*)();
extern std::atomic<GLEntry> g_glEntries[kGLFunctionCount];

}  // namespace Win32Wgl
