/*
 * Carries out window operations on a bare handle, first looking up a framework object and handing
 * the work to it, then falling back to Win32. The functions keep no state; each call repeats the
 * lookup. Two families differ in that lookup: the general ones ask for a widget, those with Window
 * in their setter or query names mostly ask for a framework window. The helpers at the top supply
 * the rectangles and moves that the Win32 paths share.
 */
#include "gui/services/NativeWindow.h"

#include "gui/interfaces/Window.h"
#include "gui/services/WidgetWindow.h"
#include "gui/services/WindowProperties.h"
#include "gui/services/WindowStyles.h"

#include <vector>

// Win32 calls that share their names with the facade are written with "::".
namespace Pollux {
namespace GUI {
namespace NativeWindow {

namespace {

// SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER.
constexpr UINT kRestackFlags = 0x213;
// SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER.
constexpr UINT kResizeFlags = 0x216;

// Starts as zeros, so a handle GetWindowRect rejects gives an empty rectangle instead of undefined
// values.
RECT OuterRect(HWND window) {
  RECT rect{0, 0, 0, 0};
  GetWindowRect(window, &rect);
  return rect;
}

// The outer top-left in the parent's client area (on the screen without parent).
Core::C2DPoint OuterPositionInParent(HWND window) {
  // GetWindowRect answers in screen coordinates, while MoveWindow wants a child's place in its
  // parent's client area. A window at (300, 200) on the screen, in a parent whose client area
  // starts at (260, 150), gives (40, 50).
  const RECT outer = OuterRect(window);
  POINT point{outer.left, outer.top};
  if (HWND parent = GetTreeParent(window)) ::ScreenToClient(parent, &point);
  return Core::C2DPoint(point.x, point.y);
}

Core::C2DSize ClientRectSize(HWND window) {
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  return Core::C2DSize(client.right - client.left, client.bottom - client.top);
}

// MoveWindow to a place in the parent's client area, keeping the size.
void MoveKeepingSize(HWND window, const Core::C2DPoint& position) {
  // MoveWindow sets place and size together, so the present outer size is read and passed back.
  const RECT outer = OuterRect(window);
  MoveWindow(window, position.x, position.y, outer.right - outer.left, outer.bottom - outer.top, TRUE);
}

}  // namespace

void MoveBy(HWND window, const Core::C2DVector& offset) {
  if (IWidget* widget = GetFrameworkWidget(window)) {
    widget->Move(offset);
    return;
  }
  // Without a widget, a top-level window stays where it is; MoveWindowBy is the call that moves
  // those too.
  if (!IsChildWindow(window) || (offset.dx == 0 && offset.dy == 0)) return;
  Core::C2DPoint position = OuterPositionInParent(window);
  position += offset;
  MoveKeepingSize(window, position);
}

void SetVisible(HWND window, bool visible) {
  if (IWidget* widget = GetFrameworkWidget(window)) {
    widget->SetVisible(visible);
    return;
  }
  // SW_SHOWNORMAL also activates the window and restores it when it is minimized or maximized.
  ShowWindow(window, visible ? SW_SHOWNORMAL : SW_HIDE);
}

void SetEnabled(HWND window, bool enabled) {
  if (IWidget* widget = GetFrameworkWidget(window)) {
    widget->SetEnabled(enabled);
    return;
  }
  EnableWindow(window, enabled ? TRUE : FALSE);
}

void SetSize(HWND window, const Core::C2DSize& size) {
  if (IWidget* widget = GetFrameworkWidget(window)) {
    widget->SetSize(size);
    return;
  }
  // The origin is 0, so the frame can push left and top below it; hence the differences used
  // further down. A 200 x 100 client with borders of 8 and a top of 31 becomes (-8, -31, 208,
  // 108), or 216 x 139 outside.
  RECT rect{0, 0, size.width, size.height};
  if (!IsChildWindow(window)) {
    // The size is the client size of a top-level window.
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)),
                       GetMenu(window) != nullptr ? TRUE : FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
  }
  // The null handle and the zeros are placeholders: the flags keep the window's place and z-order.
  SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, kResizeFlags);
}

void Destroy(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) {
    widget->Destroy();
    return;
  }
  if (window) DestroyWindow(window);
}

void BringToFront(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) {
    widget->BringToFront();
    return;
  }
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, kRestackFlags);
}

// SetWindowPos puts a window below the one it is given, so the neighbour above serves as the
// anchor: with A above B, placing W above B passes A and gives A, W, B. No widget is consulted.
void PlaceAbove(HWND window, HWND other) {
  // After the window above the other one; HWND_TOP (null) when none is.
  SetWindowPos(window, GetWindow(other, GW_HWNDPREV), 0, 0, 0, 0, kRestackFlags);
}

// The fallback needs its "::", since the plain name would find this function again and recurse
// without end.
void SetFocus(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) {
    widget->SetFocus(true);
    return;
  }
  ::SetFocus(window);
}

void ScreenToClient(HWND window, Core::C2DPoint& point) {
  POINT converted{point.x, point.y};
  ::ScreenToClient(window, &converted);
  point = Core::C2DPoint(converted.x, converted.y);
}

void ClientToScreen(HWND window, Core::C2DPoint& point) {
  POINT converted{point.x, point.y};
  ::ClientToScreen(window, &converted);
  point = Core::C2DPoint(converted.x, converted.y);
}

void SetParent(HWND window, HWND parent) {
  IWidget* widget = GetFrameworkWidget(window);
  IWidget* parentWidget = GetFrameworkWidget(parent);
  if (widget && parentWidget) {
    widget->SetParent(parentWidget);
    return;
  }
  // Also reached when just one of the two has a widget; a top-level window is then left under its
  // old parent.
  if (IsChildWindow(window)) ::SetParent(window, parent);
}

bool IsVisibleOnScreen(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) return widget->IsVisibleOnScreen();
  return IsWindowVisible(window) == TRUE;
}

// A plain window counts as opaque whatever its styles say; IsWindowOpaque is the one that looks at
// layering.
bool IsOpaque(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) return !widget->IsTransparent();
  return true;
}

Core::C2DPoint GetPositionInParent(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) return widget->GetPositionInParent();
  return OuterPositionInParent(window);
}

Core::C2DPoint GetPosition(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) return widget->GetPosition();
  HWND parent = GetParentWindow(window);
  if (!parent) return Core::C2DPoint(0, 0);
  const RECT outer = OuterRect(window);
  const RECT parentOuter = OuterRect(parent);
  // Measured between outer corners, unlike GetPositionInParent. For a child at (110, 140) in a
  // parent at (100, 100) whose client area starts at (108, 131), this gives (10, 40) and the other
  // (2, 9).
  return Core::C2DPoint(outer.left - parentOuter.left, outer.top - parentOuter.top);
}

Core::C2DPoint GetScreenPosition(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) return widget->GetScreenPosition();
  const RECT outer = OuterRect(window);
  return Core::C2DPoint(outer.left, outer.top);
}

Core::C2DSize GetSize(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) return widget->GetSize();
  // Uses the same split as SetSize, client size for top-level and outer size for child windows, so
  // a size read here can be set again.
  if (!IsChildWindow(window)) return ClientRectSize(window);
  const RECT outer = OuterRect(window);
  return Core::C2DSize(outer.right - outer.left, outer.bottom - outer.top);
}

Core::C2DSize GetClientSize(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) return widget->GetClientSize();
  return ClientRectSize(window);
}

Core::C2DRectangle GetClientRectangle(HWND window) {
  if (!window) return Core::C2DRectangle();
  if (IWidget* widget = GetFrameworkWidget(window)) return widget->GetClientRectangle();
  if (IsChildWindow(window)) return GetNativeClientRectangle(window);
  return Core::C2DRectangle(Core::C2DPoint(0, 0), ClientRectSize(window));
}

// The style is checked first because GetParent returns the owner for a popup window, which is not
// a parent in the sense used here.
HWND GetParentWindow(HWND window) { return IsChildWindow(window) ? ::GetParent(window) : nullptr; }

HWND GetTopLevelWindow(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) return widget->GetOwnerWindowHandle();
  return GetTopLevelAncestor(window);
}

bool HasFocus(HWND window) {
  if (IWidget* widget = GetFrameworkWidget(window)) return widget->HasFocus();
  // GetFocus returns null when no window of the calling thread has the focus, so without the first
  // test a null handle would count as focused.
  return window && window == GetFocus();
}

bool HitTest(HWND window, const Core::C2DPoint& point) {
  if (IWidget* widget = GetFrameworkWidget(window)) return widget->HitTest(point);
  return HitTestWindow(window, point);
}

bool HitTestWindow(HWND window, const Core::C2DPoint& point) {
  // Each coordinate is cut to 16 bits: -5 travels as 0xFFFB and reads as -5 again only when the
  // receiver takes the word as signed. The call returns once the window has answered.
  return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)) != HTTRANSPARENT;
}

void SetWindowPosition(HWND window, const Core::C2DPoint& position) {
  if (IWindow* framework = GetWindowForHandle(window)) {
    framework->SetPosition(position);
    return;
  }
  MoveKeepingSize(window, position);
}

void MoveWindowBy(HWND window, const Core::C2DVector& offset) {
  if (IWindow* framework = GetWindowForHandle(window)) {
    framework->Move(offset);
    return;
  }
  if (offset.dx == 0 && offset.dy == 0) return;
  // For a top-level window this is a screen position, which is what MoveWindow expects there:
  // (300, 200) moved by (10, -5) goes to (310, 195).
  Core::C2DPoint position = OuterPositionInParent(window);
  position += offset;
  MoveKeepingSize(window, position);
}

void SetWindowVisible(HWND window, bool visible) {
  if (IWindow* framework = GetWindowForHandle(window)) {
    framework->SetVisible(visible);
    return;
  }
  ShowWindow(window, visible ? SW_SHOWNORMAL : SW_HIDE);
}

// Goes straight to Win32 even for a window with a framework object, where Destroy would call the
// widget.
void DestroyNativeWindow(HWND window) {
  if (window) DestroyWindow(window);
}

void SetWindowOpacity(HWND window, float opacity) {
  if (IWindow* framework = GetWindowForHandle(window)) {
    framework->SetOpacity(opacity);
    return;
  }
  SetLayeredAlpha(window, opacity);
}

bool IsWindowOpaque(HWND window) {
  if (IWindow* framework = GetWindowForHandle(window)) return !framework->IsTransparent();
  return IsWindowNotLayered(window);
}

Core::C2DSize GetWindowOuterSize(HWND window) {
  const RECT outer = OuterRect(window);
  return Core::C2DSize(outer.right - outer.left, outer.bottom - outer.top);
}

Core::C2DPoint GetWindowOuterPosition(HWND window) {
  const RECT outer = OuterRect(window);
  return Core::C2DPoint(outer.left, outer.top);
}

void GetWindowTitle(HWND window, Core::CCharString& title) {
  if (IWindow* framework = GetWindowForHandle(window)) {
    title = framework->GetTitle();
    return;
  }
  const int length = GetWindowTextLengthA(window);
  // One more than the length for the terminator, so "abc" needs 4 bytes. The zero fill leaves an
  // empty string when no text is copied, and a title that has grown since is cut to fit.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  title.SetText(text.data());
}

HCURSOR GetCursorHandle() { return GetCursor(); }

void SetCursorHandle(HCURSOR cursor) {
  if (cursor != GetCursor()) SetCursor(cursor);
}

Core::C2DPoint GetCursorPosition() {
  // The preset zeros are the answer when GetCursorPos fails.
  POINT point{0, 0};
  GetCursorPos(&point);
  return Core::C2DPoint(point.x, point.y);
}

}  // namespace NativeWindow
}  // namespace GUI
}  // namespace Pollux
