#include "host/library/dispatch/HostCall.h"

#include <new>

namespace {

// Runs a step that may throw, mapping what it throws as a host call would.
template <typename Step>
int32_t Guarded(Step step) noexcept {
  try {
    return step();
  } catch (const CDAEError& error) {
    return error.GetCode();
  } catch (const std::bad_alloc&) {
    return DAEErrorCode::kOutOfMemory;
  } catch (...) {
    return DAEErrorCode::kUnexpected;
  }
}

}  // namespace

int32_t ExecuteHostCall(SGenFuncRetLong& functor) noexcept {
  return Guarded([&] { return functor.Execute(); });
}

int32_t RunHostCall(SGenFuncRetLong& functor, bool resourceScope, bool hooks) noexcept {
  CProcessGroupInterface* group = GetLibraryGroup();
  const bool hooked = hooks && group != nullptr && GetInterfaceVersion() != 0;
  if (hooked) {
    // A hook that fails stops the call before it runs.
    const int32_t entered = Guarded([&] {
      group->EnterCall();
      return 0;
    });
    if (entered != 0) return entered;
  }
  int32_t result;
  if (resourceScope) {
    CPlugInResourceScope scope;
    result = ExecuteHostCall(functor);
  } else {
    result = ExecuteHostCall(functor);
  }
  if (hooked) {
    const int32_t left = Guarded([&] {
      group->LeaveCall();
      return 0;
    });
    if (result == 0) result = left;
  }
  return result;
}
