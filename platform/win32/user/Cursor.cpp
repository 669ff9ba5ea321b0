// The current cursor and the pointer position. One of each per process: the
// pointer stays where the test driver put it.
#include <windows.h>

#include "testdriver/User.h"

#include <mutex>

namespace {

struct Pointer {
  std::mutex mutex;
  HCURSOR cursor = nullptr;
  POINT position{0, 0};
};

Pointer& ThePointer() {
  static Pointer* pointer = new Pointer;
  return *pointer;
}

}  // namespace

namespace Win32TestDriver {

void SetCursorPosition(POINT position) {
  Pointer& pointer = ThePointer();
  std::lock_guard<std::mutex> lock(pointer.mutex);
  pointer.position = position;
}

}  // namespace Win32TestDriver

HCURSOR WINAPI GetCursor(void) {
  Pointer& pointer = ThePointer();
  std::lock_guard<std::mutex> lock(pointer.mutex);
  return pointer.cursor;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  Pointer& pointer = ThePointer();
  std::lock_guard<std::mutex> lock(pointer.mutex);
  HCURSOR previous = pointer.cursor;
  pointer.cursor = cursor;
  return previous;
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
  if (!point) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Pointer& pointer = ThePointer();
  std::lock_guard<std::mutex> lock(pointer.mutex);
  *point = pointer.position;
  return TRUE;
}
