/*
 * Lets a control's value be read and typed as text, with a text view for display and a TextEdit
 * record laid over it while editing. BeginEdit creates the record from the view's text, and
 * EndEdit converts what was typed and sets the value, or falls back to the present one.
 * ValueChanged keeps both texts in step with the value. The port colours saved by BeginEdit are
 * put back by EndEdit, so the two belong together.
 */
#include "host/views/editors/TextControlEditor.h"

#include "host/library/errors/DAEError.h"
#include "host/views/controls/ControlView.h"
#include "host/views/leaf/PortTextSettings.h"
#include "host/views/leaf/SavedPortColors.h"
#include "host/views/leaf/StaticTextView.h"
#include "host/views/tree/HostCall.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t kEditingTextMode = 2;
// The record's justification: the host's own.
constexpr int16_t kHostJustification = -1;

// The edit's text settings: the text view's (a text view's defaults while
// there is none).
class EditTextSettings : public PortTextSettings {
 public:
  explicit EditTextSettings(CStaticTextView* view)
      : PortTextSettings(kEditingTextMode, view ? view->GetTextFont() : kDefaultFont,
                         view ? view->GetTextSize() : kDefaultSize, view ? view->GetTextStyle() : 0) {}

 private:
  static constexpr int16_t kDefaultFont = 3;
  static constexpr int16_t kDefaultSize = 9;
};

}  // namespace

CTextControlEditor* CreateTextControlEditor() { return new CTextControlEditor; }

void CTextControlEditor::Attach() {
  // Null when there is no view with this id or it is of another class; the other methods test for
  // that.
  textView_ = dynamic_cast<CStaticTextView*>(FindView(kTextViewId));
  if (textView_ != nullptr) textView_->SetSize(frame_);
  CTextEditEditor::Attach();
}

void CTextControlEditor::Detach() {
  // Cleared before the base detaches, so no later call reaches the view through it.
  textView_ = nullptr;
  CTextEditEditor::Detach();
}

void CTextControlEditor::Draw(const Rect* rect) {
  const Rect area = rect != nullptr ? *rect : frame_;
  for (CPlugInView* sub = firstSubView_; sub != nullptr; sub = sub->GetNextSibling()) {
    Rect frame, part;
    sub->GetFrame(&frame);
    // Each sub-view is given only the part of the area it covers, and is skipped when there is
    // none.
    if (HostCall(DigiExt::SectRect, &frame, &area, &part)) sub->Draw(&part);
  }
  // Comes last, so that the edited text lies over the sub-views.
  DrawSelf(&area);
}

void CTextControlEditor::DrawSelf(const Rect* rect) {
  if (edit_ != nullptr && active_) HostCall(DigiExt::TEUpdate, rect != nullptr ? rect : &frame_, edit_);
}

void CTextControlEditor::BeginEdit() {
  if (textView_ == nullptr) return;
  EditTextSettings settings(textView_);
  if (edit_ != nullptr) return;
  ViewDrawingScope drawing(*this, nullptr);
  Rect area;
  GetVisibleRect(&area);
  textView_->AdjustEditRect(&area);
  // Kept in members because the colours stay changed until EndEdit; only the failure below
  // restores them here.
  HostCall(DigiExt::GetForeColor, &savedFore_);
  HostCall(DigiExt::GetBackColor, &savedBack_);
  UseBlackOnWhite();
  // A new record takes its text settings from the port, so these are set up beforehand. The one
  // area serves as both destination and view rectangle.
  edit_ = HostCall(DigiExt::TENew, &area, &area);
  if (edit_ == nullptr) {
    HostCall(DigiExt::RGBForeColor, &savedFore_);
    HostCall(DigiExt::RGBBackColor, &savedBack_);
    throw CDAEError(DAEErrorCode::kNullPointer);
  }
  HostCall(DigiExt::TESetAlignment, kHostJustification, edit_);
  textView_->SetHilite(true);
  Update(nullptr);
  ConstStringPtr text = textView_->GetText();
  // The first byte is the count and the characters follow it.
  HostCall(DigiExt::TESetText, static_cast<const void*>(text + 1), int32_t{text[0]}, edit_);
  // Selects the whole text, so that the first key typed replaces it.
  HostCall(DigiExt::TESetSelect, int32_t{0}, int32_t{edit_->teLength}, edit_);
  HostCall(DigiExt::TEUpdate, &area, edit_);
  HostCall(DigiExt::TEActivate, edit_);
  typed_ = false;
}

void CTextControlEditor::EndEdit(bool commit) {
  if (port_ == nullptr) {
    if (textView_ != nullptr) textView_->SetHilite(false);
    CloseEditRecord();
    return;
  }
  // Nothing was edited: the value and its text stay as they are.
  if (edit_ == nullptr) return;
  ViewDrawingScope drawing(*this, nullptr);
  // Starts as refused, so each case that skips the conversion (nothing typed, no commit, empty
  // text, no control view) leaves the value alone.
  int32_t refused = 1;
  int32_t value = 0;
  {
    EditTextSettings settings(textView_);
    CControlView* control = GetControlView();
    Handle characters = HostCall(DigiExt::TEGetText, edit_);
    const int length = std::min<int>(std::max<int>(edit_->teLength, 0), kMaxConvertedLength);
    if (length > 0 && characters != nullptr && *characters != nullptr && typed_ && commit && control != nullptr) {
      char text[kMaxConvertedLength + 1] = {};
      // The handle belongs to the edit record, so the characters are copied out before the record
      // is closed. The buffer starts zeroed and has one byte to spare, which ends the string even
      // at full length.
      std::memcpy(text, *characters, static_cast<size_t>(length));
      refused = control->ConvertTextToValue(&value, text);
    }
    CloseEditRecord();
    HostCall(DigiExt::RGBForeColor, &savedFore_);
    HostCall(DigiExt::RGBBackColor, &savedBack_);
    if (textView_ != nullptr) textView_->SetHilite(false);
  }
  if (refused != 0) {
    ValueChanged();  // the value's text comes back
  } else {
    SetValue(value);
  }
}

void CTextControlEditor::ValueChanged() {
  if (textView_ == nullptr) return;
  unsigned char text[kLargeCountedStringSize] = {0};
  if (CControlView* control = GetControlView()) control->GetValueString(GetValue(), text, kMaxCountedStringLength);
  // An unchanged text stops here, which also leaves characters being typed in an open edit
  // untouched.
  if (EqualCountedStrings(text, textView_->GetText())) return;
  textView_->SetText(text);
  if (edit_ == nullptr || port_ == nullptr) return;
  ViewDrawingScope drawing(*this, nullptr);
  SavedPortColors colours;
  UseBlackOnWhite();
  // An open edit has its own copy of the text, so it is reloaded and selected as in BeginEdit.
  HostCall(DigiExt::TESetText, static_cast<const void*>(text + 1), int32_t{text[0]}, edit_);
  HostCall(DigiExt::TESetSelect, int32_t{0}, int32_t{edit_->teLength}, edit_);
  Rect visible;
  GetVisibleRect(&visible);
  HostCall(DigiExt::TEUpdate, &visible, edit_);
}
