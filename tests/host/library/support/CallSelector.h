// Calls a routine of the library as the host does: by selector, through the
// routine descriptor, with the selector's arguments.
#pragma once

#include "host/library/dispatch/RoutineDescriptor.h"

#include <gtest/gtest.h>

#include <cstdint>

template <typename... Args>
int32_t CallSelector(uint32_t selector, Args... args) {
  PIRoutine routine = nullptr;
  EXPECT_EQ(_PI_GetRoutineDescriptor(selector, &routine), 0) << selector;
  return routine ? reinterpret_cast<int32_t (*)(Args...)>(routine)(args...) : -1;
}
