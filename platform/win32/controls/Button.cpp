// The system's "Button" class: push buttons, default push buttons and
// automatic check boxes (push-like or not), the kind read from the live
// style each time (other kinds behave as push buttons).
//
// A button is clicked by a press and release of the left button inside it
// (it holds the capture while pressed), by Space going down and up while it
// has the focus, and by BM_CLICK; a disabled button ignores all three. A
// click toggles an automatic check box first, then sends the parent
// BN_CLICKED. Push buttons ask their parent for colours with
// WM_CTLCOLORBTN, check boxes with WM_CTLCOLORSTATIC.
#include <windows.h>

#include "platform/win32/controls/ControlWindows.h"
#include "testdriver/Controls.h"

namespace {

using Win32StandIn::ControlTable;

// In pixels; together they start a check box's label at x = 17.
constexpr int kCheckBoxSide = 13;
constexpr int kCheckBoxGap = 4;

struct ButtonState {
  HFONT font = nullptr;
  int check = BST_UNCHECKED;
  bool pointerDown = false;  // pressed with the left button, capture held
  bool pointerInside = false;
  bool spaceDown = false;
};

// The table is created on first use and not deleted, so it doesn't depend on the order in which
// static objects are set up or destroyed.
ControlTable<ButtonState>& Buttons() {
  static auto* table = new ControlTable<ButtonState>;
  return *table;
}

enum class Kind { Push, DefaultPush, CheckBox };

Kind KindOf(HWND window) {
  switch (GetWindowLongPtrA(window, GWL_STYLE) & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON:
      return Kind::DefaultPush;
    case BS_AUTOCHECKBOX:
      return Kind::CheckBox;
    default:
      return Kind::Push;
  }
}

// The toggle comes before the notification so that a parent asking BM_GETCHECK in its handler sees
// the new value. NotifyParent stays last because that handler may destroy the button.
void Click(HWND window) {
  if (!IsWindowEnabled(window)) return;
  if (KindOf(window) == Kind::CheckBox) {
    Buttons().Update(window, [](ButtonState& state) { state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; });
    InvalidateRect(window, nullptr, TRUE);
  }
  Win32StandIn::NotifyParent(window, BN_CLICKED);
}

bool Inside(HWND window, LPARAM lParam) {
  RECT client{};
  GetClientRect(window, &client);
  // While the button holds the capture the pointer can be left of or above it. The SHORT cast
  // keeps such positions negative: a low word of 0xFFFB is -5, not 65531. PtInRect leaves out the
  // right and bottom edges, so in a client area 80 wide x = 79 is inside and 80 is not.
  return PtInRect(&client, POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}) != FALSE;
}

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  // Works on a copy, so one painting stays consistent even if the parent changes the button while
  // answering the colour request.
  const ButtonState state = Buttons().Read(window);
  const Kind kind = KindOf(window);
  // A push-like check box gets the frame of a push button but still asks for its colours as a
  // check box, since that choice goes by kind.
  const bool pushLike = kind != Kind::CheckBox || (GetWindowLongPtrA(window, GWL_STYLE) & BS_PUSHLIKE);
  RECT client{};
  GetClientRect(window, &client);
  // Must come before the label is drawn: the parent may set the text colour in this dc while it
  // answers.
  FillRect(dc, &client, Win32StandIn::AskControlColours(window, kind == Kind::CheckBox ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN, dc));
  RECT label = client;
  if (pushLike) {
    const bool down = (state.pointerDown && state.pointerInside) || state.spaceDown || state.check == BST_CHECKED;
    Win32StandIn::OutlineRect(dc, client, GetSysColorBrush(kind == Kind::DefaultPush ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW));
    if (down) {
      RECT inside = client;
      InflateRect(&inside, -1, -1);
      Win32StandIn::OutlineRect(dc, inside, GetSysColorBrush(COLOR_BTNSHADOW));
    }
  } else {
    // Centres the box: a client height of 21 gives top 4 and a box from 4 to 17.
    const int top = (client.bottom - kCheckBoxSide) / 2;
    RECT box{0, top, kCheckBoxSide, top + kCheckBoxSide};
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
    // Filling the smaller rectangle over the larger one leaves a border one pixel wide.
    InflateRect(&box, -1, -1);
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    if (state.check == BST_CHECKED) {
      // The mark is 7 pixels wide: 13, less 2 for the border, less 4 here.
      InflateRect(&box, -2, -2);
      FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    label.left = kCheckBoxSide + kCheckBoxGap;
  }
  // Holds 255 characters and the terminator; a longer label is drawn cut off.
  char text[256] = {};
  const int length = GetWindowTextA(window, text, sizeof text);
  HGDIOBJ oldFont = SelectObject(dc, Win32StandIn::ControlFontOrDefault(state.font));
  SetBkMode(dc, TRANSPARENT);
  // Set after the parent's answer, so grey overrides a text colour the parent chose.
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextA(dc, text, length, &label, (pushLike ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
  // The button's font must not stay selected once the dc is given back.
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      return Win32StandIn::SetTextAndRepaint(window, wParam, lParam);
    case WM_GETDLGCODE:
      switch (KindOf(window)) {
        case Kind::Push:
          return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case Kind::DefaultPush:
          return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case Kind::CheckBox:
          return DLGC_BUTTON;
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!IsWindowEnabled(window)) return 0;
      SetFocus(window);
      SetCapture(window);
      Buttons().Update(window, [](ButtonState& state) { state.pointerDown = state.pointerInside = true; });
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_MOUSEMOVE: {
      const bool inside = Inside(window, lParam);
      // Update passes on what the lambda returns, so the button repaints only when a pressed
      // pointer crosses its edge, not on each move.
      const bool changed = Buttons().Update(window, [inside](ButtonState& state) {
        if (!state.pointerDown || state.pointerInside == inside) return false;
        state.pointerInside = inside;
        return true;
      });
      if (changed) InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case WM_LBUTTONUP: {
      // The flags are read and cleared in one step before ReleaseCapture, whose WM_CAPTURECHANGED
      // then finds no press to cancel. wasDown carries the press on to the click test, and a
      // release without a press here does nothing.
      const bool wasDown = Buttons().Update(window, [](ButtonState& state) {
        const bool down = state.pointerDown;
        state.pointerDown = state.pointerInside = false;
        return down;
      });
      if (!wasDown) return 0;
      ReleaseCapture();
      InvalidateRect(window, nullptr, TRUE);
      if (Inside(window, lParam)) Click(window);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture while pressed ends the press without a click.
      if (reinterpret_cast<HWND>(lParam) != window) {
        Buttons().Update(window, [](ButtonState& state) { state.pointerDown = state.pointerInside = false; });
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && IsWindowEnabled(window)) {
        // Key repeat only sets the flag again, so holding Space still gives one click, on release.
        Buttons().Update(window, [](ButtonState& state) { state.spaceDown = true; });
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) {
        // A Space that went down in another window leaves the flag false, so its release doesn't
        // click here.
        const bool wasDown = Buttons().Update(window, [](ButtonState& state) {
          const bool down = state.spaceDown;
          state.spaceDown = false;
          return down;
        });
        if (wasDown) {
          InvalidateRect(window, nullptr, TRUE);
          Click(window);
        }
      }
      return 0;
    case WM_KILLFOCUS:
      // Forgets a held Space, so its release after the focus has come back isn't taken for a
      // click.
      Buttons().Update(window, [](ButtonState& state) { state.spaceDown = false; });
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      Click(window);
      return 0;
    case BM_GETCHECK:
      return KindOf(window) == Kind::CheckBox ? Buttons().Read(window).check : BST_UNCHECKED;
    case BM_SETCHECK:
      if (KindOf(window) == Kind::CheckBox) {
        // Anything but BST_CHECKED, including BST_INDETERMINATE, is stored as unchecked. The
        // parent isn't notified, unlike after a click.
        Buttons().Update(window, [wParam](ButtonState& state) { state.check = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED; });
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    default:
      break;
  }
  LRESULT result = 0;
  // Paint is handed over here; a message the shared handler declines goes on to DefWindowProcA.
  if (Win32StandIn::HandleCommonMessage(Buttons(), window, message, wParam, lParam, Paint, result)) return result;
  return DefWindowProcA(window, message, wParam, lParam);
}

// The initialiser registers the class during static initialisation, before a program's main code
// creates a button.
const ATOM kButtonClass = Win32StandIn::RegisterControlClass("Button", ButtonProcedure);

}  // namespace

namespace Win32TestDriver {

bool ReadButton(HWND button, ButtonFacts& facts) {
  ButtonState state;
  // On failure facts is left as it was.
  if (!Buttons().ReadLive(button, state)) return false;
  facts.checked = state.check == BST_CHECKED;
  // Unlike the pressed look in Paint, a checked push-like box doesn't count as pressed.
  facts.pressed = (state.pointerDown && state.pointerInside) || state.spaceDown;
  return true;
}

}  // namespace Win32TestDriver
