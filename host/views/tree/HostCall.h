// Calls one host extension operation by its accessor (DigiExt::SetPort, ...);
// an operation the host does not offer does nothing and answers zero.
#pragma once

#include <utility>

template <typename Operation, typename... Arguments>
auto HostCall(Operation operation, Arguments&&... arguments)
    -> decltype(operation()(std::forward<Arguments>(arguments)...)) {
  using Result = decltype(operation()(std::forward<Arguments>(arguments)...));
  auto proc = operation();
  if (!proc) return Result();
  return proc(std::forward<Arguments>(arguments)...);
}
