/*
 * Keeps one host text-edit record and routes keys, clicks and idle time to it while it is open.
 * The member edit_ is the whole state of an edit: null means none is open, and the handlers test
 * it before touching the record. The record is not made here; a click on an active editor calls
 * BeginEdit, which a derived class fills in. Closing goes through CloseEditRecord, both from
 * EndEdit and from the destructor.
 */
#include "host/views/editors/TextEditEditor.h"

#include "host/library/errors/DAEError.h"
#include "host/views/controls/ControlView.h"
#include "host/views/descriptions/ViewDescriptionParser.h"
#include "host/views/leaf/PortTextSettings.h"
#include "host/views/leaf/SavedPortColors.h"
#include "host/views/tree/HostCall.h"

namespace {

// Clicks into an edit are tracked with these text settings.
constexpr int16_t kEditingTextMode = 2;
constexpr int16_t kClickFont = 3;
constexpr int16_t kClickSize = 9;

}  // namespace

CTextEditEditor* CreateTextEditEditor() { return new CTextEditEditor; }

CTextEditEditor::~CTextEditEditor() { CloseEditRecord(); }

// Clearing edit_ makes a second call harmless, so the destructor can run after EndEdit has already
// closed the record.
void CTextEditEditor::CloseEditRecord() {
  if (edit_ == nullptr) return;
  HostCall(DigiExt::TEDeactivate, edit_);
  HostCall(DigiExt::TEDispose, edit_);
  edit_ = nullptr;
}

void CTextEditEditor::Deactivate() {
  active_ = false;
  if (edit_ != nullptr) Update(nullptr);
}

void CTextEditEditor::Activate() {
  active_ = true;
  if (edit_ != nullptr) Update(nullptr);
}

void CTextEditEditor::HandleKey(char key, bool* handled) {
  bool done = false;
  CControlView* control = GetControlView();
  if (edit_ != nullptr && control != nullptr) {
    // The key goes through unsigned char first so that codes above 127 stay positive: 0xE9 is
    // passed as 233, not -23.
    control->IsKeyAccepted(static_cast<int16_t>(static_cast<unsigned char>(key)), &done);
    if (done) {
      SavedPortColors colours;
      UseBlackOnWhite();
      HostCall(DigiExt::TEKey, static_cast<int16_t>(static_cast<unsigned char>(key)), edit_);
      typed_ = true;
      Rect visible;
      GetVisibleRect(&visible);
      HostCall(DigiExt::TEUpdate, &visible, edit_);
    } else if (key == kUpArrow || key == kDownArrow) {
      // The comparison flips the direction when reversed_ is set: the down arrow gives false !=
      // true, so it steps up.
      const bool up = (key == kUpArrow) != reversed_;
      const int32_t step = GetStep();
      if (up && step < GetNumSteps() - 1) SetStep(step + 1);
      if (!up && step > 0) SetStep(step - 1);
      // Stepping discards the typed state, so the text no longer counts as something the user
      // entered.
      typed_ = false;
      done = true;
    }
  }
  if (handled != nullptr) *handled = done;
}

void CTextEditEditor::EndEdit(bool) { CloseEditRecord(); }

void CTextEditEditor::TrackMouse(EventRecord* event, bool) {
  PortTextSettings text(kEditingTextMode, kClickFont, kClickSize, 0);
  // The click that opens an edit is not passed to the record; the next one is.
  if (edit_ != nullptr) {
    if (event != nullptr) {
      const uint8_t extend = (event->modifiers & kExtendSelectionModifier) != 0 ? 1 : 0;
      HostCall(DigiExt::TEClick, event->where, extend, edit_);
    }
  } else if (active_) {
    BeginEdit();
  }
}

void CTextEditEditor::Idle(EventRecord* event) {
  CControlEditor::Idle(event);
  if (edit_ != nullptr) HostCall(DigiExt::TEIdle, edit_);
}

void CTextEditEditor::ReadDescription(ViewDescriptionParser& parser) {
  // Calls CCustomView directly, skipping CControlEditor's reader, because the loop below reads the
  // control id itself.
  CCustomView::ReadDescription(parser);
  parser.BeginList();
  if (parser.AtListEnd()) throw CDAEError(DAEErrorCode::kNullPointer);
  while (!parser.AtListEnd()) {
    const ViewDescriptionNode& element = parser.NextElement();
    if (element.kind == kDescriptionFourCharCode) {
      SetControlId(static_cast<OSType>(element.value));
    } else if (element.kind == kDescriptionConstant && element.Integer() == kDescribedReverse) {
      reversed_ = true;
    } else {
      throw CDAEError(DAEErrorCode::kCheckFailed);
    }
  }
}
