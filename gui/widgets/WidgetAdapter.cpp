/*
 * Gives windows without a widget a wrapper that ends itself. ProcessNativeEvent and Destroy count
 * their nesting in m_depth, WM_NCDESTROY marks the wrapper, and the outermost call to return
 * deletes it. After DeleteIfDestroyed the object may therefore be gone, and neither caller touches
 * a member past it.
 */
#include "gui/widgets/WidgetAdapter.h"

#include "gui/services/WindowProperties.h"
#include "gui/widgets/AdapterRegistry.h"

namespace Pollux {
namespace GUI {

CWidgetAdapter::CWidgetAdapter(HWND window) : m_ownInvoker(window) {
  Attach(window);
  RegisterAdapter(this);
}

CWidgetAdapter::~CWidgetAdapter() {
  // Null once ReleaseNativeWindow or WM_NCDESTROY has detached the window; in the latter case
  // DeleteIfDestroyed has already unregistered the adapter.
  if (m_window) {
    m_ownInvoker.SetParentWindow(nullptr);
    UnregisterAdapter(this);
  }
}

void CWidgetAdapter::ProcessNativeEvent(INativeEvent& event) {
  ++m_depth;
  CWidgetBase::ProcessNativeEvent(event);
  if (event.GetMessage() == WM_NCDESTROY) m_destroyed = true;
  --m_depth;
  DeleteIfDestroyed();
}

void CWidgetAdapter::DeleteIfDestroyed() {
  if (!m_destroyed || m_depth != 0) return;
  UnregisterAdapter(this);
  delete this;
}

void CWidgetAdapter::ReleaseNativeWindow() {
  // Copied first, because Detach clears m_window.
  HWND window = m_window;
  Detach();
  // The window stays, without a widget: its parent's filing looks again.
  NoteChildWindow(window);
  m_ownInvoker.SetParentWindow(nullptr);
  m_ownInvoker.DiscardPending();
}

void CWidgetAdapter::Destroy() {
  ++m_depth;
  CWidgetBase::Destroy();
  --m_depth;
  DeleteIfDestroyed();
}

IWidget* GetWidgetForWindow(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) return widget;
  // Another thread's window: neither its widget nor an adapter here.
  if (!IsWindowOfCallingThread(window)) return nullptr;
  return new CWidgetAdapter(window);
}

}  // namespace GUI
}  // namespace Pollux
