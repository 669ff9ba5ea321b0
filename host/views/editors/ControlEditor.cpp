/*
 * Connects an editor view to the control it edits. Attach finds or makes the control view by id
 * and joins its editors, upon which BindControl stores the pointer; value and step calls then go
 * through it, and without it they fall back on a local value or fixed answers. Click brackets a
 * mouse gesture with the process's begin and end of touch. Detach and the destructor leave the
 * control view's editors, so that it does not keep a dead one.
 */
#include "host/views/editors/ControlEditor.h"

#include "host/library/errors/DAEError.h"
#include "host/library/process/Process.h"
#include "host/views/controls/ControlView.h"
#include "host/views/descriptions/ViewDescriptionParser.h"
#include "host/views/tree/HostCall.h"

#include <memory>

namespace {

constexpr int16_t kMouseDown = 1;

// Ids that bind an editor to no control.
bool MeansNoControl(OSType id) {
  return id == CPlugInView::kNoId || id == MakeOSType('N', 'o', 'I', 'D') || id == MakeOSType('N', 'o', 'I', 'd');
}

}  // namespace

CControlEditor* CreateControlEditor() { return new CControlEditor; }

CControlEditor::~CControlEditor() {
  if (control_ != nullptr) control_->RemoveEditor(this);
}

void CControlEditor::GetProcessControlIndex(int32_t* index) {
  if (control_ == nullptr || !control_->IsProcessControlView() || index == nullptr) return;
  *index = static_cast<CProcessControlView*>(control_)->GetControlIndex();
}

bool CControlEditor::IsHighlighted() { return control_ != nullptr && control_->IsHighlighted(); }

void CControlEditor::GetHighlightInfo(int16_t* colour, int16_t* code, char* name) {
  if (control_ != nullptr) {
    control_->GetHighlightInfo(colour, code, name);
    return;
  }
  if (colour != nullptr) *colour = 0;
  if (code != nullptr) *code = 0;
  if (name != nullptr) name[0] = '\0';
}

void CControlEditor::Attach() {
  if (CControlView* view = FindOrCreateControlView(parent_, controlId_)) view->AddEditor(this);
  CCustomView::Attach();
}

void CControlEditor::Detach() {
  if (control_ != nullptr) control_->RemoveEditor(this);
  control_ = nullptr;
  CCustomView::Detach();
}

void CControlEditor::Click(EventRecord* event) {
  // The process control behind the editor, when it has a process.
  CProcess* process = nullptr;
  // Process and index are taken once, so that the touch ends on the same pair it began on, even if
  // the binding changes during the gesture.
  int32_t index = 0;
  if (control_ != nullptr && control_->IsProcessControlView()) {
    auto* view = static_cast<CProcessControlView*>(control_);
    process = view->GetProcess();
    index = view->GetControlIndex();
  }
  // Only a mouse-down touches the control; the touch ends on every way out,
  // or the host would go on recording automation.
  const bool touched = process != nullptr && event != nullptr && event->what == kMouseDown;
  // Outside the try block: a touch that fails to begin is not ended.
  if (touched) process->BeginControlTouch(index);
  try {
    if (event != nullptr && (event->modifiers & kDefaultValueModifier) != 0) {
      SetValue(GetDefaultValue());
      // The value is already set, so the loop only gives the control view idle time until the
      // button is released; an unbound editor just waits.
      while (HostCall(DigiExt::StillDown)) {
        if (control_ != nullptr) control_->Idle(nullptr);
      }
    } else {
      CCustomView::Click(event);
      while (HostCall(DigiExt::StillDown)) {
        Idle(event);
        if (process != nullptr) process->ServiceTokens();
      }
    }
  } catch (...) {
    if (touched) process->EndControlTouch(index);
    throw;
  }
  if (touched) process->EndControlTouch(index);
}

void CControlEditor::ReadDescription(ViewDescriptionParser& parser) {
  CCustomView::ReadDescription(parser);
  parser.BeginList();
  controlId_ = parser.NextFourCharCode();
  parser.EndList();
}

int32_t CControlEditor::GetDefaultValue() { return control_ != nullptr ? control_->GetDefaultValue() : 0; }

void CControlEditor::SetValue(int32_t value) {
  if (control_ != nullptr) {
    control_->SetValue(value);
  } else {
    // Kept apart from the control's value: binding does not pass it on, and it shows again after a
    // detach.
    localValue_ = value;
  }
}

void CControlEditor::GetValuePoint(Point* point) {
  if (point == nullptr) return;
  // The sum is made in int, so large coordinates do not overflow; top 10 and bottom 31 give 20.
  point->v = static_cast<int16_t>((frame_.top + frame_.bottom) / 2);
  point->h = static_cast<int16_t>((frame_.left + frame_.right) / 2);
}

int32_t CControlEditor::GetValue() { return control_ != nullptr ? control_->GetValue() : localValue_; }
int32_t CControlEditor::GetNumSteps() { return control_ != nullptr ? control_->GetNumSteps() : 1; }
int32_t CControlEditor::GetStep() { return control_ != nullptr ? control_->GetStep() : 0; }

void CControlEditor::SetStep(int32_t step) {
  if (control_ != nullptr) control_->SetStep(step);
}

int32_t CControlEditor::StepToValue(int32_t step) { return control_ != nullptr ? control_->StepToValue(step) : 0; }
int32_t CControlEditor::ValueToStep(int32_t value) { return control_ != nullptr ? control_->ValueToStep(value) : 0; }

void CControlEditor::BindControl(CControlView* view) {
  // Binding the same view twice is refused too; the old binding must first be released with null.
  if (control_ != nullptr && view != nullptr) throw CDAEError(DAEErrorCode::kCheckFailed);
  control_ = view;
}

bool CControlEditor::ReadTrackedPointer(Point* pointer, bool noTracking) {
  HostCall(DigiExt::GetMouse, pointer);
  // A tracked editor goes on wherever the pointer is. An untracked one also goes on outside its
  // frame, and stops only over a hidden part of it.
  if (!noTracking || !HostCall(DigiExt::PtInRect, *pointer, &frame_)) return true;
  Rect visible;
  GetVisibleRect(&visible);
  return HostCall(DigiExt::PtInRect, *pointer, &visible) != 0;
}

CControlView* CControlEditor::FindOrCreateControlView(CPlugInView* view, OSType id) {
  if (MeansNoControl(id) || view == nullptr) return nullptr;
  CPlugInView* topmost = view;
  for (CPlugInView* at = view; at != nullptr; at = at->GetParent()) {
    topmost = at;
    // The first view carrying the id ends the search: if it is of another class, the cast gives
    // null and no control is made.
    if (CPlugInView* found = at->FindView(id)) return dynamic_cast<CControlView*>(found);
  }
  CPlugInView* first = topmost->GetFirstSubView();
  if (first == nullptr) return nullptr;
  std::unique_ptr<CProcessControlView> made(new CProcessControlView);
  // The id goes in before the view joins the tree, so that the next editor asking for it can find
  // this control instead of making another.
  made->SetId(id);
  first->AddSibling(made.get());
  CProcessControlView* control = made.release();  // the tree owns it now
  control->Open();
  return control;
}
