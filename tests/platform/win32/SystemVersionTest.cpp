/*
 * Checks that GetVersionExA reports the version chosen with SetReportedVersion, with the build and
 * service pack that belong to it, and that it refuses a record of another size.
 */
#include <windows.h>

#include "testdriver/Kernel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

static_assert(sizeof(OSVERSIONINFOA) == 148, "the record callers size by its 148 bytes");

TEST(SystemVersion, SevenUnlessTheDriverAsksForXP) {
  struct Case {
    DWORD major, minor, build;
    const char* servicePack;
  };
  // 10.0 shows what a version without known details gives: build 0 and no service pack text.
  const Case cases[] = {{6, 1, 7601, "Service Pack 1"}, {5, 1, 2600, "Service Pack 3"}, {10, 0, 0, ""}};
  for (const Case& c : cases) {
    Win32TestDriver::SetReportedVersion(c.major, c.minor);
    OSVERSIONINFOA info{};
    // The caller states the record's size before the call, and the function checks it.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, c.major);
    EXPECT_EQ(info.dwMinorVersion, c.minor);
    EXPECT_EQ(info.dwBuildNumber, c.build);
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(std::string(info.szCSDVersion), c.servicePack);
  }
  // The reported version outlasts this test, so it is put back to 6.1 for whatever runs next.
  Win32TestDriver::SetReportedVersion(6, 1);

  OSVERSIONINFOA wrong{};
  wrong.dwOSVersionInfoSize = 156;  // the extended record is not offered
  EXPECT_FALSE(GetVersionExA(&wrong));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(wrong.dwMajorVersion, 0u);
}

}  // namespace
