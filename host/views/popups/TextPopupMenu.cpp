/*
 * Answers the menu messages of a text pop-up by turning them into calls on its editor. The size
 * message measures the menu and the pop-up message places it and fills the editor's layout;
 * drawing, choosing, finding and highlighting then read that layout to map items to rows and
 * points to items. Items are numbered from 1, and 0 stands for none throughout. The selection is
 * not kept here: it travels in the caller's MenuItemPair from one message to the next.
 */
#include "host/views/popups/TextPopupMenu.h"

#include "host/views/controls/ControlView.h"
#include "host/views/editors/TextPopupControlEditor.h"
#include "host/views/leaf/SavedPortColors.h"
#include "host/views/popups/PopupMenu.h"
#include "host/views/tree/HostCall.h"

namespace {

// Item n's row: the content's rows are stacked from its top.
Rect RowOf(CTextPopupControlEditor& editor, int16_t item) {
  // With the content's top at 100 and rows 16 high, item 3 runs from 132 to 148. The item is not
  // checked against the number of steps.
  const Rect& content = editor.GetMenuLayout().content;
  const int top = content.top + (item - 1) * editor.GetRowHeight();
  return {static_cast<int16_t>(top), content.left, static_cast<int16_t>(top + editor.GetRowHeight()), content.right};
}

// Whether item n's row lies within the visible rows.
bool IsShown(CTextPopupControlEditor& editor, int16_t item) {
  // Rejecting 0 here lets callers pass "no item" without a test of their own.
  if (item < 1) return false;
  const Rect row = RowOf(editor, item);
  const Rect& rows = editor.GetMenuLayout().rows;
  // The row must fit completely: with rows ending at 188, a row from 176 to 192 does not count as
  // shown.
  return row.top >= rows.top && row.bottom <= rows.bottom;
}

// The shown item under the point; 0 outside the content or the rows.
int16_t ShownItemAt(CTextPopupControlEditor& editor, Point point) {
  const Rect& content = editor.GetMenuLayout().content;
  const int rowHeight = editor.GetRowHeight();
  // The height test comes first because the division below needs it, and PtInRect makes sure the
  // distance from the top is not negative.
  if (rowHeight <= 0 || !HostCall(DigiExt::PtInRect, point, &content)) return 0;
  // At v 135 with the top at 100 and rows 16 high, 35 / 16 is 2, so the item is 3.
  const int item = (point.v - content.top) / rowHeight + 1;
  if (item > editor.GetNumSteps()) return 0;
  return IsShown(editor, static_cast<int16_t>(item)) ? static_cast<int16_t>(item) : 0;
}

// One row in the menu's colours, selected or plain.
void DrawRow(CTextPopupControlEditor& editor, int16_t item, bool selected) {
  SavedPortColors colours;
  HostCall(DigiExt::RGBForeColor, &CTextPopupControlEditor::kMenuTextColor);
  HostCall(DigiExt::RGBBackColor, &CTextPopupControlEditor::kMenuBackColor);
  const Rect row = RowOf(editor, item);
  if (selected) {
    editor.DrawSelectedItem(item, row);
  } else {
    editor.DrawItem(item, row, false);
  }
}

void IdleControl(CTextPopupControlEditor& editor) {
  if (CControlView* control = editor.GetControlView()) control->Idle(nullptr);
}

}  // namespace

void TextPopupMenuDefinition(int16_t message, MenuRef menu, Rect* rect, Point point, MenuItemPair* items) {
  // The cast is unchecked, so this routine may serve just those menus whose owner is a
  // CTextPopupControlEditor. Even the signature message goes unanswered without an owner.
  auto* editor = static_cast<CTextPopupControlEditor*>(PopupMenu::OwnerOf(menu));
  if (editor == nullptr) return;
  switch (message) {
    case kMenuDrawMessage:
      if (rect != nullptr) DrawPopupMenu(*editor, *rect);
      break;
    case kMenuChooseMessage:
      if (items != nullptr) ChoosePopupItem(*editor, point, items);
      break;
    case kMenuSizeMessage:
      SizePopupMenu(*editor, menu);
      break;
    case kMenuPopUpMessage:
      if (rect != nullptr) PlacePopupMenu(*editor, rect, point);
      break;
    case kTextPopupSignatureMessage:
      if (items != nullptr) items->first = kTextPopupSignature;
      break;
    case kMenuFindItemMessage:
      if (items != nullptr) FindPopupItem(*editor, point, items);
      break;
    case kMenuHiliteItemMessage:
      if (items != nullptr) HilitePopupItem(*editor, point, *items);
      break;
    default:
      break;
  }
}

void GetPopupItemText(CTextPopupControlEditor& editor, int16_t item, StringPtr text, int32_t length) {
  if (text == nullptr) return;
  // A zero length byte makes the string empty first, which is what remains when no control is
  // bound.
  text[0] = 0;
  if (CControlView* control = editor.GetControlView())
    control->GetValueString(editor.StepToValue(item - 1), text, length);
}

void DrawPopupMenu(CTextPopupControlEditor& editor, const Rect& update) {
  const PopupMenuLayout& layout = editor.GetMenuLayout();
  PopupMenu::BlockViewsUnder(layout.visible);
  // Drawn before the clip is narrowed to the rows, because the arrow strips lie outside them.
  DrawScrollArrows(layout.visible, update, layout.arrows, &CTextPopupControlEditor::kMenuBackColor);
  // The editor's region holds the port's clip until it is put back at the end.
  RgnHandle savedClip = editor.GetRegion();
  if (savedClip != nullptr) HostCall(DigiExt::GetClip, savedClip);
  Rect clip;
  HostCall(DigiExt::SectRect, &layout.rows, &update, &clip);
  HostCall(DigiExt::ClipRect, &clip);
  {
    SavedPortColors colours;
    HostCall(DigiExt::RGBForeColor, &CTextPopupControlEditor::kMenuTextColor);
    HostCall(DigiExt::RGBBackColor, &CTextPopupControlEditor::kMenuBackColor);
    const int32_t steps = editor.GetNumSteps();
    for (int32_t item = 1; item <= steps; ++item) {
      const Rect row = RowOf(editor, static_cast<int16_t>(item));
      Rect part;
      // A row that merely touches the clip is drawn too and cut by it, unlike in IsShown. Rows
      // come out plain here; choosing and highlighting paint the selected one.
      if (HostCall(DigiExt::SectRect, &row, &clip, &part)) editor.DrawItem(static_cast<int16_t>(item), row, false);
    }
  }
  if (savedClip != nullptr) HostCall(DigiExt::SetClip, savedClip);
}

void ChoosePopupItem(CTextPopupControlEditor& editor, Point point, MenuItemPair* items) {
  // The scroll is tried first, and a scrolling point selects nothing.
  const int16_t item = editor.ScrollIfNeeded(point) ? int16_t{0} : ShownItemAt(editor, point);
  if (item != items->first) {
    // On entry items->first is the item selected by the previous message. It may be 0 or have left
    // the rows, and IsShown covers both.
    if (IsShown(editor, items->first)) DrawRow(editor, items->first, false);
    if (item != 0) DrawRow(editor, item, true);
  }
  items->first = item;
  IdleControl(editor);
}

void SizePopupMenu(CTextPopupControlEditor& editor, MenuRef menu) {
  Point size{0, 0};
  editor.CalcMenuSize(&size);
  PopupMenu::SetSize(menu, size);
}

void PlacePopupMenu(CTextPopupControlEditor& editor, Rect* rect, Point point) {
  Rect menu;
  int16_t axes = 0;
  editor.CalcMenuRect(&menu, point, &axes);
  // A reference on purpose: bounds computed below are stored in the editor and serve later
  // placements while they are not empty.
  Rect& bounds = editor.GetScreenBounds();
  if (bounds.bottom <= bounds.top || bounds.right <= bounds.left) {
    // The grey region is the desktop, so its bounding box takes in all screens; the inset keeps
    // the menu 5 pixels off its edges.
    HostCall(DigiExt::GetRegionBounds, HostCall(DigiExt::GetGrayRgn), &bounds);
    HostCall(DigiExt::InsetRect, &bounds, kPopupScreenMargin, kPopupScreenMargin);
  }
  FitRectIntoBounds(&menu, bounds, axes);
  Rect visible;
  ClipMenuToScreen(&menu, bounds, &visible);
  // A click beyond the visible part moves the menu towards it, a strip
  // further, and the visible part with it while that stays on the screen.
  int move = 0;
  if (point.v >= visible.bottom) {
    // The bottom edge is exclusive, hence the - 1: a click at 210 with the visible bottom at 200
    // gives -(210 - 199 + 12) = -23, an upward move.
    move = -(point.v - (visible.bottom - 1) + kPopupArrowStrip);
  } else if (point.v < visible.top) {
    // A click at 90 with the visible top at 100 gives 100 - 90 + 12 = 22, a downward move.
    move = visible.top - point.v + kPopupArrowStrip;
  }
  if (move != 0) {
    HostCall(DigiExt::OffsetRect, &menu, int16_t{0}, static_cast<int16_t>(move));
    // Just the edge leading the move is tested. If it would leave the bounds, the content moves
    // behind a visible part that stays.
    const bool stays = move < 0 ? visible.top + move >= bounds.top : visible.bottom + move <= bounds.bottom;
    if (stays) HostCall(DigiExt::OffsetRect, &visible, int16_t{0}, static_cast<int16_t>(move));
  }
  // Comes after the moves, since the arrows and rows depend on the final position of both
  // rectangles.
  KeepMenuLayout(&editor.GetMenuLayout(), menu, visible);
  *rect = visible;
}

void FindPopupItem(CTextPopupControlEditor& editor, Point point, MenuItemPair* items) {
  const int16_t item = editor.ScrollIfNeeded(point) ? int16_t{0} : ShownItemAt(editor, point);
  items->first = item;
  items->second = item;
  IdleControl(editor);
}

void HilitePopupItem(CTextPopupControlEditor& editor, Point point, const MenuItemPair& items) {
  // Equal items mean the selection did not change, so nothing is redrawn.
  if (items.first == items.second) return;
  // A scroll has drawn the rows anew.
  if (!editor.ComputeScroll(point, nullptr, nullptr, nullptr) && IsShown(editor, items.first))
    DrawRow(editor, items.first, false);
  // When the second item is 0, IsShown refuses it and no row ends up selected.
  if (IsShown(editor, items.second)) DrawRow(editor, items.second, true);
}
