// The clipboard: one per process, open to one thread at a time, holding
// CF_TEXT in a global block it owns from SetClipboardData until it is
// emptied or given new text.
#include <windows.h>

#include "testdriver/User.h"

#include <cstring>
#include <mutex>

namespace {

struct Clipboard {
  std::mutex mutex;
  bool open = false;
  DWORD openThread = 0;
  HWND owner = nullptr;  // the window that emptied it last
  HGLOBAL text = nullptr;
};

// Allocated once and never deleted, so a call made from a static destructor still finds a live
// mutex.
Clipboard& TheClipboard() {
  static Clipboard* clipboard = new Clipboard;
  return *clipboard;
}

// True when the calling thread has the clipboard open; else sets the error.
bool OpenHereLocked(const Clipboard& clipboard) {
  // The thread number counts only while the clipboard is open. Callers must hold the mutex, since
  // both fields change together.
  if (clipboard.open && clipboard.openThread == GetCurrentThreadId()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

}  // namespace

BOOL WINAPI OpenClipboard(HWND owner) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  // Opens do not nest: a second one fails even on the thread that already has the clipboard open.
  if (clipboard.open) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  clipboard.open = true;
  clipboard.openThread = GetCurrentThreadId();
  clipboard.owner = owner;
  return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
  HGLOBAL freed = nullptr;
  {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard<std::mutex> lock(clipboard.mutex);
    if (!OpenHereLocked(clipboard)) return FALSE;
    // The block is detached under the lock and freed after it is released, so GlobalFree never
    // runs with the mutex held.
    freed = clipboard.text;
    clipboard.text = nullptr;
  }
  if (freed) GlobalFree(freed);
  return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory) {
  // GlobalLock serves as a probe that the handle names a usable block; the lock is dropped at
  // once.
  if (format != CF_TEXT || !memory || !GlobalLock(memory)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GlobalUnlock(memory);
  HGLOBAL replaced = nullptr;
  {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard<std::mutex> lock(clipboard.mutex);
    // On failure the old text stays and the new block still belongs to the caller.
    if (!OpenHereLocked(clipboard)) return nullptr;
    replaced = clipboard.text;
    clipboard.text = memory;
  }
  // Setting the handle already held must not free it, or the clipboard would keep a dead block.
  if (replaced && replaced != memory) GlobalFree(replaced);
  return memory;
}

HANDLE WINAPI GetClipboardData(UINT format) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  if (!OpenHereLocked(clipboard)) return nullptr;
  // The handle is lent, not given: a later EmptyClipboard or SetClipboardData can free it.
  return format == CF_TEXT ? clipboard.text : nullptr;
}

BOOL WINAPI CloseClipboard(void) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  if (!OpenHereLocked(clipboard)) return FALSE;
  // The text outlives closing, so the next thread to open the clipboard can read it.
  clipboard.open = false;
  clipboard.openThread = 0;
  return TRUE;
}

namespace Win32TestDriver {

bool ReadClipboardText(std::string& text) {
  text.clear();
  Clipboard& clipboard = TheClipboard();
  // Needs no open clipboard; holding the mutex to the end keeps the block from being replaced
  // during the copy.
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  if (!clipboard.text) return false;
  const SIZE_T size = GlobalSize(clipboard.text);
  const char* bytes = static_cast<const char*>(GlobalLock(clipboard.text));
  if (!bytes) return false;
  // The block size bounds the search: 8 bytes holding "abc" and a terminator give 3 characters, 8
  // bytes without a terminator give all 8.
  text.assign(bytes, strnlen(bytes, size));
  GlobalUnlock(clipboard.text);
  return true;
}

}  // namespace Win32TestDriver
