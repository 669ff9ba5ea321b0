// Native-window services of widgets: coordinate conversions, the top-level
// ancestor and activation, rectangles, and the invalidation of transparent
// siblings.
#pragma once

#include "core/geometry/Rectangle2D.h"

#include <windows.h>

#include <vector>

namespace Pollux {
namespace GUI {

class IWidget;

// The Win32 conversions with the widget's window, in place.
void ConvertScreenToClient(const IWidget& widget, Core::C2DPoint& point);
void ConvertClientToScreen(const IWidget& widget, Core::C2DPoint& point);
// The nearest window, from the widget's own (or the one given) up, that is
// not a child window (WS_CHILD); null when a child window without a parent
// ends the walk.
HWND GetTopLevelAncestor(const IWidget& widget);
HWND GetTopLevelAncestor(HWND window);
// The window's parent in the window tree, whatever the window's style (a
// window given a parent by SetParent without WS_CHILD lies in it as much as
// a child window), never its owner; null for a top-level window or no
// window. Where a window lies and what it shows of its parent's picture
// follow it: its place in the parent, the children a parent files, how far
// an invalidation climbs. Every answer given in terms of a child or a
// top-level window follows WS_CHILD instead (IsChildWindow).
HWND GetTreeParent(HWND window);
// That ancestor exists and is the active window.
bool IsInActiveWindow(const IWidget& widget);

// (left, top, right - left, bottom - top).
Core::C2DRectangle RectangleFromRect(const RECT& rect);
// The rectangle moved by offset as a RECT (right and bottom excluded), its
// edges limited to the int range.
RECT RectFromRectangle(const Core::C2DRectangle& rectangle, const Core::C2DPoint& offset = Core::C2DPoint(0, 0));

// A sibling window and the part of an area its outer rectangle covers.
struct SSiblingMet {
  HWND window;
  RECT common;
};
// The sibling windows of window whose outer rectangles meet area (screen
// coordinates), above it (GW_HWNDPREV) or below it (GW_HWNDNEXT) as command
// says, nearest first, found by walking every sibling on that side (each
// counts as a child visited). Each sibling costs its rectangle alone; the
// caller asks more only of those that meet the area. Widgets find them
// among the siblings that meet the area alone (FindSiblingsMeeting,
// WidgetBase.h) when they can.
std::vector<SSiblingMet> GetSiblingsMeeting(HWND window, UINT command, const RECT& area);

// The client area relative to the outer top-left (so a framed window reports
// its frame offset); empty for null.
Core::C2DRectangle GetNativeClientRectangle(HWND window);
// The outer top-left on the screen minus the owner's (GW_OWNER); the screen
// position itself without owner.
Core::C2DPoint GetPositionRelativeToOwner(HWND window);

}  // namespace GUI
}  // namespace Pollux
