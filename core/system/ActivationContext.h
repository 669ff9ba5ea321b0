// The library's activation context: made once from the library's manifest
// (its resource 2, which depends on the common controls of version 6), and
// active on the calling thread around the library's calls that register
// window classes, create windows, show message boxes, template dialogs and
// the common file dialogs, and initialise the common controls, so that the
// controls take the look the manifest asks for. Without a manifest, or when
// the context cannot be made, those calls run plainly.
#pragma once

#include <windows.h>

namespace Pollux {
namespace System {

// The context, made at first use; INVALID_HANDLE_VALUE when there is none.
HANDLE GetLibraryActivationContext();

// Keeps the library's context active on the calling thread for its
// lifetime, however the scope is left.
class CActivationContextScope {
 public:
  CActivationContextScope();
  ~CActivationContextScope();
  CActivationContextScope(const CActivationContextScope&) = delete;
  CActivationContextScope& operator=(const CActivationContextScope&) = delete;

 private:
  ULONG_PTR m_cookie = 0;
  bool m_active = false;
};

// Runs call inside the library's activation context and returns its result.
template <class Call>
auto CallInActivationContext(Call call) -> decltype(call()) {
  CActivationContextScope scope;
  return call();
}

}  // namespace System
}  // namespace Pollux
