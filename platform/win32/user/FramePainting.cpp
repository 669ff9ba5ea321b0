// Non-client areas drawn in flat system colours, and hit-tested.
//
// From the outside in: the frame (COLOR_ACTIVEBORDER for sizing and dialog
// frames, COLOR_WINDOWFRAME for a border), the caption (COLOR_ACTIVECAPTION)
// below the frame's top, the client edge (COLOR_BTNSHADOW), then the scroll
// bars (COLOR_SCROLLBAR) along the client area's right and bottom, with
// COLOR_BTNFACE in the corner between two of them.
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/WindowFrame.h"

namespace Win32StandIn {
namespace {

// The sizing corners reach this far along each edge.
constexpr LONG kCornerReach = 16;

struct Layout {
  FrameParts parts;
  RECT captionBox;  // the caption, outer coordinates
  RECT edgeBox;     // inside the frame and the caption: where the client edge begins
  RECT inner;       // inside the client edge: the client area with the scroll bars
  RECT client;      // the client area
};

Layout LayOut(DWORD style, DWORD exStyle, LONG width, LONG height) {
  Layout layout;
  layout.parts = NonClientParts(style, exStyle);
  const FrameParts& parts = layout.parts;
  const LONG frame = parts.frame;
  layout.captionBox = RECT{frame, frame, width - frame, frame + parts.caption};
  layout.edgeBox = RECT{frame, frame + parts.caption, width - frame, height - frame};
  layout.inner = RECT{layout.edgeBox.left + parts.edge, layout.edgeBox.top + parts.edge,
                      layout.edgeBox.right - parts.edge, layout.edgeBox.bottom - parts.edge};
  layout.client = RECT{layout.inner.left, layout.inner.top, layout.inner.right - parts.verticalScrollBar,
                       layout.inner.bottom - parts.horizontalScrollBar};
  return layout;
}

bool Inside(const RECT& box, LONG x, LONG y) { return x >= box.left && x < box.right && y >= box.top && y < box.bottom; }

void Fill(HDC dc, LONG left, LONG top, LONG right, LONG bottom, int color) {
  const RECT box{left, top, right, bottom};
  FillRect(dc, &box, GetSysColorBrush(color));
}

// The ring between outer and inner.
void FillRing(HDC dc, const RECT& outer, const RECT& inner, int color) {
  Fill(dc, outer.left, outer.top, outer.right, inner.top, color);
  Fill(dc, outer.left, inner.bottom, outer.right, outer.bottom, color);
  Fill(dc, outer.left, inner.top, inner.left, inner.bottom, color);
  Fill(dc, inner.right, inner.top, outer.right, inner.bottom, color);
}

}  // namespace

void DrawFrame(HDC dc, DWORD style, DWORD exStyle, LONG width, LONG height) {
  const Layout layout = LayOut(style, exStyle, width, height);
  const FrameParts& parts = layout.parts;
  const RECT outer{0, 0, width, height};
  if (parts.frame > 0) {
    const RECT inside{parts.frame, parts.frame, width - parts.frame, height - parts.frame};
    FillRing(dc, outer, inside, parts.frame == kBorder ? COLOR_WINDOWFRAME : COLOR_ACTIVEBORDER);
  }
  if (parts.caption > 0) {
    const RECT& caption = layout.captionBox;
    Fill(dc, caption.left, caption.top, caption.right, caption.bottom, COLOR_ACTIVECAPTION);
  }
  if (parts.edge > 0) FillRing(dc, layout.edgeBox, layout.inner, COLOR_BTNSHADOW);
  const RECT& inner = layout.inner;
  const RECT& client = layout.client;
  if (parts.verticalScrollBar > 0) Fill(dc, client.right, inner.top, inner.right, client.bottom, COLOR_SCROLLBAR);
  if (parts.horizontalScrollBar > 0) Fill(dc, inner.left, client.bottom, client.right, inner.bottom, COLOR_SCROLLBAR);
  if (parts.verticalScrollBar > 0 && parts.horizontalScrollBar > 0) {
    Fill(dc, client.right, client.bottom, inner.right, inner.bottom, COLOR_BTNFACE);
  }
}

LRESULT HitTestFrame(DWORD style, DWORD exStyle, LONG width, LONG height, LONG x, LONG y) {
  if (x < 0 || y < 0 || x >= width || y >= height) return HTNOWHERE;
  const Layout layout = LayOut(style, exStyle, width, height);
  const FrameParts& parts = layout.parts;
  if (Inside(layout.client, x, y)) return HTCLIENT;
  const RECT& inner = layout.inner;
  if (Inside(inner, x, y)) {
    if (x >= layout.client.right && y < layout.client.bottom) return HTVSCROLL;
    if (y >= layout.client.bottom && x < layout.client.right) return HTHSCROLL;
    return HTNOWHERE;  // the corner between the scroll bars
  }
  if (Inside(layout.edgeBox, x, y)) return HTBORDER;  // the client edge
  if (Inside(layout.captionBox, x, y)) return HTCAPTION;
  // The frame itself.
  if (!parts.sizing) return HTBORDER;
  const bool left = x < parts.frame, right = x >= width - parts.frame;
  const bool top = y < parts.frame, bottom = y >= height - parts.frame;
  const bool nearLeft = x < kCornerReach, nearRight = x >= width - kCornerReach;
  const bool nearTop = y < kCornerReach, nearBottom = y >= height - kCornerReach;
  if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
  if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
  if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
  if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  return top ? HTTOP : HTBOTTOM;
}

}  // namespace Win32StandIn
