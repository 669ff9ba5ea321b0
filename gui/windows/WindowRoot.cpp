/*
 * Keeps the size, position, title and opacity of a top-level window, whether or not its native
 * window exists. Setters store the value first and then change the window, if there is one; the
 * getters for size, position and title ask the window and store the answer. The last known values
 * thus outlive the window and serve the next creation. FitToContent builds on these methods to
 * follow the content widget's size.
 */
#include "gui/windows/WindowRoot.h"

#include "gui/services/NativeWindow.h"
#include "gui/services/WidgetWindow.h"
#include "gui/services/WindowStyles.h"

#include <vector>

namespace Pollux {
namespace GUI {

namespace {

// SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER.
constexpr UINT kRestackFlags = 0x213;
// SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER.
constexpr UINT kResizeFlags = 0x216;

// CW_USEDEFAULT is the lowest int, so using it in size arithmetic would give nonsense or overflow.
int ReadStored(int component) { return component == CW_USEDEFAULT ? 0 : component; }

}  // namespace

CWindowRoot::CWindowRoot() : m_contentResized(this, &CWindowRoot::FitToContent) {}

// The derived parts are already destroyed here, so listeners must not rely on them.
CWindowRoot::~CWindowRoot() { m_deleted.Notify(); }

Core::C2DSize CWindowRoot::GetSize() const {
  if (m_window) {
    m_size = NativeWindow::GetWindowOuterSize(m_window);
    return m_size;
  }
  return Core::C2DSize(ReadStored(m_size.width), ReadStored(m_size.height));
}

void CWindowRoot::SetSize(const Core::C2DSize& size) {
  m_size = size;
  // An unchanged size causes no call and so no new round of size messages.
  if (!m_window || NativeWindow::GetWindowOuterSize(m_window) == size) return;
  SetWindowPos(m_window, nullptr, 0, 0, size.width, size.height, kResizeFlags);
}

HWND CWindowRoot::GetOwnerWindowHandle() const { return m_window ? GetWindow(m_window, GW_OWNER) : nullptr; }

bool CWindowRoot::IsVisibleOnScreen() const { return m_window && IsWindowVisible(m_window) == TRUE; }

void CWindowRoot::SetPosition(const Core::C2DPoint& position) {
  m_position = position;
  if (!m_window || NativeWindow::GetWindowOuterPosition(m_window) == position) return;
  // MoveWindow sets place and size together, so the current size is passed to keep it.
  const Core::C2DSize size = NativeWindow::GetWindowOuterSize(m_window);
  MoveWindow(m_window, position.x, position.y, size.width, size.height, TRUE);
}

void CWindowRoot::Move(const Core::C2DVector& offset) {
  if (!m_window) {
    m_position += offset;
    return;
  }
  if (offset.dx == 0 && offset.dy == 0) return;
  // Starts from the window's real place, which the user may have changed since it was last stored.
  Core::C2DPoint position = GetPosition();
  position += offset;
  SetPosition(position);
}

Core::C2DPoint CWindowRoot::GetPosition() const {
  if (m_window) m_position = NativeWindow::GetWindowOuterPosition(m_window);
  return m_position;
}

void CWindowRoot::BringToFront() {
  if (m_window) SetWindowPos(m_window, HWND_TOP, 0, 0, 0, 0, kRestackFlags);
}

// Reports the layered style of the window, not the stored opacity.
bool CWindowRoot::IsTransparent() const { return m_window && HasExStyleBits(m_window, WS_EX_LAYERED); }

void CWindowRoot::SetFocus(bool focus) {
  if (!m_window) return;
  if (focus) {
    ::SetFocus(m_window);
  } else if (::GetFocus() == m_window) {
    ::SetFocus(nullptr);
  }
}

bool CWindowRoot::HasFocus() const { return m_window && ::GetFocus() == m_window; }

void CWindowRoot::SetOpacity(float opacity) {
  // The negated test also sends NaN to 0, which would otherwise differ from every stored value and
  // notify each time. 1.5 becomes 1 and -0.2 becomes 0.
  const float clamped = !(opacity > 0.0f) ? 0.0f : opacity > 1.0f ? 1.0f : opacity;
  if (clamped == m_opacity) return;
  m_opacity = clamped;
  if (m_window) SetLayeredAlpha(m_window, clamped);
  m_opacityChanged.Notify();
}

void CWindowRoot::Destroy() {
  // m_window is not cleared here but by the WM_NCDESTROY that this call causes. DestroyWindow
  // works only on the thread that created the window.
  if (m_window) DestroyWindow(m_window);
}

Core::C2DSize CWindowRoot::GetClientSize() const {
  // Without a window there is no frame, so the client size equals the stored size.
  if (!m_window) return GetSize();
  RECT client{0, 0, 0, 0};
  GetClientRect(m_window, &client);
  return Core::C2DSize(client.right - client.left, client.bottom - client.top);
}

Core::C2DRectangle CWindowRoot::GetClientRectangle() const {
  return m_window ? GetNativeClientRectangle(m_window) : Core::C2DRectangle();
}

void CWindowRoot::MakeTopMost() {
  if (m_window) SetWindowPos(m_window, HWND_TOPMOST, 0, 0, 0, 0, kRestackFlags);
}

void CWindowRoot::SetTitle(const Core::CCharString& title) {
  m_title = title;
  if (m_window) SetWindowTextA(m_window, m_title.GetCString());
}

Core::CCharString CWindowRoot::GetTitle() {
  if (m_window) {
    const int length = GetWindowTextLengthA(m_window);
    // One more char than the length holds the terminating null: a title of 5 chars needs 6. An
    // empty title still gets a buffer of 1.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    GetWindowTextA(m_window, text.data(), static_cast<int>(text.size()));
    m_title.SetText(text.data());
  }
  return m_title;
}

void CWindowRoot::FitToContent() {
  IWidget* content = m_content.Get();
  if (!content) return;
  const Core::C2DSize outer = GetSize();
  const Core::C2DSize client = GetClientSize();
  const Core::C2DSize wanted = content->GetSize();
  // Outer minus client size is the frame, which is added to the content's size. With 816 x 639
  // outside, 800 x 600 inside and a content of 640 x 480, the window becomes 656 x 519. Without a
  // window the frame is 0 and the content's size is stored.
  SetSize(Core::C2DSize(outer.width + wanted.width - client.width, outer.height + wanted.height - client.height));
}

}  // namespace GUI
}  // namespace Pollux
