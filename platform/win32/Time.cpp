/*
 * Answers the Win32 tick and performance-counter calls from the test driver's clock.
 */
#include <windows.h>

#include "testdriver/Clock.h"

// The cast keeps the low 32 bits, so ticks wrap after 4294967295.
DWORD GetTickCount() { return static_cast<DWORD>(Win32TestDriver::NowMilliseconds()); }

ULONGLONG GetTickCount64() { return Win32TestDriver::NowMilliseconds(); }

// The counter counts nanoseconds of the stand-in's clock.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  count->QuadPart = static_cast<LONGLONG>(Win32TestDriver::NowNanoseconds());
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = 1000000000;
  return TRUE;
}
