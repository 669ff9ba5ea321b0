// The OSMesa library, loaded when the first pixel format or context is asked
// for: what WGL renders with, and where every GL call of the process goes.
// Loading it takes a while (it brings LLVM), so processes that never draw in
// 3-D never load it.
#pragma once

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define WIN32_WGL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WIN32_WGL_LEAK_CHECKED 1
#endif
#endif
#ifdef WIN32_WGL_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace Win32Wgl {

struct MesaLibrary {
  decltype(&OSMesaCreateContextExt) createContext = nullptr;
  decltype(&OSMesaDestroyContext) destroyContext = nullptr;
  decltype(&OSMesaMakeCurrent) makeCurrent = nullptr;
  decltype(&OSMesaGetProcAddress) getProcAddress = nullptr;
  decltype(&glFinish) finish = nullptr;
};

// Around each call into OSMesa, its context functions and GL's: what the
// library allocates and keeps to itself (its screen, a framebuffer for every
// size a context was bound to, vertex buffers) is not the leak checker's
// business.
struct MesaCall {
#ifdef WIN32_WGL_LEAK_CHECKED
  __lsan::ScopedDisabler ownedByTheLibrary;
#else
  // Not a trivial type, so that a scope's guard is no unused variable.
  MesaCall() {}
  ~MesaCall() {}
#endif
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
