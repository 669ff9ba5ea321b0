/*
 * Works out where a pop-up menu stands, which part of it shows, how it scrolls and where its
 * arrows go. Placing takes three steps: a Fit function moves the menu rectangle, the matching Clip
 * function derives the visible part, and KeepMenuLayout stores both with the rows and arrows they
 * imply. Later ComputeMenuScroll turns a point into a distance, ScrollMenuLayout applies a
 * distance to the pixels and the layout, and DrawScrollArrows paints the strips. No state is kept
 * here between calls; what lasts lives in the caller's PopupMenuLayout.
 */
#include "host/views/popups/PopupMenuGeometry.h"

#include "host/views/tree/HostCall.h"

#include <algorithm>

namespace {

int Width(const Rect& r) { return r.right - r.left; }
int Height(const Rect& r) { return r.bottom - r.top; }

void Offset(Rect* rect, int dh, int dv) {
  HostCall(DigiExt::OffsetRect, rect, static_cast<int16_t>(dh), static_cast<int16_t>(dv));
}

// The move along one axis that brings [low, high) onto [lowest, highest):
// onto the edge it crosses.
int OntoEdge(int low, int high, int lowest, int highest) {
  // The low edge is tested first, so a span crossing both edges lines up with the low one.
  if (low < lowest) return lowest - low;
  // With high at 110 and highest at 100 the move is -10; touching the edge exactly gives 0.
  if (high > highest) return highest - high;
  return 0;
}

// The menu moved into the bounds on both axes.
Rect MovedInto(const Rect& menu, const Rect& bounds) {
  Rect moved = menu;
  // Both distances are taken from the unmoved menu, so neither axis affects the other.
  Offset(&moved, OntoEdge(menu.left, menu.right, bounds.left, bounds.right),
         OntoEdge(menu.top, menu.bottom, bounds.top, bounds.bottom));
  return moved;
}

// menu ∩ bounds, or the menu moved into the bounds when they do not meet.
Rect VisiblePart(const Rect& menu, const Rect& bounds) {
  Rect visible;
  // SectRect answers false when the rectangles share no area. The moved menu used then may still
  // be larger than the bounds, which is why both Clip functions intersect once more at their end.
  if (!HostCall(DigiExt::SectRect, &menu, &bounds, &visible)) visible = MovedInto(menu, bounds);
  return visible;
}

// SectRect allows its destination to be one of its sources, so the rectangle is clipped in place.
void Intersect(Rect* rect, const Rect& bounds) { HostCall(DigiExt::SectRect, rect, &bounds, rect); }

// A triangle: its tip, then three lines relative to the pen, back to the tip.
struct Triangle {
  // The three lines must add up to zero on both axes for the outline to end at the tip: {6,6},
  // {-12,0}, {6,-6} give 6-12+6 = 0 and 6+0-6 = 0.
  int tipH, tipV;
  int lines[3][2];
};

void FillTriangle(const Triangle& triangle) {
  // From here to ClosePoly the pen's lines are recorded into the polygon instead of being drawn.
  PolyHandle polygon = HostCall(DigiExt::OpenPoly);
  HostCall(DigiExt::MoveTo, static_cast<int16_t>(triangle.tipH), static_cast<int16_t>(triangle.tipV));
  for (const auto& line : triangle.lines)
    HostCall(DigiExt::Line, static_cast<int16_t>(line[0]), static_cast<int16_t>(line[1]));
  HostCall(DigiExt::ClosePoly);
  // Tested after ClosePoly, so that the open call is paired with a close on this path too.
  if (polygon == nullptr) return;
  Pattern black;
  const Pattern* pattern = HostCall(DigiExt::GetBlackPattern, &black);
  HostCall(DigiExt::FillPoly, polygon, pattern != nullptr ? pattern : &black);
  // The polygon belongs to this function and is freed once filled.
  HostCall(DigiExt::KillPoly, polygon);
}

}  // namespace

void FitRectIntoBounds(Rect* menu, const Rect& bounds, int16_t axes) {
  if (menu == nullptr) return;
  if ((axes & kFitHorizontally) != 0) {
    // This return also skips the vertical fit: a menu 300 wide in bounds 200 wide keeps its height
    // position even when it hangs below them.
    if (Width(bounds) < Width(*menu)) return;
    Offset(menu, OntoEdge(menu->left, menu->right, bounds.left, bounds.right), 0);
  }
  if ((axes & kFitVertically) != 0) {
    // A horizontal move made above stays in force when the menu is too tall.
    if (Height(bounds) < Height(*menu)) return;
    Offset(menu, 0, OntoEdge(menu->top, menu->bottom, bounds.top, bounds.bottom));
  }
}

void ClipMenuToScreen(Rect* menu, const Rect& bounds, Rect* visible) {
  if (menu == nullptr || visible == nullptr) return;
  *visible = VisiblePart(*menu, bounds);
  // With bounds from 0 to 800 and a menu from 700 to 1100, room is 100: 4 * 100 is below 800 and
  // 100 is below the height 400. The shift is min(800 / 4, 400) = 200, so the menu runs from 500
  // to 900 and the visible part from 500 to 800.
  const int room = bounds.bottom - visible->top;
  if (Height(*visible) <= Height(*menu) && 4 * room < bounds.bottom && room < Height(*menu)) {
    const int shift = std::min(Height(bounds) / 4, Height(*menu));
    Offset(menu, 0, -shift);
    visible->top = static_cast<int16_t>(visible->top - shift);
    visible->bottom = std::min(visible->bottom, bounds.bottom);
  }
  // A visible part that already has the menu's width gets the same edge back: 100 to 300 for a
  // width of 200 gives 300 - 200 = 100.
  if (Width(*visible) <= Width(*menu)) {
    if (visible->left > bounds.left) {
      visible->left = static_cast<int16_t>(visible->right - Width(*menu));
    } else if (visible->right < bounds.right) {
      visible->right = static_cast<int16_t>(visible->left + Width(*menu));
    }
  }
  // Widening can carry an edge past the bounds when the menu is wider than the space on that side,
  // so the result is clipped again.
  Intersect(visible, bounds);
}

void FitViewMenuIntoBounds(Rect* menu, const Rect& bounds, int16_t axes) {
  if (menu == nullptr) return;
  if ((axes & kFitHorizontally) != 0) {
    // The test is on crossing both edges, not on width. In bounds 0 to 100 a menu from 50 to 200
    // is too wide but crosses one edge, so it moves by -100 to -50 to 100.
    if (menu->left < bounds.left && menu->right > bounds.right) return;
    Offset(menu, OntoEdge(menu->left, menu->right, bounds.left, bounds.right), 0);
  }
  if ((axes & kFitVertically) != 0) {
    if (menu->top < bounds.top && menu->bottom > bounds.bottom) return;
    Offset(menu, 0, OntoEdge(menu->top, menu->bottom, bounds.top, bounds.bottom));
  }
}

void ClipViewMenuToScreen(const Rect& menu, const Rect& bounds, Rect* visible) {
  if (visible == nullptr) return;
  *visible = VisiblePart(menu, bounds);
  // The menu itself stays put; just the visible part grows. Bounds 0 to 800 cut a menu from 700 to
  // 900 down to 700 to 800, and the top then becomes 800 - 200 = 600.
  if (Height(*visible) < Height(menu)) {
    if (visible->top > bounds.top) {
      visible->top = static_cast<int16_t>(visible->bottom - Height(menu));
    } else if (visible->bottom < bounds.bottom) {
      visible->bottom = static_cast<int16_t>(visible->top + Height(menu));
    }
  }
  if (Width(*visible) < Width(menu)) {
    if (visible->left > bounds.left) {
      visible->left = static_cast<int16_t>(visible->right - Width(menu));
    } else if (visible->right < bounds.right) {
      visible->right = static_cast<int16_t>(visible->left + Width(menu));
    }
  }
  Intersect(visible, bounds);
}

void ComputeScrollFlags(const Rect& menu, const Rect& visible, Rect* rows, int16_t* flags) {
  // The rows start as the whole visible part and lose a strip per arrow: content 0 to 300 shown
  // from 0 to 200 sets the down arrow and leaves rows from 0 to 188.
  Rect inner = visible;
  int16_t arrows = 0;
  if (menu.top < visible.top) {
    arrows |= kPopupArrowUp;
    inner.top = static_cast<int16_t>(inner.top + kPopupArrowStrip);
  }
  if (menu.bottom > visible.bottom) {
    arrows |= kPopupArrowDown;
    inner.bottom = static_cast<int16_t>(inner.bottom - kPopupArrowStrip);
  }
  if (menu.left < visible.left) {
    arrows |= kPopupArrowLeft;
    inner.left = static_cast<int16_t>(inner.left + kPopupArrowStrip);
  }
  if (menu.right > visible.right) {
    arrows |= kPopupArrowRight;
    inner.right = static_cast<int16_t>(inner.right - kPopupArrowStrip);
  }
  // Written after the last read of the inputs; either output may be null when the caller does not
  // want it.
  if (rows != nullptr) *rows = inner;
  if (flags != nullptr) *flags = arrows;
}

void KeepMenuLayout(PopupMenuLayout* layout, const Rect& menu, const Rect& visible) {
  if (layout == nullptr) return;
  // Rows and arrows are derived values, so whoever changes content or visible must compute them
  // again, as ScrollMenuLayout does.
  ComputeScrollFlags(menu, visible, &layout->rows, &layout->arrows);
  layout->content = menu;
  layout->visible = visible;
}

Rect ScrollMenuLayout(PopupMenuLayout* layout, RgnHandle uncovered, int16_t dh, int16_t dv) {
  // Uses the rows as they were before the move, since those bound the pixels now on the screen;
  // recomputing first would scroll the wrong area.
  HostCall(DigiExt::ScrollRect, &layout->rows, dh, dv, uncovered);
  HostCall(DigiExt::OffsetRect, &layout->content, dh, dv);
  const int16_t arrows = layout->arrows;
  ComputeScrollFlags(layout->content, layout->visible, &layout->rows, &layout->arrows);
  // An arrow that appears or goes changes the rows by a strip, which the scrolled pixels do not
  // cover, so the whole visible menu is answered.
  if (layout->arrows != arrows) return layout->visible;
  Rect update{0, 0, 0, 0};
  HostCall(DigiExt::GetRegionBounds, uncovered, &update);
  return update;
}

bool ComputeMenuScroll(const PopupMenuLayout& layout, const Rect& test, Point point, int16_t* dh, int16_t* dv,
                       bool* pause) {
  int moveH = 0, moveV = 0;
  // The pause stays true for a point outside the test rectangle, where both moves remain 0.
  bool wait = true;
  if (HostCall(DigiExt::PtInRect, point, &test)) {
    const Rect& rows = layout.rows;
    const Rect& shown = layout.visible;
    const Rect& content = layout.content;
    // One axis: towards the side beyond the rows the point lies on, as far
    // as the content reaches past the menu there (so that the last step
    // brings its edge to the menu's and the arrow goes); the distance counts
    // from the first pixel outside the rows.
    auto axis = [&](int at, int low, int high, int shownLow, int shownHigh, int contentLow, int contentHigh,
                    int& move) {
      int beyond = 0;
      if (at < low) {
        // A positive move brings hidden content down or to the right. With the content's top at
        // -40 and the menu's at 0 the step is 16; with 8 pixels hidden it is 8, and with none it
        // is 0.
        move = std::min<int>(kPopupScrollStep, std::max(0, shownLow - contentLow));
        beyond = low - at;
      } else if (at >= high) {
        move = -std::min<int>(kPopupScrollStep, std::max(0, contentHigh - shownHigh));
        beyond = at - high + 1;
      }
      // With rows starting at 12, a point at 0 is 12 beyond and keeps the pause, while one at -1
      // is 13 beyond and drops it. Either axis can drop it.
      if (move != 0 && beyond > kPopupArrowStrip) wait = false;
    };
    axis(point.v, rows.top, rows.bottom, shown.top, shown.bottom, content.top, content.bottom, moveV);
    axis(point.h, rows.left, rows.right, shown.left, shown.right, content.left, content.right, moveH);
  }
  if (dh != nullptr) *dh = static_cast<int16_t>(moveH);
  if (dv != nullptr) *dv = static_cast<int16_t>(moveV);
  if (pause != nullptr) *pause = wait;
  return moveH != 0 || moveV != 0;
}

void DrawScrollArrows(const Rect& visible, const Rect& update, int16_t flags, const RGBColor* background) {
  if (flags == 0) return;
  RGBColor previous{0, 0, 0};
  if (background != nullptr) {
    HostCall(DigiExt::GetBackColor, &previous);
    HostCall(DigiExt::RGBBackColor, background);
  }
  // Truncating halves put the tips of the up and down arrows on centreH and those of the side
  // arrows on centreV.
  const int centreH = (visible.left + visible.right) / 2, centreV = (visible.top + visible.bottom) / 2;
  const int16_t strip = kPopupArrowStrip;
  // The tip lies 3 pixels inside the edge and the base 6 further in, so the triangle ends 9 pixels
  // in and fits the 12-pixel strip.
  constexpr int kTipInset = 3;
  // Rebuilt per call because the strips follow the visible rectangle. The strip initialisers run
  // top, left, bottom, right, while the triangle's tip gives the horizontal value first.
  struct Arrow {
    int16_t flag;
    Rect strip;
    Triangle triangle;
  } arrows[] = {
      {kPopupArrowUp,
       {visible.top, visible.left, static_cast<int16_t>(visible.top + strip), visible.right},
       {centreH, visible.top + kTipInset, {{6, 6}, {-12, 0}, {6, -6}}}},
      {kPopupArrowDown,
       {static_cast<int16_t>(visible.bottom - strip), visible.left, visible.bottom, visible.right},
       {centreH, visible.bottom - kTipInset, {{6, -6}, {-12, 0}, {6, 6}}}},
      {kPopupArrowLeft,
       {visible.top, visible.left, visible.bottom, static_cast<int16_t>(visible.left + strip)},
       {visible.left + kTipInset, centreV, {{6, 6}, {0, -12}, {-6, 6}}}},
      {kPopupArrowRight,
       {visible.top, static_cast<int16_t>(visible.right - strip), visible.bottom, visible.right},
       {visible.right - kTipInset, centreV, {{-6, 6}, {0, -12}, {6, 6}}}},
  };
  for (const Arrow& arrow : arrows) {
    Rect part;
    if ((flags & arrow.flag) == 0 || !HostCall(DigiExt::SectRect, &arrow.strip, &update, &part)) continue;
    // The full strip is erased, not just the part meeting the update, and before the triangle,
    // which it would otherwise wipe out.
    HostCall(DigiExt::EraseRect, &arrow.strip);
    FillTriangle(arrow.triangle);
  }
  if (background != nullptr) HostCall(DigiExt::RGBBackColor, &previous);
}

bool GetScreenRectAt(Point point, Rect* rect) {
  // Walks the device list and stops at the first device holding the point, so list order decides
  // where devices overlap. On failure the caller's rectangle is left untouched.
  for (GDHandle device = HostCall(DigiExt::GetDeviceList); device != nullptr;
       device = HostCall(DigiExt::GetNextDevice, device)) {
    if (HostCall(DigiExt::PtInRect, point, &device->gdRect)) {
      if (rect != nullptr) *rect = device->gdRect;
      return true;
    }
  }
  return false;
}
