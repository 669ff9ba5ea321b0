#include "gui/services/ModalWait.h"

#include "core/threads/DispatchScope.h"

#include <windows.h>

namespace Pollux {
namespace GUI {

bool CModalWait::Wait() {
  m_waiting = true;
  m_woken = false;
  const bool waited = WaitMessage() != FALSE;
  m_waiting = false;
  // The loop is between two of its dispatches again: what the wait's own
  // level made and put aside meanwhile (a host callback's changes) goes.
  Core::CNestedLoopScope::Step();
  return waited;
}

void CModalWait::Wake() {
  if (!m_waiting || m_woken) return;
  m_woken = PostMessageA(nullptr, WM_NULL, 0, 0) != FALSE;
}

}  // namespace GUI
}  // namespace Pollux
