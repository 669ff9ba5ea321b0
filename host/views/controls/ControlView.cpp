/*
 * Holds a control's value, step count, default, name and highlight, and keeps a singly linked list
 * of editors that show it. Setting a value only stores it, and RefreshEditors is the separate call
 * that makes the editors follow; highlight changes redraw them directly. The process variant keeps
 * a process pointer and index and forwards its queries there while bound, falling back to the base
 * fields otherwise. Step conversions go through the virtual GetNumSteps, so they follow whichever
 * source is active.
 */
#include "host/views/controls/ControlView.h"

#include "HostRequests.h"
#include "host/library/controls/ControlValueMapping.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/library/module/LibraryVersion.h"
#include "host/library/process/Process.h"
#include "host/views/descriptions/ViewDescriptionParser.h"
#include "host/views/editors/ControlEditor.h"

#include <cstring>

CControlView* CreateControlView() { return new CControlView; }

CControlView::~CControlView() { RemoveAllEditors(); }

int32_t CControlView::GetNumSteps() { return numSteps_; }
int32_t CControlView::GetDefaultValue() { return defaultValue_; }
int32_t CControlView::GetValue() { return value_; }
void CControlView::SetValue(int32_t value) { value_ = value; }

void CControlView::GetName(StringPtr name) {
  if (name != nullptr) CopyCountedStringToMedium(name_, name);
}

void CControlView::GetValueString(int32_t value, StringPtr text, int32_t maximumLength) {
  if (text == nullptr) return;
  text[0] = 0;
  // The shift drops the low 16 bits: 0x0003FFFF gives 3, and the initial INT32_MIN gives -32768.
  AppendNumberBounded(value >> 16, text, 0, maximumLength);
}

int32_t CControlView::ConvertTextToValue(int32_t* value, const char*) {
  if (value != nullptr) *value = 0;
  return 0;
}

void CControlView::IsKeyAccepted(int16_t, bool* accepted) {
  if (accepted != nullptr) *accepted = false;
}

void CControlView::SetHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  RedrawEditors();
}

void CControlView::SetHighlightInfo(int16_t colour, int16_t code, const char* name) {
  // Compared before the fields are overwritten. A new name alone does not count as a change, so it
  // causes no redraw.
  const bool changed = colour != highlightColour_ || code != highlightCode_;
  highlightColour_ = colour;
  highlightCode_ = code;
  size_t length = 0;
  if (name != nullptr) {
    while (length < kMaxHighlightNameLength && name[length] != '\0') ++length;
    // The length stops at 255, leaving the last of the 256 bytes for the terminator. A null name
    // stores an empty one.
    std::memmove(highlightName_, name, length);
  }
  highlightName_[length] = '\0';
  if (changed) RedrawEditors();
}

void CControlView::GetHighlightInfo(int16_t* colour, int16_t* code, char* name) {
  if (colour != nullptr) *colour = highlightColour_;
  if (code != nullptr) *code = highlightCode_;
  // The caller's buffer must hold up to 256 bytes, terminator included.
  if (name != nullptr) std::strcpy(name, highlightName_);
}

void CControlView::ReadDescription(ViewDescriptionParser& parser) {
  CCustomView::ReadDescription(parser);
  parser.BeginList();
  CopyCountedStringToMedium(parser.NextText(), name_);
  numSteps_ = parser.NextInteger();
  // Virtual, so a bound process view also passes the initial value on to its process.
  SetValue(parser.NextInteger());
  if (!parser.AtListEnd()) defaultValue_ = parser.NextInteger();
  // Throws if elements remain after the optional default.
  parser.EndList();
}

void CControlView::AddEditor(CControlEditor* editor) {
  if (editor == nullptr) return;
  // Bound first: an editor bound elsewhere (or here) is refused before it
  // is linked, so the list never holds an editor twice.
  editor->BindControl(this);
  editor->SetNextEditor(nullptr);
  if (firstEditor_ == nullptr) {
    firstEditor_ = editor;
  } else {
    // Appending at the tail keeps the joining order that RefreshEditors and RedrawEditors follow.
    CControlEditor* last = firstEditor_;
    while (last->GetNextEditor() != nullptr) last = last->GetNextEditor();
    last->SetNextEditor(editor);
  }
  editor->ValueChanged();
}

void CControlView::RemoveEditor(CControlEditor* editor) {
  if (editor == nullptr) return;
  if (firstEditor_ == editor) {
    firstEditor_ = editor->GetNextEditor();
  } else {
    // Finds the predecessor, since the links run one way; an empty list ends here with null.
    CControlEditor* before = firstEditor_;
    while (before != nullptr && before->GetNextEditor() != editor) before = before->GetNextEditor();
    if (before == nullptr) return;  // not one of this view's editors
    before->SetNextEditor(editor->GetNextEditor());
  }
  editor->BindControl(nullptr);
  editor->SetNextEditor(nullptr);
}

// Removes the head each time, because RemoveEditor clears the removed editor's link and a plain
// walk could not continue from it.
void CControlView::RemoveAllEditors() {
  while (firstEditor_ != nullptr) RemoveEditor(firstEditor_);
}

void CControlView::RefreshEditors() {
  // The next link is read after the call, so an editor must not be removed or deleted from within
  // its own ValueChanged.
  for (CControlEditor* editor = firstEditor_; editor != nullptr; editor = editor->GetNextEditor())
    editor->ValueChanged();
}

void CControlView::RedrawEditors() {
  for (CControlEditor* editor = firstEditor_; editor != nullptr; editor = editor->GetNextEditor())
    editor->Update(nullptr);
}

int32_t CControlView::StepToValue(int32_t step) {
  const int32_t steps = GetNumSteps();
  // Also keeps a single step out of the middle test below, where 1 / 2 is 0 and step 0 would give
  // 0 instead of the minimum.
  if (steps < 2) return INT32_MIN;
  // The 32-bit range has no whole-number middle, so 0 is set explicitly: with 5 steps, step 2
  // gives 0.
  if (steps % 2 == 1 && step == steps / 2) return 0;
  return IntToControlValue(step, 0, steps - 1);
}

int32_t CControlView::ValueToStep(int32_t value) {
  const int32_t steps = GetNumSteps();
  if (steps < 2) return 0;
  // Mirrors StepToValue, so with 5 steps the value 0 returns to step 2.
  if (steps % 2 == 1 && value == 0) return steps / 2;
  return ControlValueToInt(value, 0, steps - 1);
}

void CProcessControlView::SetProcessControl(CProcess* process, int32_t index, bool refresh) {
  process_ = process;
  index_ = index;
  if (process_ != nullptr) {
    // Starts from the stored value, which therefore survives if the process writes nothing.
    int32_t value = value_;
    process_->GetControlHostValue(index_, &value);
    value_ = value;
  }
  if (refresh) RefreshEditors();
}

int32_t CProcessControlView::GetNumSteps() {
  if (process_ == nullptr) return CControlView::GetNumSteps();
  // If the process writes nothing, 0 remains, which the step conversions treat as fewer than two
  // steps.
  int32_t steps = 0;
  process_->GetControlNumSteps(index_, &steps);
  return steps;
}

int32_t CProcessControlView::GetDefaultValue() {
  if (process_ == nullptr) return CControlView::GetDefaultValue();
  int32_t value = 0;
  process_->GetControlDefaultValue(index_, &value);
  return value;
}

int32_t CProcessControlView::GetValue() {
  if (process_ == nullptr) return CControlView::GetValue();
  int32_t value = 0;
  process_->GetControlHostValue(index_, &value);
  return value;
}

void CProcessControlView::SetValue(int32_t value) {
  // Kept locally too, so GetValue still has an answer after unbinding.
  value_ = value;
  if (process_ != nullptr) process_->SetControlHostValue(index_, value);
}

void CProcessControlView::GetValueString(int32_t value, StringPtr text, int32_t maximumLength) {
  if (process_ == nullptr) {
    CControlView::GetValueString(value, text, maximumLength);
    return;
  }
  process_->GetControlValueText(index_, value, text, maximumLength);
}

int32_t CProcessControlView::ConvertTextToValue(int32_t* value, const char* text) {
  if (process_ == nullptr) return CControlView::ConvertTextToValue(value, text);
  return process_->ConvertControlText(index_, value, text);
}

void CProcessControlView::IsKeyAccepted(int16_t character, bool* accepted) {
  if (process_ == nullptr) {
    CControlView::IsKeyAccepted(character, accepted);
    return;
  }
  uint8_t answer = 0;
  process_->IsControlKeyAccepted(index_, character, &answer);
  if (accepted != nullptr) *accepted = answer != 0;
}

void CProcessControlView::Idle(EventRecord* event) {
  if (process_ != nullptr) process_->ServiceTokens();
  if (HostCallbackProc callback = GetHostCallback()) callback(HostRequest::kControlViewIdle, nullptr, nullptr);
  CControlView::Idle(event);
}
