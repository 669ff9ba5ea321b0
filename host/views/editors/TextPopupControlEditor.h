// A pop-up for a stepped control: a box shows the text of the current step,
// and a click pops up a host menu listing the texts of all steps, drawn,
// sized, placed and scrolled by the library's own menu definition routine
// (TextPopupMenuDefinition). Choosing another item sets its step.
#pragma once

#include "host/views/editors/ControlEditor.h"
#include "host/views/popups/PopupMenu.h"
#include "host/views/popups/PopupMenuGeometry.h"

#include <cstdint>

class CTextPopupControlEditor : public CControlEditor {
 public:
  // The menu's text colours.
  static constexpr RGBColor kMenuTextColor = {0, 0, 0};
  static constexpr RGBColor kMenuBackColor = {0xF5F5, 0xF7F7, 0xFBFB};
  // Ticks a scroll step waits while the pointer is on an arrow.
  static constexpr int32_t kScrollPause = 10;

  CTextPopupControlEditor() = default;

  // The tree, then the menu and its region. CDAEError -7053 when either
  // cannot be made.
  void Open() override;
  // With the button still down, pops the menu up at the click with the
  // current step's item under the pointer; another item chosen sets its
  // step. Nothing when the button is up already; a click that is not
  // tracked gets the default tracking.
  void TrackMouse(EventRecord* event, bool noTracking) override;
  // The plate and, in the box, the current step's text.
  void DrawSelf(const Rect* rect) override;
  // A step other than the one shown redraws the editor now; InvalidateValue
  // asks for a later redraw.
  void ValueChanged() override;
  void InvalidateValue() override;

  // The frame inset by 1, its bottom one more pixel up.
  virtual void GetBoxRect(Rect* rect);
  virtual void GetTextColor(RGBColor* colour);
  // One item's text in a rectangle: centred in the box, or from the left of
  // a menu row (erased first; the shown step's row in bold). A text too wide
  // is asked for again at shorter lengths, down to 1.
  virtual void DrawItem(int16_t item, const Rect& rect, bool inBox);
  // The menu's size (h width, v height) over all items; the row height
  // becomes the first item's.
  virtual void CalcMenuSize(Point* size);
  // The menu for a click point: its left 10 pixels right of the point, the
  // current step's row under it. Both axes may move it to fit.
  virtual void CalcMenuRect(Rect* rect, Point point, int16_t* axes);
  // The row with foreground and background swapped.
  virtual void DrawSelectedItem(int16_t item, const Rect& rect);
  // A row's size: the font's height + 4, the bold text's width + 14.
  virtual void GetItemSize(int16_t item, int16_t* width, int16_t* height);
  // Scrolls the content when the point asks for it (on an arrow's side of
  // the rows); false when nothing moved.
  virtual bool ScrollIfNeeded(Point point);
  // Moves the rows' pixels and the content, recomputes the arrows and draws
  // what was uncovered; then pauses when asked.
  virtual void ScrollMenu(int16_t dh, int16_t dv, bool pause);

  // What the point would scroll, without scrolling.
  bool ComputeScroll(Point point, int16_t* dh, int16_t* dv, bool* pause);

  int16_t GetDisplayedStep() const { return displayedStep_; }
  int16_t GetMenuTextFont() const { return menuTextFont_; }
  int16_t GetMenuTextSize() const { return menuTextSize_; }
  int16_t GetRowHeight() const { return rowHeight_; }
  // The menu's layout while it is up, and the screen bounds it goes into
  // (empty until first needed).
  PopupMenuLayout& GetMenuLayout() { return layout_; }
  Rect& GetScreenBounds() { return screenBounds_; }
  MenuRef GetMenu() const { return menu_.GetMenu(); }
  RgnHandle GetRegion() const { return menu_.GetRegion(); }

 private:
  int16_t displayedStep_ = -1;
  int16_t menuTextFont_ = 3;
  int16_t menuTextSize_ = 9;
  int16_t rowHeight_ = 0;
  PopupMenuLayout layout_;
  Rect screenBounds_{0, 0, 0, 0};
  PopupMenu menu_;
};

// A new editor of this class (the description keyword table makes its own).
CTextPopupControlEditor* CreateTextPopupControlEditor();
