// Where the library's pop-up menus go on the screen: a menu (its whole
// content, in global coordinates) is fitted into the screen's bounds and
// clipped to them; what shows is the visible menu, and within it the visible
// rows, pulled in by a 12-pixel strip on each side where more content hides
// behind a scroll arrow. Both pop-up editors keep this layout while their
// menu is up.
#pragma once

#include "DigiExtDrawing.h"

#include <cstdint>

// The sides where content hides, each shown by an arrow.
enum PopupArrow : int16_t {
  kPopupArrowDown = 1,
  kPopupArrowUp = 2,
  kPopupArrowRight = 4,
  kPopupArrowLeft = 8,
};
// The axes a menu may be moved along to fit.
enum PopupFitAxes : int16_t { kFitHorizontally = 1, kFitVertically = 2 };

constexpr int16_t kPopupArrowStrip = 12;
constexpr int16_t kPopupScrollStep = 16;
constexpr int16_t kPopupScreenMargin = 5;

struct PopupMenuLayout {
  Rect content{0, 0, 0, 0};
  Rect rows{0, 0, 0, 0};
  Rect visible{0, 0, 0, 0};
  int16_t arrows = 0;
};

// Moves the menu onto the bounds along the axes: per axis onto the edge it
// crosses. Bounds narrower than the menu move nothing at all; bounds lower
// than it move nothing vertically.
void FitRectIntoBounds(Rect* menu, const Rect& bounds, int16_t axes);
// The part of the menu the screen shows. A menu whose top lies in the
// bounds' lowest quarter with no room below for it moves up by a quarter of
// the bounds (at most its height); the visible part takes the menu's width
// where the bounds allow.
void ClipMenuToScreen(Rect* menu, const Rect& bounds, Rect* visible);
// The view pop-up's forms: per axis, a menu crossing both edges stays (on
// the horizontal axis the fitting ends there), else it moves onto the edge
// it crosses; the visible part takes the menu's height and width towards
// the side where the bounds have room.
void FitViewMenuIntoBounds(Rect* menu, const Rect& bounds, int16_t axes);
void ClipViewMenuToScreen(const Rect& menu, const Rect& bounds, Rect* visible);
// The visible rows and the arrows: each side where the menu reaches past
// the visible part sets its arrow and pulls the rows in by a strip.
void ComputeScrollFlags(const Rect& menu, const Rect& visible, Rect* rows, int16_t* flags);
// The layout of a placed menu: its content, the visible part, and the rows
// and arrows these give.
void KeepMenuLayout(PopupMenuLayout* layout, const Rect& menu, const Rect& visible);
// Scrolls the visible rows' pixels and the content by (dh, dv), the
// uncovered part going into the region, and recomputes rows and arrows.
// Answers what is to be drawn anew: the uncovered part, or the whole visible
// menu when an arrow came or went.
Rect ScrollMenuLayout(PopupMenuLayout* layout, RgnHandle uncovered, int16_t dh, int16_t dv);
// How far a point inside the test rectangle scrolls the content: towards a
// side beyond the rows, by a step at most and no further than the content
// reaches past the visible menu there. The pause is left out when the point
// is more than a strip's width beyond the rows. False when nothing moves.
bool ComputeMenuScroll(const PopupMenuLayout& layout, const Rect& test, Point point, int16_t* dh, int16_t* dv,
                       bool* pause);
// The arrows whose strips meet the update rectangle: each strip erased
// (with the background, when given) and a black triangle pointing outwards.
void DrawScrollArrows(const Rect& visible, const Rect& update, int16_t flags, const RGBColor* background);
// The rectangle of the screen device holding the point; false when none does.
bool GetScreenRectAt(Point point, Rect* rect);
