// Host calls: a call object holds one group operation with the host's
// arguments; the runner executes it on the library's group, inside the group's
// call hooks when asked, and turns every failure into a host error code.
#pragma once

#include "host/library/entry/LibraryEntry.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"

#include <cstdint>
#include <tuple>
#include <utility>

struct SGenFuncRetLong {
  virtual int32_t Execute() = 0;

 protected:
  ~SGenFuncRetLong() = default;
};

// Reads the library's group at the moment of the call; -7003 while there is none.
inline CProcessGroupInterface& CurrentGroup() {
  CProcessGroupInterface* group = GetLibraryGroup();
  if (group == nullptr) throw CDAEError(DAEErrorCode::kNoProcessGroup);
  return *group;
}

// One class per argument-type list: a group operation and its arguments.
template <typename... Args>
struct SArgGroupFunc final : SGenFuncRetLong {
  typedef int32_t (CProcessGroupInterface::*Operation)(Args...);

  SArgGroupFunc(Operation operation, Args... args) : operation_(operation), args_(args...) {}

  int32_t Execute() override {
    CProcessGroupInterface& group = CurrentGroup();
    return std::apply([&](Args... args) { return (group.*operation_)(args...); }, args_);
  }

 private:
  Operation operation_;
  std::tuple<Args...> args_;
};

using S0ArgGroupFunc = SArgGroupFunc<>;
template <typename A>
using S1ArgGroupFunc = SArgGroupFunc<A>;
template <typename A, typename B>
using S2ArgGroupFunc = SArgGroupFunc<A, B>;
template <typename A, typename B, typename C>
using S3ArgGroupFunc = SArgGroupFunc<A, B, C>;
template <typename A, typename B, typename C, typename D>
using S4ArgGroupFunc = SArgGroupFunc<A, B, C, D>;
template <typename A, typename B, typename C, typename D, typename E>
using S5ArgGroupFunc = SArgGroupFunc<A, B, C, D, E>;
template <typename A, typename B, typename C, typename D, typename E, typename F>
using S6ArgGroupFunc = SArgGroupFunc<A, B, C, D, E, F>;

// Runs the functor: its result, or the code of what it threw (a library error
// its own code, an allocation failure -9006, anything else -7401).
int32_t ExecuteHostCall(SGenFuncRetLong& functor) noexcept;

// Runs the functor, inside the group's call hooks when hooks is set and the
// interface version is not 0. Never throws.
int32_t RunHostCall(SGenFuncRetLong& functor, bool resourceScope, bool hooks) noexcept;
inline int32_t RunHookedHostCall(SGenFuncRetLong& functor, bool resourceScope) noexcept {
  return RunHostCall(functor, resourceScope, true);
}
inline int32_t RunUnhookedHostCall(SGenFuncRetLong& functor, bool resourceScope) noexcept {
  return RunHostCall(functor, resourceScope, false);
}
