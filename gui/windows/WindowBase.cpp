/*
 * Ties a window object to the message stream of its native window and keeps the two in step.
 * SharedWindowProc finds the object for a handle; ProcessNativeEvent then runs the filter, the
 * handling and the notifications in that order. AttachWindowProc and DetachWindowProc change the
 * subclass, m_window and the invoker's window together, and WM_NCDESTROY or the destructor
 * triggers the detaching. Visibility and enabled state are stored at once but reach the native
 * window through the thread invoker.
 */
#include "gui/windows/WindowBase.h"

#include "gui/events/Win32Events.h"
#include "gui/events/Win32NativeEvent.h"
#include "gui/services/NativeWindow.h"
#include "gui/services/WindowProperties.h"
#include "gui/timers/FlagCommand.h"
#include "gui/widgets/WidgetAdapter.h"

namespace Pollux {
namespace GUI {

CWindowBase::CWindowBase()
    : m_subclass(&CWindowBase::SharedWindowProc, kWindowPropertyName),
      m_timers(this),
      m_contentDeleted(this, &CWindowBase::ForgetDeletedContent) {
  // Marks the size as never set; CreateWindowExA receives these values and lets the system choose.
  m_size = Core::C2DSize(CW_USEDEFAULT, CW_USEDEFAULT);
}

CWindowBase::~CWindowBase() {
  // Hot keys belong to a window handle, so they go before DetachWindowProc clears m_window.
  for (ATOM hotKey : m_hotKeys) {
    UnregisterHotKey(m_window, hotKey);
    GlobalDeleteAtom(hotKey);
  }
  m_hotKeys.clear();
  // The handle is kept because detaching clears m_window. Detaching comes first so that the
  // messages of DestroyWindow do not reach an object whose derived parts are already gone; the
  // destroyed event is therefore not raised for them.
  HWND window = m_window;
  DetachWindowProc();
  if (window) DestroyWindow(window);
  UnsubscribeContent();
  m_content.Set(nullptr, false);
}

void CWindowBase::AttachWindowProc(HWND window) {
  if (!m_content.Get()) {
    if (IWidget* own = GetWidgetForWindow(window)) {
      // Held without following its size: the window would grow by its frame
      // on every size change.
      m_content.Set(own, false);
      if (auto* source = dynamic_cast<IDeletedEventSource*>(own)) {
        m_contentDeletedEvent = &source->GetDeletedEvent();
        m_contentDeletedEvent->AddListener(m_contentDeleted);
      }
    }
  }
  // The object is handed over as IWindow*, so whoever reads it back must start from that type: the
  // addresses of the bases can differ.
  m_subclass.Attach(window, static_cast<IWindow*>(this));
  m_window = window;
  m_invoker.SetWindow(window);
}

void CWindowBase::DetachWindowProc() {
  // Must run while m_window is still set, since it compares the content's handle with it.
  ReleaseContentAtDetach();
  m_subclass.Detach(m_window);
  m_window = nullptr;
  m_invoker.SetWindow(nullptr);
  // Pending show and enable commands refer to this object and must not run once it is detached.
  m_invoker.DiscardPending();
}

LRESULT CALLBACK CWindowBase::SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DispatchNativeEvent(dynamic_cast<CWindowBase*>(GetWindowForHandle(window)), window, message, wParam, lParam);
}

// Listeners are told after the handling and so see its outcome. The object must survive its
// handlers, because m_inputEvent is notified last.
void CWindowBase::ProcessNativeEvent(INativeEvent& event) {
  Core::INotify* notify = nullptr;
  if (FilterNativeEvent(event, notify)) HandleNativeEvent(event);
  if (notify) notify->Notify();

  // The listeners of m_inputEvent get a separate event whose result starts at 0, not the one that
  // was handled.
  CWin32NativeEvent copy(event);
  copy.SetResult(0);
  switch (copy.GetMessage()) {
    case WM_CREATE:
      m_timers.RestartTimers();
      break;
    case WM_DESTROY:
      // The handle is still set at this point; m_window is cleared only at WM_NCDESTROY.
      m_destroyed.Notify();
      break;
    case WM_SIZE:
      m_sizeChanged.Notify();
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      m_focusChanged.Notify();
      break;
    default:
      break;
  }
  m_inputEvent.Notify(copy);
}

bool CWindowBase::FilterNativeEvent(INativeEvent& event, Core::INotify*& notify) {
  const WPARAM wParam = event.GetWParam();
  switch (event.GetMessage()) {
    case WM_MOVE:
    case WM_SIZE:
      // Called to refresh the stored size before handlers and listeners run.
      GetSize();
      return true;
    case WM_ENABLE:
      // SetEnabled stores the flag before the window changes, so its own WM_ENABLE finds no
      // difference and does not notify twice. A direct EnableWindow call, such as RunModal's on an
      // owner, does notify.
      if ((wParam == 1) != m_enabled) {
        m_enabled = wParam == 1;
        notify = &m_enabledChanged;
      }
      return true;
    case WM_NCDESTROY:
      ReleaseContentAtDetach();
      return true;
    case WM_KEYDOWN: {
      const CWin32KeyEvent key(event);
      if (key.GetKeyCode() == kKeyReturn) {
        if (IButton* button = m_defaultButtons.GetDefaultButton()) {
          button->Click();
          // A Return used by the default button never reaches HandleNativeEvent; without such a
          // button it goes on as an ordinary key.
          return false;
        }
      } else if (key.GetKeyCode() == kKeyEscape && m_closeOnEscape) {
        // The window is gone afterwards: nothing here touches it again.
        Destroy();
        return false;
      }
      return true;
    }
    case WM_TIMER:
      m_timers.RunTimer(wParam);
      return true;
    case CWin32ThreadInvokerBase::kInvokeMessage:
      // A derived class may supply another invoker, and the message is then not for m_invoker. An
      // unclaimed message takes the normal path.
      if (&GetThreadInvoker() == static_cast<System::IThreadInvoker*>(&m_invoker) &&
          m_invoker.RunPosted(wParam, event.GetLParam())) {
        event.SetResult(0);
        return false;
      }
      return true;
    default:
      return true;
  }
}

void CWindowBase::HandleNativeEvent(INativeEvent& event) {
  if (event.GetMessage() != WM_NCDESTROY) {
    HandleMessage(event);
    return;
  }
  // Read before detaching, which undoes the subclass. The call below takes the handle from the
  // event because m_window is null by then.
  WNDPROC previous = m_subclass.GetPreviousProcedure();
  DetachWindowProc();
  event.SetResult(
      CallWindowProcA(previous, event.GetWindowHandle(), event.GetMessage(), event.GetWParam(), event.GetLParam()));
}

void CWindowBase::HandleMessage(INativeEvent& event) { m_subclass.CallPrevious(m_window, event); }

void CWindowBase::SetContentWidget(IWidget* widget, bool owned) {
  if (!widget) return;
  // Comes before Set, which may destroy the old widget and with it the events still subscribed to.
  UnsubscribeContent();
  m_content.Set(widget, owned);
  // The widget's window is moved only if both windows exist at this moment.
  if (m_window && widget->GetHandle()) NativeWindow::SetParent(widget->GetHandle(), m_window);
  widget->GetSizeChangedEvent().AddListener(m_contentResized);
  m_contentFollowed = true;
  if (auto* source = dynamic_cast<IDeletedEventSource*>(widget)) {
    m_contentDeletedEvent = &source->GetDeletedEvent();
    m_contentDeletedEvent->AddListener(m_contentDeleted);
  }
}

// Clears what it has undone, so a second call does nothing.
void CWindowBase::UnsubscribeContent() {
  IWidget* content = m_content.Get();
  if (content && m_contentFollowed) content->GetSizeChangedEvent().RemoveListener(m_contentResized);
  m_contentFollowed = false;
  if (m_contentDeletedEvent) m_contentDeletedEvent->RemoveListener(m_contentDeleted);
  m_contentDeletedEvent = nullptr;
}

void CWindowBase::ReleaseContentAtDetach() {
  IWidget* content = m_content.Get();
  if (!content) return;
  if (m_contentFollowed) content->GetSizeChangedEvent().RemoveListener(m_contentResized);
  m_contentFollowed = false;
  // Only a content that is the widget of this very window is let go. Another one stays held with
  // its deletion still watched, but its size is no longer followed.
  if (m_window && content->GetHandle() == m_window) {
    UnsubscribeContent();
    m_content.Set(nullptr, false);
  }
}

void CWindowBase::ForgetDeletedContent() {
  // The widget is being destroyed by someone else: neither unsubscribe from
  // it nor delete it.
  m_contentFollowed = false;
  m_contentDeletedEvent = nullptr;
  m_content.Detach();
}

void CWindowBase::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  if (m_window)
    GetThreadInvoker().InvokeAsync(new TFlagCommand<CWindowBase>(*this, &CWindowBase::ShowNow, visible), true);
  m_visibilityChanged.Notify();
}

void CWindowBase::ShowNow(bool visible) {
  // The command may run after the window has gone, hence the checks. SW_SHOWNORMAL also activates
  // the window and restores a minimized or maximized one.
  if (m_window && IsWindow(m_window)) ShowWindow(m_window, visible ? SW_SHOWNORMAL : SW_HIDE);
}

void CWindowBase::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  // The flag stays stored without a window and becomes WS_DISABLED at the next creation.
  if (m_window)
    GetThreadInvoker().InvokeAsync(new TFlagCommand<CWindowBase>(*this, &CWindowBase::EnableNow, enabled), true);
  m_enabledChanged.Notify();
}

void CWindowBase::EnableNow(bool enabled) {
  if (m_window && IsWindow(m_window)) EnableWindow(m_window, enabled ? TRUE : FALSE);
}

}  // namespace GUI
}  // namespace Pollux
