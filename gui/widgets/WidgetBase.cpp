/*
 * Runs a window's messages through its widget and carries the widget's state back to the window.
 * ProcessNativeEvent filters a message, hands it to the handling proper if the filter allows, and
 * then notifies in either case. Attach and Detach frame this: without a window the visibility and
 * enabling setters just store and notify. Invalidation runs down into the children and up through
 * the enclosing windows, so that transparent widgets repaint with what shows through them.
 */
#include "gui/widgets/WidgetBase.h"

#include "gui/events/Win32NativeEvent.h"
#include "gui/services/ChildVisits.h"
#include "gui/services/NativeWindow.h"
#include "gui/services/WidgetWindow.h"
#include "gui/services/WindowProperties.h"
#include "gui/services/WindowStyles.h"
#include "gui/timers/FlagCommand.h"
#include "gui/widgets/ChildWindowEvents.h"
#include "gui/widgets/Cursor.h"
#include "gui/widgets/WidgetAdapter.h"

#include <cstdint>

namespace Pollux {
namespace GUI {

CWidgetBase::CWidgetBase()
    : m_subclass(&CWidgetBase::WidgetWindowProc, kWidgetPropertyName),
      m_timers(this),
      m_drawer(*this, false),
      m_updateCommand(this, &CWidgetBase::UpdateWindowNow) {
  m_size = Core::C2DSize(CW_USEDEFAULT, CW_USEDEFAULT);
}

CWidgetBase::~CWidgetBase() {
  // Detach clears m_window, so the handle is kept for DestroyWindow. After WM_NCDESTROY it is
  // already null and there is nothing to destroy.
  HWND window = m_window;
  Detach();
  if (window) DestroyWindow(window);
}

void CWidgetBase::Attach(HWND window) {
  if (!window) return;
  // Attaching again to the same window neither detaches nor enters it a second time, so the single
  // leave in Detach still matches.
  if (m_window && m_window != window) Detach();
  // Known before the property lets another thread find the widget.
  if (m_window != window) m_eventsSerial = EnterWidgetWindow(window);
  m_window = window;
  m_windowThread = GetWindowThreadProcessId(window, nullptr);
  m_subclass.Attach(window, static_cast<IWidget*>(this));
  m_invoker.SetWindow(window);
  // A window that has children already (an adapter's) has them filed when
  // the filing is first asked.
  ForgetChildren();
  // Set after ForgetChildren, which leaves the filing unable to answer; a window without children
  // is whole from the start.
  m_filingWhole = GetWindow(window, GW_CHILD) == nullptr;
  JoinParent();
}

void CWidgetBase::Detach() {
  LeaveParent();
  ForgetChildren();
  m_arrivals.clear();
  m_subclass.Detach(m_window);
  // Left once the property is gone, with what other threads said of it.
  if (m_window) LeaveWidgetWindow(m_window, m_eventsSerial);
  m_eventsSerial = 0;
  // Cleared after the subclass and the process's window set have used the handle. A further Detach
  // then skips LeaveWidgetWindow.
  m_window = nullptr;
  m_windowThread = 0;
  m_updatePending = false;
  m_invoker.SetWindow(nullptr);
  m_invoker.DiscardPending();
}

LRESULT CALLBACK CWidgetBase::WidgetWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DispatchNativeEvent(dynamic_cast<CWidgetBase*>(GetFrameworkWidget(window)), window, message, wParam, lParam);
}

void CWidgetBase::ProcessNativeEvent(INativeEvent& event) {
  Core::INotify* notify = nullptr;
  // When the filter returns false, the previous procedure never sees the message, so the filter
  // must have set the result itself.
  if (FilterMessage(event, notify)) HandleNativeEvent(event);
  HandleSubclassedMessage(event, notify);
}

bool CWidgetBase::FilterMessage(INativeEvent& event, Core::INotify*& notify) {
  const WPARAM wParam = event.GetWParam();
  const LPARAM lParam = event.GetLParam();
  switch (event.GetMessage()) {
    case WM_DESTROY:
      // Commands stop here, while m_window stays set until WM_NCDESTROY so that the remaining
      // messages still reach the widget.
      m_invoker.SetWindow(nullptr);
      m_updatePending = false;
      return true;
    case WM_SIZE:
      if (m_window) {
        // m_size is the outer size; the message's own lParam carries the client size and would
        // lose the frame.
        RECT outer{0, 0, 0, 0};
        GetWindowRect(m_window, &outer);
        m_size = Core::C2DSize(outer.right - outer.left, outer.bottom - outer.top);
      }
      return true;
    case WM_WINDOWPOSCHANGED:
      if (lParam) OnWindowPosChanged(*reinterpret_cast<const WINDOWPOS*>(lParam));
      return true;
    case WM_ENABLE:
      // A SetEnabled call on this thread has stored the flag already and finds no difference here;
      // an EnableWindow call from elsewhere does, and is notified after the handling.
      if ((wParam == 1) != m_enabled) {
        m_enabled = wParam == 1;
        notify = &m_enabledChanged;
      }
      return true;
    case WM_SETCURSOR: {
      // The widget's cursor as it answers it (a host of light widgets shows
      // the one under the pointer).
      ICursor* shown = GetCursor();
      if (!shown) return true;
      if (HCURSOR cursor = shown->GetHandle(); cursor != ::GetCursor()) ::SetCursor(cursor);
      event.SetResult(1);
      return false;
    }
    case WM_NOTIFY: {
      // The control gets the message with the base added: WM_NOTIFY, 0x4E, arrives as 0xBC4E. The
      // parent's own handling still follows.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->hwndFrom)
        event.SetResult(SendMessageA(header->hwndFrom, kReflectedMessageBase + WM_NOTIFY, wParam, lParam));
      return true;
    }
    case WM_COMMAND:
      // Menu and accelerator commands have no control and carry a null lParam.
      if (lParam)
        event.SetResult(
            SendMessageA(reinterpret_cast<HWND>(lParam), kReflectedMessageBase + WM_COMMAND, wParam, lParam));
      return true;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      HWND control = reinterpret_cast<HWND>(lParam);
      // The result is the brush to paint with, so the parent's handling is skipped just for a
      // control whose widget can supply one; others keep the default colours.
      if (!control || control == m_window || !HasFrameworkWidget(control)) return true;
      event.SetResult(SendMessageA(control, kReflectedMessageBase + event.GetMessage(), wParam, lParam));
      return false;
    }
    case WM_TIMER:
      m_timers.RunTimer(wParam);
      return true;
    case WM_MOUSEMOVE:
      if (m_window) {
        // A child takes the focus by hovering only within the active window, so passing over an
        // inactive one does not steal it.
        if (m_focusOnMouseOver && (!IsChildWindow(m_window) || IsInActiveWindow(*this))) SetFocus(true);
        // Windows ends a tracking request when it reports the hover or leave, so each move asks
        // again.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, m_window, m_hoverTime};
        TrackMouseEvent(&track);
      }
      return true;
    case CWin32ThreadInvokerBase::kInvokeMessage:
      // A class that answers another invoker, as CWidgetAdapter does, leaves this message to its
      // window; so does a message RunPosted does not take.
      if (&GetThreadInvoker() == static_cast<System::IThreadInvoker*>(&m_invoker) &&
          m_invoker.RunPosted(wParam, lParam)) {
        event.SetResult(0);
        return false;
      }
      return true;
    default:
      return true;
  }
}

void CWidgetBase::HandleSubclassedMessage(INativeEvent& event, Core::INotify* notify) {
  if (notify) notify->Notify();
  switch (event.GetMessage()) {
    case WM_CREATE:
      m_timers.RestartTimers();
      break;
    case WM_DESTROY:
      m_destroyed.Notify();
      break;
    case WM_SIZE:
      m_sizeChanged.Notify();
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      m_focusChanged.Notify();
      break;
    case WM_MOUSEHOVER: {
      const LPARAM lParam = event.GetLParam();
      // The casts keep the sign: a low word of 0xFFFB is -5, not 65531.
      m_mouseHover.Notify(Core::C2DPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      break;
    }
    default:
      break;
  }
  if (const auto* asEvent = dynamic_cast<const IEvent*>(&event)) {
    m_messageEvent.Notify(*asEvent);
  } else {
    CWin32NativeEvent copy(event);
    m_messageEvent.Notify(copy);
  }
  // Comes last, so the observers above still find the window attached. Code running after this
  // call sees a null m_window.
  if (event.GetMessage() == WM_NCDESTROY) Detach();
}

void CWidgetBase::HandleMessage(INativeEvent& event) { m_subclass.CallPrevious(m_window, event); }

void CWidgetBase::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  if (m_window)
    GetThreadInvoker().InvokeAsync(new TFlagCommand<CWidgetBase>(*this, &CWidgetBase::ShowNow, visible), true);
  m_visibilityChanged.Notify();
}

void CWidgetBase::ShowNow(bool visible) {
  // The command may run after the window has gone.
  if (!m_window || !IsWindow(m_window)) return;
  if (!visible) Invalidate();
  ShowWindow(m_window, visible ? SW_SHOWNORMAL : SW_HIDE);
  if (visible) Invalidate();
}

void CWidgetBase::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  // Stored before EnableNow, because EnableWindow sends WM_ENABLE before it returns and the filter
  // would otherwise notify as well.
  m_enabled = enabled;
  if (m_window) {
    if (OnWindowThread()) {
      EnableNow(enabled);
    } else {
      GetThreadInvoker().InvokeAsync(new TFlagCommand<CWidgetBase>(*this, &CWidgetBase::EnableNow, enabled), true);
    }
  }
  m_enabledChanged.Notify();
}

void CWidgetBase::EnableNow(bool enabled) {
  if (!m_window) return;
  EnableWindow(m_window, enabled ? TRUE : FALSE);
  Invalidate();
}

void CWidgetBase::SetOpacity(float opacity) {
  // NaN fails the comparison and so takes the first branch; 1.5 becomes 1.
  const float clamped = !(opacity > 0.0f) ? 0.0f : opacity > 1.0f ? 1.0f : opacity;
  // Applied before the equality test, so setting the same value again still reaches a window
  // attached since.
  if (m_window && !IsChildWindow(m_window)) SetLayeredAlpha(m_window, clamped);
  if (clamped == m_opacity) return;
  m_opacity = clamped;
  Invalidate();
  m_opacityChanged.Notify();
}

bool CWidgetBase::IsTabStop() const { return m_window && HasTabStop(m_window); }

void CWidgetBase::SetTabStop(bool tabStop) {
  if (m_window) SetStyleBits(m_window, WS_TABSTOP, tabStop);
}

void CWidgetBase::InvalidateRect(const Core::C2DRectangle& rectangle) {
  if (!IsVisibleOnScreen()) return;
  InvalidateRectRecursive(rectangle, false);
  // Up the windows this one lies in, while they carry widgets: the windows
  // above each show the rectangle through them when transparent. The climb
  // follows windows; the widget of a window of another thread is never
  // read on the way (InvalidateSeeThroughWindowsAbove).
  const Core::C2DPoint origin = NativeWindow::GetWindowOuterPosition(m_window);
  IWidget* currentWidget = this;
  for (HWND current = m_window; HWND parent = GetTreeParent(current); current = parent) {
    Core::C2DRectangle moved = rectangle;
    // Shifts the rectangle from this widget's origin to that of the window reached. With the
    // widget at (130, 90) and that window at (100, 50), a corner at (5, 5) becomes (35, 45).
    moved += Core::C2DVector(NativeWindow::GetWindowOuterPosition(current), origin);
    if (currentWidget) {
      InvalidateTransparentSiblingsAbove(*currentWidget, moved);
    } else {
      InvalidateSeeThroughWindowsAbove(current, moved);
    }
    // The parent's widget, or none for a window of another thread, which
    // the climb passes only when the process's set says it carries one.
    currentWidget = GetFrameworkWidget(parent);
    // The climb stops at a window of this thread without a widget, or at one of another thread
    // that the set does not list.
    if (!currentWidget && (IsWindowOfCallingThread(parent) || !IsWidgetWindow(parent))) break;
  }
}

void CWidgetBase::InvalidateRectRecursive(const Core::C2DRectangle& rectangle, bool all) {
  if (!m_window) return;
  const RECT rect = RectFromRectangle(rectangle);
  ::InvalidateRect(m_window, &rect, TRUE);
  // One update waits at a time: later invalidations share it until UpdateWindowNow clears the
  // flag. If InvokeAsync answers false, the next invalidation tries again.
  if (!m_updatePending && m_immediateUpdate) m_updatePending = GetThreadInvoker().InvokeAsync(&m_updateCommand, false);
  const auto offer = [&](IWidget& child) {
    if (!(all || child.IsTransparent()) || !child.IsVisibleOnScreen()) return;
    const Core::C2DPoint place = child.GetPositionInParent();
    const Core::C2DSize size = child.GetSize();
    // The overlap is cut in this window's coordinates, then moved into the child's. Rectangle (50,
    // 20, 40 high, 100 wide) over a 60 by 80 child at (30, 10) leaves 40 by 40 at (50, 20), which
    // the child receives at (20, 10).
    Core::C2DRectangle part =
        Core::C2DRectangle::Intersection(rectangle, Core::C2DRectangle(place.x, place.y, size.width, size.height));
    if (part.width <= 0 || part.height <= 0) return;
    part += Core::C2DVector(-place.x, -place.y);
    child.InvalidateRectRecursive(part, all);
  };
  // Only a transparent child takes part of an invalidation that does not
  // force them all, and transparent children are framework widgets: the
  // filed children meeting the rectangle are all it can reach.
  std::vector<SChildMet> met;
  // A true answer is complete even when nothing was met; false means the filing cannot tell, and
  // the walk below takes over.
  if (!all && FindChildrenMeeting(rectangle, kNoKeyBelow, kNoKeyAbove, true, met)) {
    for (const SChildMet& child : met) offer(*child.widget);
    return;
  }
  // Every child window, top first; one of another thread is offered its
  // part through Win32 alone.
  POINT clientOrigin{0, 0};
  ::ClientToScreen(m_window, &clientOrigin);
  const RECT area = RectFromRectangle(rectangle, Core::C2DPoint(clientOrigin.x, clientOrigin.y));
  uint64_t visits = 0;
  for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    ++visits;
    // This may create an adapter for a foreign window of this thread, so the walk can add widgets.
    if (IWidget* widget = GetWidgetForWindow(child)) {
      offer(*widget);
    } else if (!IsWindowOfCallingThread(child)) {
      InvalidateWindowOfAnotherThread(child, area);
    }
  }
  AddChildVisits(visits);
}

void CWidgetBase::UpdateWindowNow() {
  // Cleared before UpdateWindow, which paints before returning: an invalidation made during that
  // paint can then queue an update of its own.
  m_updatePending = false;
  if (m_window) UpdateWindow(m_window);
}

}  // namespace GUI
}  // namespace Pollux
