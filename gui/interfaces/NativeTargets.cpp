/*
 * Sends events back to the owner's default message processing and works out from a control's
 * dialog code which keys it keeps. Both handlers funnel their events through a PassOn that unwraps
 * the native event for the owner's HandleMessage. WantsKey instead sends a message of its own and
 * interprets the result.
 */
#include "gui/interfaces/NativeTargets.h"

#include "gui/events/Win32NativeEvent.h"

namespace Pollux {
namespace GUI {

namespace {

// Whether a control that answers WM_GETDLGCODE with flags handles key itself.
bool DialogCodeWantsKey(LRESULT flags, EKeyCode key) {
  // Outranks every rule below, even the one that leaves Return and Escape to the dialog.
  if (flags & DLGC_WANTALLKEYS) return true;
  if (flags & DLGC_HASSETSEL) {
    // Edit controls: Return and Escape belong to the dialog, Tab unless asked for.
    switch (key) {
      case kKeyReturn:
      case kKeyEscape:
        return false;
      case kKeyTab:
        return (flags & DLGC_WANTTAB) != 0;
      default:
        // Arrows and characters are kept without checking DLGC_WANTARROWS or DLGC_WANTCHARS.
        return true;
    }
  }
  switch (key) {
    case kKeyCharacter:
      return (flags & DLGC_WANTCHARS) != 0;
    case kKeyReturn:
      // A plain push button (DLGC_BUTTON with DLGC_UNDEFPUSHBUTTON) keeps Space but not Return;
      // only the default one keeps both.
      return (flags & DLGC_DEFPUSHBUTTON) != 0;
    case kKeySpace:
      return (flags & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) != 0;
    case kKeyTab:
      return (flags & DLGC_WANTTAB) != 0;
    case kKeyUp:
    case kKeyDown:
    case kKeyLeft:
    case kKeyRight:
      return (flags & DLGC_WANTARROWS) != 0;
    default:
      // Escape, among others, ends up here and is left to the window's keyboard handling.
      return false;
  }
}

}  // namespace

bool CNativeWidgetEventsHandler::OnCreate(const IWindowCreateEvent&) { return true; }

void CNativeWidgetEventsHandler::OnDestroy(const IEvent& event) { PassOn(event); }

void CNativeWidgetEventsHandler::OnWindowEvent(const IEvent&) {}

void CNativeWidgetEventsHandler::OnSize(const ISizeEvent& event) { PassOn(event); }

void CNativeWidgetEventsHandler::OnMove(const IPositionEvent& event) { PassOn(event); }

void CNativeWidgetEventsHandler::OnEnable(const IEnableEvent& event) { PassOn(event); }

void CNativeWidgetEventsHandler::OnWidgetEvent(const IEvent& event) { PassOn(event); }

void CNativeWidgetEventsHandler::OnDefault(const IEvent& event) { PassOn(event); }

// The owner gets the original native event, not a copy, so the result it sets is the one the
// message returns.
void CNativeWidgetEventsHandler::PassOn(const IEvent& event) { m_owner->HandleMessage(event.GetNativeEvent()); }

void CNativeKeyboardTarget::OnKeyDown(const IKeyEvent& event) { PassOn(event); }

void CNativeKeyboardTarget::OnKeyUp(const IKeyEvent& event) { PassOn(event); }

void CNativeKeyboardTarget::OnHotKey(const IHotKeyEvent& event) { PassOn(event); }

bool CNativeKeyboardTarget::WantsKey(const IKeyEvent& event) {
  const INativeEvent& key = event.GetNativeEvent();
  // A separate event keeps the answer out of the key message's own result. Its result starts at 0,
  // so an owner that sets nothing declines every key.
  CWin32NativeEvent query(key.GetWindowHandle(), WM_GETDLGCODE, key.GetWParam(), 0);
  m_owner->HandleMessage(query);
  // The key code comes from the original event, because the query's message is WM_GETDLGCODE and
  // would hide whether a WM_CHAR is being asked about.
  return DialogCodeWantsKey(query.GetResult(), event.GetKeyCode());
}

void CNativeKeyboardTarget::OnFocusIn(const IEvent& event) { PassOn(event); }

void CNativeKeyboardTarget::OnFocusOut(const IEvent& event) { PassOn(event); }

void CNativeKeyboardTarget::PassOn(const IEvent& event) { m_owner->HandleMessage(event.GetNativeEvent()); }

}  // namespace GUI
}  // namespace Pollux
