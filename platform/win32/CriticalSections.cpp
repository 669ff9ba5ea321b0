/*
 * Builds critical sections on a heap-allocated recursive mutex kept in the Lock field, so a thread
 * may enter again a section it already holds. InitializeCriticalSection must come first and
 * DeleteCriticalSection last.
 */
#include <windows.h>

#include <mutex>

namespace {

std::recursive_mutex* LockOf(LPCRITICAL_SECTION section) { return static_cast<std::recursive_mutex*>(section->Lock); }

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) { section->Lock = new std::recursive_mutex; }

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  delete LockOf(section);
  section->Lock = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) { LockOf(section)->lock(); }

void LeaveCriticalSection(LPCRITICAL_SECTION section) { LockOf(section)->unlock(); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) { return LockOf(section)->try_lock() ? TRUE : FALSE; }
