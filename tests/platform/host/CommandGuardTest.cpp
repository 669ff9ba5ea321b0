/*
 * Checks how a command's outcome becomes an exit status: a failed allocation or thread start gives
 * 1 and a message on stderr, and otherwise the command's own status is returned.
 */
#include "platform/host/program/CommandGuard.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <system_error>

namespace {

TEST(CommandGuard, AnAllocationOrThreadFailureEndsTheCommandWithAClearError) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunCommandGuarded("render", []() -> int { throw std::bad_alloc(); }), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(said.rfind("tracewell-host render: out of memory", 0), 0u) << said;

  testing::internal::CaptureStderr();
  EXPECT_EQ(RunCommandGuarded("render",
                              []() -> int {
                                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
                              }),
            1);
  const std::string thread = testing::internal::GetCapturedStderr();
  EXPECT_EQ(thread.rfind("tracewell-host render: out of memory: a thread could not be started", 0), 0u) << thread;

  EXPECT_EQ(RunCommandGuarded("chunk", [] { return 3; }), 3) << "the command's own status otherwise";
}

}  // namespace
