// The handle facade: operations on a native window handle that use the
// framework object attached to the window when there is one, and plain Win32
// otherwise. Where an operation says "widget", the window's
// "_CWidgetBase::Ptr_" property decides (no adapter is made) for a window of
// the calling thread; a window of another thread is handled as one without a
// widget (GetFrameworkWidget). Where it says "window", GetWindowForHandle
// does.
//
// A "child window" below is one with WS_CHILD (IsChildWindow), as the
// widgets decide too, its parent the one GetParent gives; every other window
// is top-level, also one given a parent by SetParent without WS_CHILD. Only
// where a window lies follows the window tree (GetTreeParent, WidgetWindow.h):
// the outer top-left in the parent's client area, below.
//
// The functions live in a namespace of their own, since several share their
// names with Win32 calls.
#pragma once

#include "core/geometry/Rectangle2D.h"
#include "core/text/CharString.h"

#include <windows.h>

namespace Pollux {
namespace GUI {
namespace NativeWindow {

// Widget: IObject::Move. Otherwise only a child window moves, by a vector
// other than (0, 0), keeping its size.
void MoveBy(HWND window, const Core::C2DVector& offset);
// Widget: IObject::SetVisible. Otherwise ShowWindow (SW_SHOWNORMAL or SW_HIDE).
void SetVisible(HWND window, bool visible);
// Widget: IEnable::SetEnabled. Otherwise EnableWindow.
void SetEnabled(HWND window, bool enabled);
// Widget: I2DSize::SetSize. Otherwise a child window gets that outer size and
// a top-level window that client size (its outer size from AdjustWindowRectEx).
void SetSize(HWND window, const Core::C2DSize& size);
// Widget: ISystemObject::Destroy. Otherwise DestroyWindow.
void Destroy(HWND window);
// Widget: IObject::BringToFront. Otherwise the top of its siblings.
void BringToFront(HWND window);
// Directly above the other window in the z-order.
void PlaceAbove(HWND window, HWND other);
// Widget: IObject::SetFocus(true). Otherwise SetFocus.
void SetFocus(HWND window);
// The Win32 conversions, in place.
void ScreenToClient(HWND window, Core::C2DPoint& point);
void ClientToScreen(HWND window, Core::C2DPoint& point);
// Both windows carry widgets: IWidget::SetParent. Otherwise a child window
// moves under the parent.
void SetParent(HWND window, HWND parent);
// Widget: IObject::IsVisibleOnScreen. Otherwise IsWindowVisible.
bool IsVisibleOnScreen(HWND window);
// Widget: not transparent. Otherwise true.
bool IsOpaque(HWND window);
// Widget: IWidget::GetPositionInParent. Otherwise the outer top-left in the
// client area of the parent in the window tree (on the screen without one).
Core::C2DPoint GetPositionInParent(HWND window);
// Widget: IObject::GetPosition. Otherwise, for a child window, its outer
// top-left on the screen minus its parent's; else (0, 0).
Core::C2DPoint GetPosition(HWND window);
// Widget: IWidget::GetScreenPosition. Otherwise the outer top-left on the screen.
Core::C2DPoint GetScreenPosition(HWND window);
// Widget: its size. Otherwise a child window's outer size, a top-level
// window's client size.
Core::C2DSize GetSize(HWND window);
// Widget: ISystemObject::GetClientSize. Otherwise the GetClientRect size.
Core::C2DSize GetClientSize(HWND window);
// Widget: ISystemObject::GetClientRectangle. Otherwise, for a child window,
// the client area relative to its outer top-left; for a top-level window the
// client size at (0, 0); empty for null.
Core::C2DRectangle GetClientRectangle(HWND window);
// The parent of a child window, else null.
HWND GetParentWindow(HWND window);
// Widget: IObject::GetOwnerWindowHandle. Otherwise the nearest ancestor (the
// window itself included) that is not a child window.
HWND GetTopLevelWindow(HWND window);
// Widget: IObject::HasFocus. Otherwise the window is the focus window.
bool HasFocus(HWND window);
// Widget: IWidgetBase::HitTest. Otherwise WM_NCHITTEST with the point in
// lParam (x in the low word, y in the high word): true unless HTTRANSPARENT.
bool HitTest(HWND window, const Core::C2DPoint& point);
// The Win32 path of HitTest alone (also for a window with a widget).
bool HitTestWindow(HWND window, const Core::C2DPoint& point);

// Window: IObject::SetPosition. Otherwise MoveWindow to the point, same size.
void SetWindowPosition(HWND window, const Core::C2DPoint& position);
// Window: IObject::Move. Otherwise MoveWindow by the vector, same size;
// nothing for (0, 0).
void MoveWindowBy(HWND window, const Core::C2DVector& offset);
// Window: IObject::SetVisible. Otherwise ShowWindow.
void SetWindowVisible(HWND window, bool visible);
// DestroyWindow when not null.
void DestroyNativeWindow(HWND window);
// Window: IObject::SetOpacity. Otherwise SetLayeredAlpha.
void SetWindowOpacity(HWND window, float opacity);
// Window: not transparent. Otherwise not layered.
bool IsWindowOpaque(HWND window);
// Of GetWindowRect.
Core::C2DSize GetWindowOuterSize(HWND window);
Core::C2DPoint GetWindowOuterPosition(HWND window);
// Window: IWindow::GetTitle. Otherwise the window text.
void GetWindowTitle(HWND window, Core::CCharString& title);

HCURSOR GetCursorHandle();
// SetCursor, only when the cursor differs from the current one.
void SetCursorHandle(HCURSOR cursor);
Core::C2DPoint GetCursorPosition();

}  // namespace NativeWindow
}  // namespace GUI
}  // namespace Pollux
