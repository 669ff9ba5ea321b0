// The version of Windows the stand-in reports: 6.1 unless the test driver
// asks for another, so that code with an older look can be tested.
#include <windows.h>

#include "testdriver/Kernel.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// Major version in the high half, minor in the low.
std::atomic<uint64_t> reported{uint64_t{6} << 32 | 1};

}  // namespace

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const uint64_t version = reported.load();
  info->dwMajorVersion = static_cast<DWORD>(version >> 32);
  info->dwMinorVersion = static_cast<DWORD>(version);
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  info->dwBuildNumber = 0;
  if (info->dwMajorVersion == 6 && info->dwMinorVersion == 1) {
    info->dwBuildNumber = 7601;
    std::snprintf(info->szCSDVersion, sizeof info->szCSDVersion, "Service Pack 1");
  } else if (info->dwMajorVersion == 5 && info->dwMinorVersion == 1) {
    info->dwBuildNumber = 2600;
    std::snprintf(info->szCSDVersion, sizeof info->szCSDVersion, "Service Pack 3");
  }
  return TRUE;
}

namespace Win32TestDriver {

void SetReportedVersion(DWORD major, DWORD minor) { reported.store(uint64_t{major} << 32 | minor); }

}  // namespace Win32TestDriver
