#include "core/system/ActivationContext.h"

#include "core/system/ModulePath.h"

#include <atomic>
#include <mutex>

namespace Pollux {
namespace System {
namespace {

std::once_flag g_made;
std::atomic<HANDLE> g_context{INVALID_HANDLE_VALUE};

// Gives the context back as the library unloads; a scope opened after that
// runs its call plainly.
struct CContextRelease {
  ~CContextRelease() {
    HANDLE context = g_context.exchange(INVALID_HANDLE_VALUE);
    if (context != INVALID_HANDLE_VALUE) ReleaseActCtx(context);
  }
} g_release;

void MakeContext() {
  CoreUtilities::ModulePath module;
  CoreUtilities::ConstructModulePath(module);
  if (!CoreUtilities::GetModulePathHandle(module)) return;
  ACTCTXA record = {};
  record.cbSize = sizeof record;
  record.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
  record.lpResourceName = ISOLATIONAWARE_MANIFEST_RESOURCE_ID;
  record.hModule = CoreUtilities::GetModulePathHandle(module);
  g_context = CreateActCtxA(&record);
}

}  // namespace

HANDLE GetLibraryActivationContext() {
  std::call_once(g_made, MakeContext);
  return g_context;
}

// Neither making nor entering nor leaving the context touches the error the
// caller reads after the call it wraps.
CActivationContextScope::CActivationContextScope() {
  const DWORD error = GetLastError();
  HANDLE context = GetLibraryActivationContext();
  if (context != INVALID_HANDLE_VALUE) m_active = ActivateActCtx(context, &m_cookie) == TRUE;
  SetLastError(error);
}

CActivationContextScope::~CActivationContextScope() {
  if (!m_active) return;
  const DWORD error = GetLastError();
  DeactivateActCtx(0, m_cookie);
  SetLastError(error);
}

}  // namespace System
}  // namespace Pollux
