#include "gui/services/ModalWait.h"

#include <windows.h>

namespace Pollux {
namespace GUI {

bool CModalWait::Wait() {
  m_waiting = true;
  m_woken = false;
  const bool waited = WaitMessage() != FALSE;
  m_waiting = false;
  return waited;
}

void CModalWait::Wake() {
  if (!m_waiting || m_woken) return;
  m_woken = PostMessageA(nullptr, WM_NULL, 0, 0) != FALSE;
}

}  // namespace GUI
}  // namespace Pollux
