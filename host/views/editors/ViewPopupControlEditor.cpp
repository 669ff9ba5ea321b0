/*
 * Pops up a complete dialog view as a menu and lends its inner editors to this editor's control
 * while it is up. OpenTree builds the dialog and caches the inner editors unbound; TrackMouse
 * binds them, runs the menu and unbinds them again. The dialog owns those editors, so inner_ holds
 * plain pointers that are valid only as long as dialog_ lives. Placing and scrolling keep the
 * dialog's position in step with layout_.
 */
#include "host/views/editors/ViewPopupControlEditor.h"

#include "host/library/errors/DAEError.h"
#include "host/views/controls/ControlView.h"
#include "host/views/descriptions/ViewDescriptionParser.h"
#include "host/views/dialogs/DialogView.h"
#include "host/views/popups/ViewPopupMenu.h"
#include "host/views/tree/HostCall.h"

CViewPopupControlEditor* CreateViewPopupControlEditor() { return new CViewPopupControlEditor; }

CViewPopupControlEditor::CViewPopupControlEditor() = default;

// The menu goes first; the dialog takes its inner editors with it.
CViewPopupControlEditor::~CViewPopupControlEditor() = default;

void CViewPopupControlEditor::Open() {
  OpenTree();
  menu_.Make(&ViewPopupMenuDefinition, this);
}

void CViewPopupControlEditor::ReleaseInnerEditors() {
  // Slots without an editor and editors bound to no control are skipped, so this also works when
  // binding stopped halfway.
  for (CControlEditor* inner : inner_)
    if (inner != nullptr)
      if (CControlView* control = inner->GetControlView()) control->RemoveEditor(inner);
}

void CViewPopupControlEditor::TrackMouse(EventRecord* event, bool noTracking) {
  if (!HostCall(DigiExt::StillDown)) return;
  if (noTracking || event == nullptr) {
    CControlEditor::TrackMouse(event, noTracking);
    return;
  }
  // An error inside the pop-up must not leave the inner editors in the
  // control view's list, nor the dialog in the menu's port.
  auto end = [this] {
    ReleaseInnerEditors();
    if (dialog_ != nullptr) dialog_->SetPort(nullptr);
    SetBlockingRect(nullptr, nullptr);
  };
  // The binding is inside the try block as well, so if AddEditor throws, the editors already added
  // are released.
  try {
    if (CControlView* control = GetControlView())
      for (CControlEditor* inner : inner_)
        if (inner != nullptr && inner->GetControlView() == nullptr) control->AddEditor(inner);
    // No current item is passed, and the answer is ignored: changes reach the control through the
    // inner editors.
    menu_.PopUp(event->where, 0, systemFont_, systemFontSize_);
  } catch (...) {
    end();
    throw;
  }
  end();
}

void CViewPopupControlEditor::OpenTree() {
  std::unique_ptr<CDialogView> dialog(new CDialogView);
  dialog->SetDialogId(dialogId_);
  dialog->Open();
  for (int i = 0; i < kMaxInnerEditors; ++i) {
    // An id that matches no view, or a view that is not a control editor, leaves a null slot; the
    // other methods test for that.
    CControlEditor* inner = dynamic_cast<CControlEditor*>(dialog->FindView(innerIds_[i]));
    // Opening the dialog bound its editors within it; they edit this
    // editor's control instead, and only while the menu is up.
    if (inner != nullptr)
      if (CControlView* control = inner->GetControlView()) control->RemoveEditor(inner);
    inner_[i] = inner;
  }
  // The dialog becomes a member only after it has opened and its editors were looked up; until
  // then the local pointer deletes it if something throws.
  dialog_ = std::move(dialog);
  CControlEditor::OpenTree();
}

void CViewPopupControlEditor::DrawSelf(const Rect* rect) { CPlugInView::EraseBackground(rect); }

void CViewPopupControlEditor::ReadDescription(ViewDescriptionParser& parser) {
  CControlEditor::ReadDescription(parser);
  parser.BeginList();
  dialogId_ = static_cast<int16_t>(parser.NextInteger());
  int count = 0;
  while (!parser.AtListEnd()) {
    // A fifth id is refused before it could be written past the end of innerIds_. With fewer than
    // four, the remaining slots keep kNoId.
    if (count == kMaxInnerEditors) throw CDAEError(DAEErrorCode::kCheckFailed);
    innerIds_[count++] = parser.NextFourCharCode();
  }
}

void CViewPopupControlEditor::GetContentSize(Point* size) {
  if (size == nullptr) return;
  Rect frame{0, 0, 0, 0};
  if (dialog_ != nullptr) dialog_->GetFrame(&frame);
  *size = {static_cast<int16_t>(frame.bottom - frame.top), static_cast<int16_t>(frame.right - frame.left)};
}

void CViewPopupControlEditor::CalcMenuRect(Rect* rect, Point point, int16_t* axes) {
  Point size{0, 0};
  GetContentSize(&size);
  int left = point.h, top = point.v;
  if (inner_[0] != nullptr && dialog_ != nullptr) {
    // The first inner editor's value point lands on the click.
    Point value{0, 0};
    inner_[0]->GetValuePoint(&value);
    Rect frame;
    dialog_->GetFrame(&frame);
    // The value point is made relative to the dialog's frame before it is subtracted. With a click
    // at h 200, a value point at h 40 and a frame starting at 10, left becomes 200 - 30 = 170, so
    // the value appears 30 pixels in, at 200.
    left -= value.h - frame.left;
    top -= value.v - frame.top;
  }
  if (rect != nullptr)
    *rect = {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + size.v),
             static_cast<int16_t>(left + size.h)};
  if (axes != nullptr) *axes = 0;
}

bool CViewPopupControlEditor::ScrollIfNeeded(Point point) {
  int16_t dh = 0, dv = 0;
  // No pause flag is asked for, since ScrollMenu here waits after each step.
  if (!ComputeMenuScroll(layout_, layout_.visible, point, &dh, &dv, nullptr)) return false;
  ScrollMenu(dh, dv);
  return true;
}

void CViewPopupControlEditor::ScrollMenu(int16_t dh, int16_t dv) {
  const Rect update = ScrollMenuLayout(&layout_, GetRegion(), dh, dv);
  if (dialog_ != nullptr) {
    // The dialog moves by the same amount as the rows and is limited to their new rectangle. Both
    // must happen before the drawing below, or the uncovered strip would be painted from the old
    // position.
    dialog_->OffsetBy(dh, dv);
    dialog_->SetLimitRect(layout_.rows);
  }
  DrawViewPopupMenu(*this, update);
  HostCall(DigiExt::Delay, kScrollPause, static_cast<uint32_t*>(nullptr));
}
