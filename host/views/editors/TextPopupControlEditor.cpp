/*
 * Shows the current step's text in a box and lets the user pick another step from a popped-up
 * menu. Steps count from 0 and menu items from 1, so the code converts by one at each crossing.
 * TrackMouse pops up the menu made in Open and turns its answer into a step. The sizing, placing,
 * drawing and scrolling methods work on the shared layout_, rowHeight_ and screenBounds_.
 * CalcMenuSize has to run before rowHeight_ is used, which CalcMenuRect ensures by calling it
 * first.
 */
#include "host/views/editors/TextPopupControlEditor.h"

#include "host/views/controls/ControlView.h"
#include "host/views/leaf/PortTextSettings.h"
#include "host/views/popups/TextPopupMenu.h"
#include "host/views/tree/HostCall.h"

#include <algorithm>

namespace {

constexpr int16_t kDrawingTextMode = 1;
constexpr int16_t kPlainStyle = 0;
constexpr int16_t kBoldStyle = 1;
// Text starts this far inside a row or the box, and takes all but twice
// that of its width.
constexpr int16_t kTextInset = 3;
constexpr int16_t kRowExtraHeight = 4;
constexpr int16_t kRowExtraWidth = 14;
// The menu lies this far right of the click, the current row under it.
constexpr int16_t kMenuOffset = 10;
constexpr int16_t kMenuExtraWidth = 2;

}  // namespace

CTextPopupControlEditor* CreateTextPopupControlEditor() { return new CTextPopupControlEditor; }

void CTextPopupControlEditor::Open() {
  OpenTree();
  menu_.Make(&TextPopupMenuDefinition, this);
}

void CTextPopupControlEditor::TrackMouse(EventRecord* event, bool noTracking) {
  if (!HostCall(DigiExt::StillDown)) return;
  if (noTracking || event == nullptr) {
    CControlEditor::TrackMouse(event, noTracking);
    return;
  }
  // Read once before the menu goes up, so the answer is compared with the step the menu was opened
  // on.
  const int32_t step = GetStep();
  // The hilite and the views' blocking end on every way out.
  auto end = [this] {
    SetHilite(false);
    SetBlockingRect(nullptr, nullptr);
  };
  SetHilite(true);
  try {
    const int32_t answer = menu_.PopUp(event->where, static_cast<int16_t>(step + 1), menuTextFont_, menuTextSize_);
    // The answer packs the menu id in the high word and the item in the low word. With step 2 the
    // menu opens on item 3; choosing item 5 calls SetStep(4), while item 0 (no choice) or item 3
    // again changes nothing.
    const int32_t item = answer & 0xFFFF;
    if ((answer >> 16) == PopupMenu::kMenuId && item != 0 && item != step + 1) SetStep(item - 1);
  } catch (...) {
    end();
    throw;
  }
  end();
}

void CTextPopupControlEditor::DrawSelf(const Rect* rect) {
  DrawPlate(rect);
  RGBColor previous{0, 0, 0}, colour{0, 0, 0};
  HostCall(DigiExt::GetForeColor, &previous);
  GetTextColor(&colour);
  HostCall(DigiExt::RGBForeColor, &colour);
  Rect box;
  GetBoxRect(&box);
  DrawItem(static_cast<int16_t>(GetStep() + 1), box, true);
  HostCall(DigiExt::RGBForeColor, &previous);
}

void CTextPopupControlEditor::ValueChanged() {
  const int32_t step = GetStep();
  if (displayedStep_ == step) return;
  // displayedStep_ is set only after the redraw, so if Update throws, the next call tries again.
  // The box text itself comes from GetStep, not from displayedStep_.
  Update(&frame_);
  displayedStep_ = static_cast<int16_t>(step);
}

void CTextPopupControlEditor::InvalidateValue() {
  // Leaves displayedStep_ alone, so a later ValueChanged still sees the difference and redraws.
  if (displayedStep_ != GetStep()) InvalidateFrame();
}

void CTextPopupControlEditor::GetBoxRect(Rect* rect) {
  if (rect == nullptr) return;
  *rect = {static_cast<int16_t>(frame_.top + 1), static_cast<int16_t>(frame_.left + 1),
           static_cast<int16_t>(frame_.bottom - 2), static_cast<int16_t>(frame_.right - 1)};
}

void CTextPopupControlEditor::GetTextColor(RGBColor* colour) { GetForeColor(colour); }

void CTextPopupControlEditor::DrawItem(int16_t item, const Rect& rect, bool inBox) {
  // The font has to be set before any measuring, since StringWidth and GetFontInfo use the port's
  // current text settings.
  PortTextSettings settings(kDrawingTextMode, menuTextFont_, menuTextSize_, kPlainStyle);
  const int available = rect.right - rect.left - 2 * kTextInset;
  // Shorter lengths give the control's shorter forms of the text.
  unsigned char text[kLargeCountedStringSize] = {0};
  int32_t length = kMaxCountedStringLength;
  GetPopupItemText(*this, item, text, length);
  int width = HostCall(DigiExt::StringWidth, static_cast<const unsigned char*>(text));
  // Stops at length 1 even if the text is still too wide, so the loop ends for any rectangle,
  // including one narrower than the insets.
  while (width > available && length > 1) {
    GetPopupItemText(*this, item, text, --length);
    width = HostCall(DigiExt::StringWidth, static_cast<const unsigned char*>(text));
  }
  int left = rect.left + kTextInset;
  if (inBox) {
    // Half the spare width goes to the left: a box 60 wide leaves 54 available, so a text 30 wide
    // starts 3 + 12 = 15 pixels in.
    left += (available - width) / 2;
  } else {
    HostCall(DigiExt::EraseRect, &rect);
    // Bold marks the step shown in the box. The face is set after the text was chosen at its plain
    // width.
    if (item == displayedStep_ + 1) HostCall(DigiExt::TextFace, kBoldStyle);
  }
  FontInfo info{0, 0, 0, 0};
  HostCall(DigiExt::GetFontInfo, &info);
  // The baseline is placed so that descenders end just above the bottom edge: with bottom 40 and
  // descent 3 it lies at 36.
  HostCall(DigiExt::MoveTo, static_cast<int16_t>(left), static_cast<int16_t>(rect.bottom - info.descent - 1));
  HostCall(DigiExt::DrawString, static_cast<const unsigned char*>(text));
}

void CTextPopupControlEditor::CalcMenuSize(Point* size) {
  int width = 0, height = 0;
  // Counts down so that item 1 is measured last and its height is what stays in rowHeight_. With
  // no steps the size is 0 by 0 and rowHeight_ keeps its old value.
  for (int32_t item = GetNumSteps(); item >= 1; --item) {
    int16_t itemWidth = 0, itemHeight = 0;
    GetItemSize(static_cast<int16_t>(item), &itemWidth, &itemHeight);
    width = std::max<int>(width, itemWidth);
    height += itemHeight;
    rowHeight_ = itemHeight;
  }
  if (size != nullptr) *size = {static_cast<int16_t>(height), static_cast<int16_t>(width)};
}

void CTextPopupControlEditor::CalcMenuRect(Rect* rect, Point point, int16_t* axes) {
  Point size{0, 0};
  // Called even when rect is null, and needed before the top is worked out, because it refreshes
  // rowHeight_.
  CalcMenuSize(&size);
  if (rect != nullptr) {
    const int left = point.h + kMenuOffset;
    // Puts the click two thirds down the current row. With point.v 100, step 2 and rows 15 high,
    // top is 100 - 30 - 10 = 60; the current row then spans 90 to 105 and the click lies 10 pixels
    // into it.
    const int top = point.v - GetStep() * rowHeight_ - 2 * rowHeight_ / 3;
    *rect = {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + size.v),
             static_cast<int16_t>(left + size.h + kMenuExtraWidth)};
  }
  if (axes != nullptr) *axes = kFitHorizontally | kFitVertically;
}

void CTextPopupControlEditor::DrawSelectedItem(int16_t item, const Rect& rect) {
  RGBColor fore{0, 0, 0}, back{0, 0, 0};
  HostCall(DigiExt::GetForeColor, &fore);
  HostCall(DigiExt::GetBackColor, &back);
  // DrawItem erases the row before drawing, so swapping both port colours inverts the background
  // as well as the text. Both are put back afterwards, as the following rows are drawn in the same
  // port.
  HostCall(DigiExt::RGBForeColor, &back);
  HostCall(DigiExt::RGBBackColor, &fore);
  DrawItem(item, rect, false);
  HostCall(DigiExt::RGBForeColor, &fore);
  HostCall(DigiExt::RGBBackColor, &back);
}

void CTextPopupControlEditor::GetItemSize(int16_t item, int16_t* width, int16_t* height) {
  // Measures in bold, the widest face a row is drawn in, so that the menu does not need resizing
  // for whichever step is marked.
  PortTextSettings settings(kDrawingTextMode, menuTextFont_, menuTextSize_, kBoldStyle);
  FontInfo info{0, 0, 0, 0};
  HostCall(DigiExt::GetFontInfo, &info);
  unsigned char text[kLargeCountedStringSize] = {0};
  GetPopupItemText(*this, item, text, kMaxCountedStringLength);
  if (height != nullptr) *height = static_cast<int16_t>(info.ascent + info.descent + kRowExtraHeight);
  if (width != nullptr)
    *width =
        static_cast<int16_t>(HostCall(DigiExt::StringWidth, static_cast<const unsigned char*>(text)) + kRowExtraWidth);
}

bool CTextPopupControlEditor::ComputeScroll(Point point, int16_t* dh, int16_t* dv, bool* pause) {
  // The arrows' sides reach out to the screen's edges.
  Rect test = layout_.visible;
  // Only a side that has an arrow is widened, so a pointer pushed past the menu towards that
  // screen edge still counts as being on the arrow.
  if (layout_.arrows & kPopupArrowUp) test.top = screenBounds_.top;
  if (layout_.arrows & kPopupArrowDown) test.bottom = screenBounds_.bottom;
  if (layout_.arrows & kPopupArrowLeft) test.left = screenBounds_.left;
  if (layout_.arrows & kPopupArrowRight) test.right = screenBounds_.right;
  return ComputeMenuScroll(layout_, test, point, dh, dv, pause);
}

bool CTextPopupControlEditor::ScrollIfNeeded(Point point) {
  int16_t dh = 0, dv = 0;
  bool pause = true;
  if (!ComputeScroll(point, &dh, &dv, &pause)) return false;
  ScrollMenu(dh, dv, pause);
  return true;
}

void CTextPopupControlEditor::ScrollMenu(int16_t dh, int16_t dv, bool pause) {
  // ScrollMenuLayout runs first, as the argument: it updates layout_ and returns the rectangle to
  // redraw, so DrawPopupMenu already sees the scrolled layout.
  DrawPopupMenu(*this, ScrollMenuLayout(&layout_, GetRegion(), dh, dv));
  if (pause) HostCall(DigiExt::Delay, kScrollPause, static_cast<uint32_t*>(nullptr));
}
