/*
 * Moves through the child windows one GetWindow step at a time, from the window it stands on, so
 * it follows z-order changes made between steps. Running off either end clears the position; Next
 * and Previous then do nothing until Reset or ResetToLast.
 */
#include "gui/widgets/WidgetIterator.h"

#include "gui/widgets/WidgetAdapter.h"

namespace Pollux {
namespace GUI {

CWidgetIterator::CWidgetIterator(IWidget& parent) : m_parent(&parent) { Reset(); }

void CWidgetIterator::Stop() {
  m_current = nullptr;
  m_currentWindow = nullptr;
}

void CWidgetIterator::Settle(HWND window, UINT command) {
  m_current = nullptr;
  m_currentWindow = nullptr;
  for (; window; window = GetWindow(window, command)) {
    if (IWidget* widget = GetWidgetForWindow(window)) {
      m_current = widget;
      m_currentWindow = window;
      return;
    }
  }
}

void CWidgetIterator::Reset() {
  HWND parent = m_parent->GetHandle();
  Settle(parent ? GetWindow(parent, GW_CHILD) : nullptr, GW_HWNDNEXT);
}

void CWidgetIterator::Next() {
  if (m_currentWindow) Settle(GetWindow(m_currentWindow, GW_HWNDNEXT), GW_HWNDNEXT);
}

void CWidgetIterator::ResetToLast() {
  HWND parent = m_parent->GetHandle();
  HWND first = parent ? GetWindow(parent, GW_CHILD) : nullptr;
  // GW_CHILD gives the topmost child, and GW_HWNDLAST from there the bottom-most; foreign windows
  // are then skipped upwards.
  Settle(first ? GetWindow(first, GW_HWNDLAST) : nullptr, GW_HWNDPREV);
}

void CWidgetIterator::Previous() {
  if (m_currentWindow) Settle(GetWindow(m_currentWindow, GW_HWNDPREV), GW_HWNDPREV);
}

}  // namespace GUI
}  // namespace Pollux
