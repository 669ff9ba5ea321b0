// Scoped lock: takes the lock on construction and releases it on every exit
// from the scope, exceptions included.
#pragma once

#include "core/threads/Lock.h"

namespace Pollux {
namespace Core {

class CAutoLock {
 public:
  explicit CAutoLock(ILock& lock) : m_lock(lock) { m_lock.Lock(); }
  virtual ~CAutoLock() { m_lock.Unlock(); }
  CAutoLock(const CAutoLock&) = delete;
  CAutoLock& operator=(const CAutoLock&) = delete;

 private:
  ILock& m_lock;
};

}  // namespace Core
}  // namespace Pollux
