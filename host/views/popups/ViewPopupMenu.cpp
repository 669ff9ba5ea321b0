/*
 * Runs a pop-up menu whose content is a dialog view instead of a list of items. The pop-up message
 * places the menu and stores the layout in the editor; the first draw message then positions the
 * dialog by that layout and gives it a port. From then on, choose and find messages are passed to
 * the dialog as mouse-downs. The dialog's port doubles as the mark that it has been set up.
 */
#include "host/views/popups/ViewPopupMenu.h"

#include "host/library/errors/DAEError.h"
#include "host/views/controls/ControlView.h"
#include "host/views/dialogs/DialogView.h"
#include "host/views/editors/ViewPopupControlEditor.h"
#include "host/views/leaf/SavedPortColors.h"
#include "host/views/popups/PopupMenu.h"
#include "host/views/tree/HostCall.h"

namespace {

// The modifiers of the dialog's synthetic click.
constexpr uint16_t kClickModifiers = 128;
constexpr uint16_t kMouseDown = 1;

}  // namespace

void ViewPopupMenuDefinition(int16_t message, MenuRef menu, Rect* rect, Point point, MenuItemPair* items) {
  // An unchecked cast: the menu's owner must be a CViewPopupControlEditor.
  auto* editor = static_cast<CViewPopupControlEditor*>(PopupMenu::OwnerOf(menu));
  if (editor == nullptr) return;
  switch (message) {
    case kMenuDrawMessage:
      if (rect != nullptr) DrawViewPopupMenu(*editor, *rect);
      break;
    case kMenuChooseMessage:
    case kMenuFindItemMessage:
      ClickViewPopupMenu(*editor, point, items);
      break;
    case kMenuSizeMessage:
      SizeViewPopupMenu(*editor, menu);
      break;
    case kMenuPopUpMessage:
      if (rect != nullptr) PlaceViewPopupMenu(*editor, rect, point);
      break;
    default:
      break;
  }
}

void DrawViewPopupMenu(CViewPopupControlEditor& editor, const Rect& update) {
  const PopupMenuLayout& layout = editor.GetMenuLayout();
  CDialogView* dialog = editor.GetDialogView();
  // A null port means the dialog has not been set up for this menu; SetPort below ends that state,
  // so later draws skip the block.
  if (dialog != nullptr && dialog->GetPort() == nullptr) {
    dialog->MoveTo(layout.content.left, layout.content.top);
    // The rows rather than the visible part, which leaves out the arrow strips.
    dialog->SetLimitRect(layout.rows);
    GrafPtr port = nullptr;
    HostCall(DigiExt::GetPort, &port);
    dialog->SetPort(port);
    PopupMenu::BlockViewsUnder(layout.visible);
  }
  // With no background given, the strips are erased in the port's current background colour.
  DrawScrollArrows(layout.visible, update, layout.arrows, nullptr);
  if (dialog == nullptr) return;
  SavedPortColors colours;
  HostCall(DigiExt::RGBForeColor, &CViewPopupControlEditor::kDialogForeColor);
  dialog->Update(&update);
}

void ClickViewPopupMenu(CViewPopupControlEditor& editor, Point point, MenuItemPair* items) {
  // Scrolling goes first, and its result is ignored: the click is sent whether or not the menu
  // moved.
  editor.ScrollIfNeeded(point);
  CDialogView* dialog = editor.GetDialogView();
  // Until the first draw has given the dialog a port, it receives no clicks.
  if (dialog != nullptr && dialog->GetPort() != nullptr) {
    EventRecord click{};
    click.what = kMouseDown;
    click.message = CPlugInView::kSyntheticClickMarker;
    click.when = HostCall(DigiExt::TickCount);
    click.where = point;
    click.modifiers = kClickModifiers;
    SavedPortColors colours;
    HostCall(DigiExt::RGBForeColor, &CViewPopupControlEditor::kDialogForeColor);
    dialog->HandleMouseDown(&click);
  }
  if (items != nullptr) *items = {0, 0};
  if (CControlView* control = editor.GetControlView()) control->Idle(nullptr);
}

void SizeViewPopupMenu(CViewPopupControlEditor& editor, MenuRef menu) {
  Point size{0, 0};
  editor.GetContentSize(&size);
  PopupMenu::SetSize(menu, size);
}

void PlaceViewPopupMenu(CViewPopupControlEditor& editor, Rect* rect, Point point) {
  Rect menu;
  int16_t axes = 0;
  editor.CalcMenuRect(&menu, point, &axes);
  Rect bounds;
  // Thrown before KeepMenuLayout, so the editor's stored layout is unchanged on this failure.
  if (!GetScreenRectAt(point, &bounds)) throw CDAEError(DAEErrorCode::kCheckFailed);
  HostCall(DigiExt::InsetRect, &bounds, kPopupScreenMargin, kPopupScreenMargin);
  FitViewMenuIntoBounds(&menu, bounds, axes);
  Rect visible;
  ClipViewMenuToScreen(menu, bounds, &visible);
  // Needs both final rectangles, because the arrows come from comparing them.
  KeepMenuLayout(&editor.GetMenuLayout(), menu, visible);
  if (rect != nullptr) *rect = visible;
}
