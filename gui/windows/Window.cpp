/*
 * Creates top-level windows from two registered window classes and turns their messages into calls
 * on the events target and the keyboard target. CreateWithClass passes the object as creation
 * parameter, InitialWindowProc attaches it at WM_CREATE, and later messages arrive through the
 * base's subclass procedure. The base filters a message before HandleNativeEvent sees it, so a
 * Return or Escape may already be used up by then. RunModal relies on the same path: the destroyed
 * event raised at WM_DESTROY wakes its wait.
 */
#include "gui/windows/Window.h"

#include "core/events/Command.h"
#include "core/system/ActivationContext.h"
#include "core/threads/DispatchScope.h"
#include "core/threads/Win32WindowClassManager.h"
#include "gui/events/Win32Events.h"
#include "gui/events/Win32NativeEvent.h"
#include "gui/interfaces/LightWidget.h"
#include "gui/services/FrameworkModule.h"
#include "gui/services/ModalLoops.h"
#include "gui/services/ModalWait.h"
#include "gui/services/NativeWindow.h"
#include "gui/services/WindowStyles.h"

namespace Pollux {
namespace GUI {

namespace {

const char kFrameClassSuffix[] = "::_Pollux_GUI_FrameWindowClass_";
const char kDialogClassSuffix[] = "::_Pollux_GUI_DialogWindowClass64_";

// The module handle in the name keeps the classes of two modules in one process apart, even with
// the same suffix.
Core::CCharString ClassName(const char* suffix) {
  Core::CCharString name;
  name.Format("%p%s", static_cast<void*>(FrameworkModule()), suffix);
  return name;
}

// WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN.
constexpr DWORD kFrameStyle = 0x02CF0000;

// The mask keeps the "down" bits and drops bit 0, the toggle state: 0xFF81 counts as down, 0x0001
// does not.
bool ShiftDown() { return ((GetKeyState(VK_LSHIFT) | GetKeyState(VK_RSHIFT)) & 0xFF80) != 0; }

bool IsTabTarget(HWND window) { return IsWindowEnabled(window) && HasTabStop(window); }

}  // namespace

Core::CCharString GetFrameWindowClassName() { return ClassName(kFrameClassSuffix); }

Core::CCharString GetDialogWindowClassName() { return ClassName(kDialogClassSuffix); }

LRESULT CALLBACK InitialWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE && lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    // The void pointer must have been made from a CWindowBase*, as CreateWithClass does: with
    // several bases, a CWindow* may hold another address.
    if (auto* object = static_cast<CWindowBase*>(create->lpCreateParams)) {
      object->AttachWindowProc(window);
      CWin32NativeEvent event(window, message, wParam, lParam);
      {
        const Core::CDispatchScope dispatch;
        // The subclass attached just now sees only later messages, so WM_CREATE itself is handed
        // over here.
        object->ProcessNativeEvent(event);
      }
      return event.GetResult();
    }
  }
  return CallWindowProcA(&DefWindowProcA, window, message, wParam, lParam);
}

CWindow::CWindow() : m_eventsTarget(*this), m_keyboardTarget(*this) {}

void CWindow::HandleNativeEvent(INativeEvent& event) {
  switch (event.GetMessage()) {
    case WM_CREATE: {
      const CWin32OpenEvent open(event);
      if (GetEventsTarget().OnCreate(open)) {
        event.SetResult(0);
        // The default button made meanwhile shows that it is.
        m_defaultButtons.SetDefaultButton(m_defaultButtons.GetDefaultButton());
      } else {
        // -1 makes the system destroy the window and CreateWindowExA return null; WM_NCDESTROY
        // clears m_window on the way, so the creation reports false.
        event.SetResult(-1);
      }
      return;
    }
    case WM_DESTROY:
      GetEventsTarget().OnDestroy(Private::CEvent(event));
      return;
    case WM_MOVE:
      // Called for its side effect: it stores the window's place in m_position, which a later
      // creation uses again.
      GetPosition();
      GetEventsTarget().OnMove(CWin32PositionEvent(event));
      return;
    case WM_SIZE:
      GetSize();
      GetEventsTarget().OnSize(CWin32SizeEvent(event));
      return;
    case WM_SETFOCUS:
      GetKeyboardTarget().OnFocusIn(Private::CEvent(event));
      return;
    case WM_KILLFOCUS:
      GetKeyboardTarget().OnFocusOut(Private::CEvent(event));
      return;
    case WM_ENABLE:
      GetEventsTarget().OnEnable(CWin32EnableEvent(event));
      return;
    case WM_KEYDOWN:
    case WM_CHAR: {
      const CWin32KeyEvent key(event);
      // Tab is taken before the keyboard target is asked, so not even a target that wants every
      // key gets it here.
      if (key.GetKeyCode() == kKeyTab) {
        FocusNextTabStop();
      } else if (GetKeyboardTarget().WantsKey(key)) {
        GetKeyboardTarget().OnKeyDown(key);
      } else {
        CWindowBase::HandleNativeEvent(event);
      }
      return;
    }
    case WM_KEYUP: {
      const CWin32KeyEvent key(event);
      if (GetKeyboardTarget().WantsKey(key)) {
        GetKeyboardTarget().OnKeyUp(key);
      } else {
        CWindowBase::HandleNativeEvent(event);
      }
      return;
    }
    case WM_HOTKEY:
      GetKeyboardTarget().OnHotKey(CWin32HotKeyEvent(event));
      return;
    case WM_GETDLGCODE:
      if (&GetKeyboardTarget() == static_cast<IKeyboardTarget*>(&m_keyboardTarget)) {
        CWindowBase::HandleNativeEvent(event);
      } else {
        event.SetResult(DLGC_WANTALLKEYS);
      }
      return;
    default:
      // WM_NCDESTROY also comes this way, and the base then detaches the object. Once m_window is
      // null, the event keeps the result it has.
      if (m_window) CWindowBase::HandleNativeEvent(event);
      return;
  }
}

bool CWindow::CreateInWindow(IWindow& window) { return Create(window.GetHandle()); }

bool CWindow::CreateInWidget(IWidget* parent) { return Create(parent ? parent->GetHandle() : nullptr); }

bool CWindow::CreateInLightWidget(ILightWidget& lightWidget) {
  IWidget* host = lightWidget.GetHostWidget();
  if (!host) return false;
  const Core::C2DPoint place = lightWidget.GetAbsolutePosition();
  // Move adds to the stored position instead of replacing it: with (10, 10) stored and the light
  // widget at (30, 40), the window is created at (40, 50).
  Move(Core::C2DVector(place.x, place.y));
  return Create(host->GetHandle());
}

bool CWindow::CreateFrameWindow(HWND owner, DWORD style, DWORD extendedStyle) {
  return CreateWithClass(GetFrameWindowClassName(), COLOR_WINDOW, owner, style, extendedStyle);
}

bool CWindow::CreateDialogWindow(HWND owner, DWORD style) {
  return CreateWithClass(GetDialogWindowClassName(), COLOR_BTNFACE, owner, style, 0);
}

bool CWindow::CreateToolWindow(HWND owner) { return CreateFrameWindow(owner, 0, WS_EX_TOOLWINDOW); }

bool CWindow::CreateWithClass(const Core::CCharString& className, int background, HWND owner, DWORD style,
                              DWORD extendedStyle) {
  // WM_NCDESTROY arrives during this call and clears m_window, so the object is free to attach to
  // the new window.
  if (m_window) Destroy();
  const HINSTANCE module = FrameworkModule();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = &InitialWindowProc;
  windowClass.hInstance = module;
  windowClass.hbrBackground = GetSysColorBrush(background);
  windowClass.lpszClassName = className.GetCString();
  GetWindowClassManager().RegisterWindowClass(windowClass);

  // The caller's style can only add bits to the frame style. Visibility and enabled state set
  // before the creation take effect here.
  DWORD fullStyle = style | kFrameStyle;
  if (m_visible) fullStyle |= WS_VISIBLE;
  if (!m_enabled) fullStyle |= WS_DISABLED;
  const Core::C2DPoint position = GetPosition();
  GetSize();
  CWindowBase* self = this;
  System::CallInActivationContext([&] {
    // m_size goes in as stored, because GetSize would turn CW_USEDEFAULT into 0 and the system
    // could no longer choose the size.
    return CreateWindowExA(extendedStyle, className.GetCString(), nullptr, fullStyle, position.x, position.y,
                           m_size.width, m_size.height, owner, nullptr, module, self);
  });
  // m_window was set during WM_CREATE, inside the call above, and is null again if OnCreate
  // refused. The stored title is applied only now because the window was created without a name.
  if (m_window) SetWindowTextA(m_window, m_title.GetCString());
  return m_window != nullptr;
}

void CWindow::RunModal(bool disableOwner) {
  CModalLoopScope modal;
  // The owner is read now because a destroyed window can no longer be asked for it.
  HWND owner = m_window ? GetWindow(m_window, GW_OWNER) : nullptr;
  const bool disable = owner && disableOwner;
  bool ownerWasEnabled = false;
  if (disable) {
    // With two nested modal windows of one owner, the inner call finds the owner disabled and
    // leaves it so for the outer one.
    ownerWasEnabled = IsWindowEnabled(owner) == TRUE;
    EnableWindow(owner, FALSE);
  }
  HWND window = m_window;
  // Comparing the handles also ends the loop when the object has meanwhile been given a new
  // window. Without a window the loop never starts.
  auto exists = [this, window] { return window && m_window == window && IsWindow(window); };
  // The window may go while the thread waits (a click sent to one of its
  // buttons): the wait then ends.
  CModalWait wait;
  Core::TCommand<CModalWait> wake(&wait, &CModalWait::Wake);
  GetDestroyedEvent().AppendListener(wake);
  {
    const Core::CNestedLoopScope waiting;
    while (exists()) {
      MSG message;
      if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A wait that fails would never end the loop.
        if (!wait.Wait()) break;
        continue;
      }
      if (message.message == WM_QUIT) {
        // The caller's own loop must see it too.
        PostQuitMessage(static_cast<int>(message.wParam));
        // The window may still exist when RunModal returns this way; it is not destroyed here.
        break;
      }
      // The thread's message filters see it first, as in the system's loops.
      if (CallMsgFilterA(&message, MSGF_DIALOGBOX)) continue;
      if (!TranslateAcceleratorA(message.hwnd, nullptr, &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
  }
  // The command is a local object, so it must leave the event before the function ends.
  GetDestroyedEvent().RemoveListener(wake);
  if (disable) {
    EnableWindow(owner, ownerWasEnabled ? TRUE : FALSE);
    ::SetFocus(owner);
  }
}

void CWindow::FocusNextTabStop() {
  const bool backward = ShiftDown();
  const UINT step = backward ? GW_HWNDNEXT : GW_HWNDPREV;
  const UINT wrap = backward ? GW_HWNDFIRST : GW_HWNDLAST;
  HWND focus = ::GetFocus();
  HWND start = nullptr;
  if (m_window && focus == m_window) {
    // With the focus on the window itself, the search starts at its topmost child in both
    // directions.
    start = GetWindow(m_window, GW_CHILD);
  } else if (focus) {
    start = GetWindow(focus, step);
    if (!start) start = GetWindow(focus, wrap);
  }
  if (!start) return;
  HWND candidate = start;
  // Goes round the siblings once. With A, B, C from top to bottom and the focus on B, Tab tries A,
  // wraps to C, then tries B itself, and stops on coming back to A.
  do {
    if (IsTabTarget(candidate)) {
      NativeWindow::SetFocus(candidate);
      return;
    }
    HWND next = GetWindow(candidate, step);
    candidate = next ? next : GetWindow(candidate, wrap);
  } while (candidate && candidate != start);
  // No sibling qualified, so the focus goes to the place where the search began.
  NativeWindow::SetFocus(start);
}

// Call it for a CWindow after creation: before, there is no owner to find and an unset size counts
// as 0. An owner at (100, 50) of 800 x 600 puts a window of 400 x 300 at (300, 200).
void CenterWindow(IObject& window) {
  const Core::C2DSize size = window.GetSize();
  Core::C2DPoint position;
  if (HWND owner = window.GetOwnerWindowHandle()) {
    const Core::C2DPoint ownerPlace = NativeWindow::GetWindowOuterPosition(owner);
    const Core::C2DSize ownerSize = NativeWindow::GetWindowOuterSize(owner);
    position = Core::C2DPoint(ownerPlace.x + (ownerSize.width - size.width) / 2,
                              ownerPlace.y + (ownerSize.height - size.height) / 2);
  } else {
    position = Core::C2DPoint((GetSystemMetrics(SM_CXSCREEN) - size.width) / 2,
                              (GetSystemMetrics(SM_CYSCREEN) - size.height) / 2);
  }
  // A window larger than its surroundings would otherwise start off the screen: 400 wide over an
  // owner 300 wide at x = 0 gives -50, which becomes 0.
  if (position.x < 0) position.x = 0;
  if (position.y < 0) position.y = 0;
  window.SetPosition(position);
}

}  // namespace GUI
}  // namespace Pollux
