// Rectangle helpers. A rectangle covers left to right - 1 and top to bottom - 1;
// one with right <= left or bottom <= top is empty. Results that leave the
// 32-bit range are clamped.
#include "platform/win32/user/WindowFrame.h"

#include <algorithm>

using Win32StandIn::ClampToLong;

namespace {

bool Empty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

}  // namespace

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

// A null rectangle counts as empty here, while the other tests answer FALSE for null.
BOOL WINAPI IsRectEmpty(const RECT* rect) { return !rect || Empty(*rect) ? TRUE : FALSE; }

// Only the edges are compared, so two empty rectangles with different coordinates are not equal.
BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom ? TRUE : FALSE;
}

// The right and bottom edges lie outside: {0, 0, 10, 10} holds (9, 9) but not (10, 10).
BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
  if (!rect) return FALSE;
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom ? TRUE
                                                                                                           : FALSE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  // The sum is taken in 64 bits so that it cannot overflow before the clamp. Each edge is clamped
  // alone, so a rectangle pushed against the limit gets narrower.
  rect->left = ClampToLong(int64_t{rect->left} + dx);
  rect->right = ClampToLong(int64_t{rect->right} + dx);
  rect->top = ClampToLong(int64_t{rect->top} + dy);
  rect->bottom = ClampToLong(int64_t{rect->bottom} + dy);
  return TRUE;
}

// A negative amount can cross the edges: {0, 0, 10, 10} by -6 becomes {6, 6, 4, 4}, which is left
// as it is and counts as empty.
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left = ClampToLong(int64_t{rect->left} - dx);
  rect->right = ClampToLong(int64_t{rect->right} + dx);
  rect->top = ClampToLong(int64_t{rect->top} - dy);
  rect->bottom = ClampToLong(int64_t{rect->bottom} + dy);
  return TRUE;
}

BOOL WINAPI IntersectRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (!destination || !a || !b) return FALSE;
  // Worked out before anything is written, so destination may be a or b. Rectangles that only
  // touch, such as {0, 0, 10, 10} and {10, 0, 20, 10}, share nothing.
  const RECT common{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                    std::min(a->bottom, b->bottom)};
  if (Empty(*a) || Empty(*b) || Empty(common)) {
    *destination = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *destination = common;
  return TRUE;
}

BOOL WINAPI UnionRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (!destination || !a || !b) return FALSE;
  if (Empty(*a) && Empty(*b)) {
    *destination = RECT{0, 0, 0, 0};
    return FALSE;
  }
  // An empty rectangle must not stretch the result to its coordinates: {0, 0, 10, 10} with {50,
  // 50, 50, 50} stays {0, 0, 10, 10}.
  if (Empty(*a)) {
    *destination = *b;
  } else if (Empty(*b)) {
    *destination = *a;
  } else {
    *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                        std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}
