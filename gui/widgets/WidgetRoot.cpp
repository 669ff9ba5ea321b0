/*
 * Reads and changes a native widget's size, place, focus and parent through its window, and falls
 * back on stored values while it has none. GetSize and GetPosition take the window's real geometry
 * and refresh the stored copies on the window's own thread; another thread gets the answer without
 * storing it. SetSize and SetPosition compare with the window first and leave it alone when
 * nothing would change.
 */
#include "gui/widgets/WidgetRoot.h"

#include "gui/services/NativeWindow.h"
#include "gui/services/WidgetWindow.h"
#include "gui/services/WindowStyles.h"
#include "gui/widgets/Cursor.h"
#include "gui/widgets/WidgetAdapter.h"
#include "gui/widgets/WidgetIterator.h"

namespace Pollux {
namespace GUI {

namespace {

Core::C2DSize RectSize(const RECT& rect) { return Core::C2DSize(rect.right - rect.left, rect.bottom - rect.top); }

}  // namespace

CWidgetRoot::CWidgetRoot() = default;

CWidgetRoot::~CWidgetRoot() {
  // Listeners are told first, while the window handle and the cursor are still in place.
  m_deleted.Notify();
  m_window = nullptr;
  delete m_cursor;
  m_cursor = nullptr;
}

Core::C2DSize CWidgetRoot::GetSize() const {
  if (m_window) {
    const Core::C2DSize size = NativeWindow::GetWindowOuterSize(m_window);
    if (OnWindowThread()) m_size = size;
    return size;
  }
  return Core::C2DSize(ReadStored(m_size.width), ReadStored(m_size.height));
}

void CWidgetRoot::SetSize(const Core::C2DSize& size) {
  // With a window, its own thread keeps the stored size (WM_SIZE there).
  if (!m_window || OnWindowThread()) m_size = size;
  if (!m_window) return;
  RECT outer{0, 0, size.width, size.height};
  // For a window that is not a child, the size asked for is that of the client area, so frame and
  // menu are added. With 8 pixels at the sides and bottom and 31 on top, 200 x 100 becomes (-8,
  // -31, 208, 108), an outer size of 216 x 139. A child window takes the size as its outer size.
  if (!IsChildWindow(m_window)) {
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(m_window, GWL_STYLE)),
                       ::GetMenu(m_window) != nullptr ? TRUE : FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(m_window, GWL_EXSTYLE)));
  }
  const Core::C2DSize wanted = RectSize(outer);
  if (wanted == NativeWindow::GetWindowOuterSize(m_window)) return;
  SetWindowPos(m_window, nullptr, 0, 0, wanted.width, wanted.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

HWND CWidgetRoot::GetOwnerWindowHandle() const { return GetTopLevelAncestor(*this); }

bool CWidgetRoot::IsVisibleOnScreen() const { return m_window && IsWindowVisible(m_window); }

void CWidgetRoot::SetPosition(const Core::C2DPoint& position) {
  if (!m_window || OnWindowThread()) m_position = position;
  if (!m_window || GetPosition() == position) return;
  // MoveWindow sets size and place together, so the present outer size is passed back unchanged.
  const Core::C2DSize size = NativeWindow::GetWindowOuterSize(m_window);
  MoveWindow(m_window, position.x, position.y, size.width, size.height, TRUE);
}

void CWidgetRoot::Move(const Core::C2DVector& offset) {
  if (!m_window) {
    m_position += offset;
    return;
  }
  Core::C2DPoint position = GetPosition();
  position += offset;
  SetPosition(position);
}

Core::C2DPoint CWidgetRoot::GetPosition() const {
  if (!m_window) return m_position;
  // A window inside another is placed in its parent's client area, whatever
  // its style.
  Core::C2DPoint position = NativeWindow::GetWindowOuterPosition(m_window);
  // With the parent's client area starting at (100, 50) on the screen, a window at (130, 90) gets
  // the position (30, 40).
  if (HWND parent = GetTreeParent(m_window)) NativeWindow::ScreenToClient(parent, position);
  if (OnWindowThread()) m_position = position;
  return position;
}

void CWidgetRoot::BringToFront() {
  if (m_window)
    SetWindowPos(m_window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CWidgetRoot::SetFocus(bool focus) {
  if (!m_window) return;
  // Focus is given up only when this window holds it, so that dropping it here does not take it
  // from another window. GetFocus knows only the calling thread's message queue.
  if (focus) {
    ::SetFocus(m_window);
  } else if (::GetFocus() == m_window) {
    ::SetFocus(nullptr);
  }
}

bool CWidgetRoot::HasFocus() const { return m_window && ::GetFocus() == m_window; }

bool CWidgetRoot::HitTest(const Core::C2DPoint& point) {
  return m_window && NativeWindow::HitTestWindow(m_window, point);
}

void CWidgetRoot::Invalidate() {
  if (!IsVisibleOnScreen()) return;
  const Core::C2DSize client = GetClientSize();
  InvalidateRect(Core::C2DRectangle(0, 0, client.width, client.height));
}

void CWidgetRoot::SetCursor(const ICursor* cursor) {
  delete m_cursor;
  // The widget owns a clone, so the caller keeps its own cursor; null leaves the widget without
  // one.
  m_cursor = cursor ? cursor->Clone() : nullptr;
}

void CWidgetRoot::Destroy() {
  if (!m_window) return;
  HWND window = m_window;
  DestroyWindow(window);
  // Cleared after the call, since DestroyWindow sends the window messages such as WM_DESTROY
  // before it returns.
  m_window = nullptr;
}

Core::C2DSize CWidgetRoot::GetClientSize() const {
  if (!m_window) return Core::C2DSize(ReadStored(m_size.width), ReadStored(m_size.height));
  RECT client{0, 0, 0, 0};
  GetClientRect(m_window, &client);
  return RectSize(client);
}

Core::C2DRectangle CWidgetRoot::GetClientRectangle() const {
  if (m_window && IsChildWindow(m_window)) return GetNativeClientRectangle(m_window);
  const Core::C2DSize client = GetClientSize();
  return Core::C2DRectangle(0, 0, client.width, client.height);
}

IWidget* CWidgetRoot::GetParent() {
  // GetParent would return the owner of a popup window, hence the child test before it.
  if (!m_window || !IsChildWindow(m_window)) return nullptr;
  // Null for a parent of another thread (GetWidgetForWindow).
  return GetWidgetForWindow(::GetParent(m_window));
}

void CWidgetRoot::SetParent(IWidget* parent) {
  // A null parent is ignored; a null handle given to SetParent would put the window under the
  // desktop.
  if (m_window && parent && IsChildWindow(m_window)) ::SetParent(m_window, parent->GetHandle());
}

// The iterator is newly allocated for each call and is the caller's to delete.
Containers::IIterator<IWidget>* CWidgetRoot::CreateChildIterator() { return new CWidgetIterator(*this); }

void CWidgetRoot::PlaceAbove(IWidget& other) {
  if (m_window && other.GetHandle()) NativeWindow::PlaceAbove(m_window, other.GetHandle());
}

Core::C2DPoint CWidgetRoot::GetPositionInParent() const { return m_window ? GetPosition() : GetScreenPosition(); }

Core::C2DPoint CWidgetRoot::GetScreenPosition() const {
  return m_window ? NativeWindow::GetWindowOuterPosition(m_window) : m_position;
}

}  // namespace GUI
}  // namespace Pollux
