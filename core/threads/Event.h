// A manual-reset event: once set it stays signalled until reset.
#pragma once

#include <windows.h>

namespace Pollux {
namespace System {

class CEvent {
 public:
  explicit CEvent(bool initiallySignalled);
  virtual ~CEvent();
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;

  // Waits until signalled, at most milliseconds (negative: no limit). False
  // only when the wait itself fails; a time-out is true as well.
  bool Wait(int milliseconds);
  bool Set();
  bool Reset();

 private:
  HANDLE m_handle;
};

}  // namespace System
}  // namespace Pollux
