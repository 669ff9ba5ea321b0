/*
 * Loads OSMesa at most once per process and publishes its GL functions in a table of atomics that
 * the GL entry points read. LoadMesa resolves the context functions and every listed GL name, and
 * stores the addresses only when all were found, so the table is either wholly null or filled from
 * one library. Later calls get the same answer, a failure included.
 */
#include "platform/win32/wgl/MesaLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace Win32Wgl {

std::atomic<GLEntry> g_glEntries[kGLFunctionCount];

namespace {

// The soname Debian's libosmesa6 installs.
constexpr const char* kLibraryName = "libOSMesa.so.8";

// Built from the same list as the GLFunctionIndex enum, so position i names the function that
// belongs in g_glEntries[i].
const char* const kGLNames[kGLFunctionCount] = {
#define GL_FUNCTION(result, name, parameters, arguments) #name,
#include "platform/win32/wgl/GLFunctions.h"
#undef GL_FUNCTION
};

template <class Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

MesaLibrary* Load() {
  // Local: its GL functions are reached through ours only.
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "Win32 stand-in: OpenGL is not available: %s\n", dlerror());
    return nullptr;
  }
  static MesaLibrary mesa;
  GLEntry entries[kGLFunctionCount];
  bool found = Find(library, "OSMesaCreateContextExt", mesa.createContext) &&
               Find(library, "OSMesaDestroyContext", mesa.destroyContext) &&
               Find(library, "OSMesaMakeCurrent", mesa.makeCurrent) &&
               Find(library, "OSMesaGetProcAddress", mesa.getProcAddress) && Find(library, "glFinish", mesa.finish);
  // Resolved into a local array first: one missing name gives up the whole library with nothing
  // published.
  for (int i = 0; found && i < kGLFunctionCount; ++i) found = Find(library, kGLNames[i], entries[i]);
  if (!found) {
    std::fprintf(stderr, "Win32 stand-in: OpenGL is not available: %s lacks a function\n", kLibraryName);
    dlclose(library);
    return nullptr;
  }
  // The library stays loaded for the life of the process.
  for (int i = 0; i < kGLFunctionCount; ++i) g_glEntries[i].store(entries[i], std::memory_order_release);
  return &mesa;
}

}  // namespace

const MesaLibrary* LoadMesa() {
  static std::once_flag once;
  static MesaLibrary* mesa = nullptr;
  std::call_once(once, [] { mesa = Load(); });
  return mesa;
}

}  // namespace Win32Wgl
