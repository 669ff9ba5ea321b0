/*
 * Answers where native windows lie, and how they are nested, by asking Win32 on each call, so
 * nothing is cached here. Outer rectangles are in screen coordinates; the client and owner results
 * come from subtracting one screen position from another. The sibling walk also reports how many
 * windows it visited through AddChildVisits.
 */
#include "gui/services/WidgetWindow.h"

#include "gui/interfaces/Widget.h"
#include "gui/services/ChildVisits.h"
#include "gui/services/WindowProperties.h"
#include "gui/services/WindowStyles.h"

#include <cstdint>

namespace Pollux {
namespace GUI {

namespace {

// Window rectangles of skin-sized widgets may span the whole int range:
// differences and sums are made in 64 bits and limited to it.
int ClampToInt(int64_t value) { return Core::Geometry2DDetail::ClampToInt(value); }

// The rectangle starts zeroed so that a failed GetWindowRect does not hand back uninitialised
// edges.
RECT OuterRect(HWND window) {
  RECT rect{0, 0, 0, 0};
  GetWindowRect(window, &rect);
  return rect;
}

void Convert(HWND window, Core::C2DPoint& point, BOOL(WINAPI* conversion)(HWND, LPPOINT)) {
  POINT converted{point.x, point.y};
  conversion(window, &converted);
  point = Core::C2DPoint(converted.x, converted.y);
}

}  // namespace

void ConvertScreenToClient(const IWidget& widget, Core::C2DPoint& point) {
  Convert(widget.GetHandle(), point, &ScreenToClient);
}

void ConvertClientToScreen(const IWidget& widget, Core::C2DPoint& point) {
  Convert(widget.GetHandle(), point, &ClientToScreen);
}

HWND GetTopLevelAncestor(const IWidget& widget) { return GetTopLevelAncestor(widget.GetHandle()); }

// GetParent returns the owner for a popup window, so WS_CHILD is tested before each step: the walk
// stops at the popup and does not climb on to its owner.
HWND GetTopLevelAncestor(HWND window) {
  while (window && IsChildWindow(window)) window = GetParent(window);
  return window;
}

// For a top-level window GA_PARENT gives the desktop window, which is turned into null here so
// that callers can climb until null.
HWND GetTreeParent(HWND window) {
  HWND parent = window ? GetAncestor(window, GA_PARENT) : nullptr;
  return parent == GetDesktopWindow() ? nullptr : parent;
}

// GetActiveWindow knows only the calling thread's windows, so the answer is false for a window
// active in another thread.
bool IsInActiveWindow(const IWidget& widget) {
  HWND ancestor = GetTopLevelAncestor(widget);
  return ancestor && ancestor == GetActiveWindow();
}

Core::C2DRectangle RectangleFromRect(const RECT& rect) {
  return Core::C2DRectangle(rect.left, rect.top, ClampToInt(int64_t{rect.right} - rect.left),
                            ClampToInt(int64_t{rect.bottom} - rect.top));
}

// Right and bottom are added to the unlimited 64-bit left and top, so limiting one edge does not
// shift the other. With offset.x -2147483648, x -10 and width 30, left is limited to -2147483648
// while right stays at the true -2147483628.
RECT RectFromRectangle(const Core::C2DRectangle& rectangle, const Core::C2DPoint& offset) {
  const int64_t left = int64_t{offset.x} + rectangle.x;
  const int64_t top = int64_t{offset.y} + rectangle.y;
  return RECT{ClampToInt(left), ClampToInt(top), ClampToInt(left + rectangle.width),
              ClampToInt(top + rectangle.height)};
}

std::vector<SSiblingMet> GetSiblingsMeeting(HWND window, UINT command, const RECT& area) {
  std::vector<SSiblingMet> met;
  uint64_t visits = 0;
  for (HWND sibling = GetWindow(window, command); sibling; sibling = GetWindow(sibling, command)) {
    ++visits;
    const RECT outer = OuterRect(sibling);
    RECT common{};
    // IntersectRect fails for empty rectangles and for those that only share an edge: 0 to 10 and
    // 10 to 20 do not meet.
    if (IntersectRect(&common, &area, &outer)) met.push_back(SSiblingMet{sibling, common});
  }
  AddChildVisits(visits);
  return met;
}

// GetClientRect always starts at 0, 0, so the position has to come from mapping that origin to the
// screen. With the outer left at 100 and the client origin at 108, x is 8.
Core::C2DRectangle GetNativeClientRectangle(HWND window) {
  if (!window) return Core::C2DRectangle();
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const RECT outer = OuterRect(window);
  return Core::C2DRectangle(ClampToInt(int64_t{origin.x} - outer.left), ClampToInt(int64_t{origin.y} - outer.top),
                            ClampToInt(int64_t{client.right} - client.left),
                            ClampToInt(int64_t{client.bottom} - client.top));
}

Core::C2DPoint GetPositionRelativeToOwner(HWND window) {
  const RECT outer = OuterRect(window);
  HWND owner = GetWindow(window, GW_OWNER);
  if (!owner) return Core::C2DPoint(outer.left, outer.top);
  const RECT ownerOuter = OuterRect(owner);
  return Core::C2DPoint(outer.left - ownerOuter.left, outer.top - ownerOuter.top);
}

}  // namespace GUI
}  // namespace Pollux
