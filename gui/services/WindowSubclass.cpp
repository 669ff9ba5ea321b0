/*
 * Swaps a window's procedure for a shared one and stores the handling object in a property,
 * keeping the former procedure for default handling until Detach restores it.
 */
#include "gui/services/WindowSubclass.h"

#include "gui/services/WindowProperties.h"

namespace Pollux {
namespace GUI {

void CWindowSubclass::Attach(HWND window, void* object) {
  const auto current =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_procedure)));
  SetWindowObject(window, m_property, object);
  // On a second Attach the current procedure is already the shared one; keeping it as the previous
  // one would make CallPrevious call back into itself without end.
  if (current != m_procedure) m_previous = current;
}

void CWindowSubclass::Detach(HWND window) {
  if (window) {
    if (m_previous) SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
    SetWindowObject(window, m_property, nullptr);
  }
  m_previous = nullptr;
}

void CWindowSubclass::CallPrevious(HWND window, INativeEvent& event) const {
  if (!window || event.GetWindowHandle() != window) {
    event.SetResult(0);
    return;
  }
  event.SetResult(CallWindowProcA(GetPreviousProcedure(), event.GetWindowHandle(), event.GetMessage(),
                                  event.GetWParam(), event.GetLParam()));
}

}  // namespace GUI
}  // namespace Pollux
