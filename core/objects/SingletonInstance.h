// A reference-counted process-wide instance, reached through handles.
#pragma once

#include "core/threads/AutoLock.h"

#if defined(__SANITIZE_ADDRESS__)
#define POLLUX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POLLUX_LEAK_CHECKED 1
#endif
#endif
#ifdef POLLUX_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace Pollux {
namespace Core {

// Each handle that calls Get holds one reference to the shared T: the first
// Get of any handle creates it, the destruction of the last handle that
// acquired deletes it. A handle that never called Get costs nothing. The count
// and the pointer change only under one process-wide lock per T.
template <class T, class TLock>
class TSingletonInstance {
 public:
  TSingletonInstance() : m_acquired(false) {}

  virtual ~TSingletonInstance() {
    if (!m_acquired) return;
    T* last = nullptr;
    {
      CAutoLock lock(Lock());
      if (--Count() == 0) {
        last = Instance();
        Instance() = nullptr;
      }
    }
    // Deleted outside the lock: a thread that the instance joins on its way
    // out may itself be taking a handle.
    delete last;
  }

  T* Get() {
    if (m_acquired) return Instance();
    m_acquired = true;
    CAutoLock lock(Lock());
    if (Count()++ == 0) Instance() = CreateInstance();
    return Instance();
  }

  virtual T* CreateInstance() { return new T; }

  // The number of handles holding the instance.
  static int GetCount() {
    CAutoLock lock(Lock());
    return Count();
  }

 private:
  TSingletonInstance(const TSingletonInstance&) = delete;
  TSingletonInstance& operator=(const TSingletonInstance&) = delete;

  // Never destroyed, so that handles may still be released by static
  // destructors. A module unloaded from the process leaves it behind on
  // purpose, which the leak checker is told.
  static TLock& Lock() {
    static TLock* lock = [] {
#ifdef POLLUX_LEAK_CHECKED
      __lsan::ScopedDisabler intended;
#endif
      return new TLock;
    }();
    return *lock;
  }
  static T*& Instance() {
    static T* instance = nullptr;
    return instance;
  }
  static int& Count() {
    static int count = 0;
    return count;
  }

  bool m_acquired;
};

}  // namespace Core
}  // namespace Pollux
