// A re-entrant lock over one native critical section: the thread that holds
// it may take it again and releases it as often as it took it.
#pragma once

#include <windows.h>

#include "core/threads/Lock.h"

namespace Pollux {
namespace System {

class CCriticalSection : public virtual Core::ILock {
 public:
  CCriticalSection() { InitializeCriticalSection(&m_section); }
  // No thread may hold the section any more.
  ~CCriticalSection() override { DeleteCriticalSection(&m_section); }
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Lock() override { EnterCriticalSection(&m_section); }
  void Unlock() override { LeaveCriticalSection(&m_section); }
  // True when the calling thread now holds the section (also when it held it
  // already; then it must release it once more), false when another thread does.
  virtual bool TryLock() { return TryEnterCriticalSection(&m_section) != FALSE; }

 private:
  CRITICAL_SECTION m_section;
};

}  // namespace System
}  // namespace Pollux
