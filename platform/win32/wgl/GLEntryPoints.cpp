// The GL functions of GLFunctions.h, each forwarding to OSMesa's. Before the
// library is loaded no context can be current, and a GL call without a
// current context does nothing (answering 0), as on Windows. GL calls, too,
// make the library allocate what it keeps (vertex buffers among them).
#include "platform/win32/wgl/MesaLibrary.h"

using Win32Wgl::g_glEntries;

namespace {

// What a call without a current context answers.
template <class Result>
Result Nothing() {
  return Result();
}
template <>
void Nothing<void>() {}

}  // namespace

#define GL_FUNCTION(result, name, parameters, arguments)                                              \
  extern "C" result GLAPIENTRY name parameters {                                                      \
    using Function = result(GLAPIENTRY*) parameters;                                                  \
    const auto function =                                                                             \
        reinterpret_cast<Function>(g_glEntries[Win32Wgl::kIndexOf_##name].load(std::memory_order_acquire)); \
    if (!function) return Nothing<result>();                                                            \
    Win32Wgl::MesaCall call;                                                                          \
    return function arguments;                                                                        \
  }
#include "platform/win32/wgl/GLFunctions.h"
#undef GL_FUNCTION
