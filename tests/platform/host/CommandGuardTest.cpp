#include "platform/host/program/CommandGuard.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

TEST(CommandGuard, AnAllocationFailureEndsTheCommandWithAClearError) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunCommandGuarded("render", []() -> int { throw std::bad_alloc(); }), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("tracewell-host render: out of memory", 0), 0u) << said;

  EXPECT_EQ(RunCommandGuarded("chunk", [] { return 3; }), 3) << "the command's own status otherwise";
}

}  // namespace
