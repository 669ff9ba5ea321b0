// MessageBeep sounds nothing; the test driver reads what was asked for.
#include <windows.h>

#include "testdriver/User.h"

#include <mutex>

namespace {

std::mutex& BeepsMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

std::vector<UINT>& Beeps() {
  static auto* beeps = new std::vector<UINT>;
  return *beeps;
}

}  // namespace

BOOL WINAPI MessageBeep(UINT type) {
  std::lock_guard<std::mutex> lock(BeepsMutex());
  Beeps().push_back(type);
  return TRUE;
}

namespace Win32TestDriver {

std::vector<UINT> TakeMessageBeeps() {
  std::lock_guard<std::mutex> lock(BeepsMutex());
  std::vector<UINT> taken;
  taken.swap(Beeps());
  return taken;
}

}  // namespace Win32TestDriver
