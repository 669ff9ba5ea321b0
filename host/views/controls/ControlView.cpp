#include "host/views/controls/ControlView.h"

#include "host/library/process/Process.h"

#include <cstring>

int32_t CControlView::GetNumSteps() { return numSteps_; }
int32_t CControlView::GetDefaultValue() { return defaultValue_; }
int32_t CControlView::GetValue() { return value_; }
void CControlView::SetValue(int32_t value) { value_ = value; }

void CControlView::SetHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  RedrawEditors();
}

void CControlView::SetHighlightInfo(int16_t colour, int16_t code, const char* name) {
  const bool changed = colour != highlightColour_ || code != highlightCode_;
  highlightColour_ = colour;
  highlightCode_ = code;
  size_t length = 0;
  if (name != nullptr) {
    while (length < kMaxHighlightNameLength && name[length] != '\0') ++length;
    std::memcpy(highlightName_, name, length);
  }
  highlightName_[length] = '\0';
  if (changed) RedrawEditors();
}

void CControlView::GetHighlightInfo(int16_t* colour, int16_t* code, char* name) {
  if (colour != nullptr) *colour = highlightColour_;
  if (code != nullptr) *code = highlightCode_;
  if (name != nullptr) std::strcpy(name, highlightName_);
}

void CProcessControlView::SetProcessControl(CProcess* process, int32_t index, bool refresh) {
  process_ = process;
  index_ = index;
  if (process_ != nullptr) {
    int32_t value = value_;
    process_->GetControlHostValue(index_, &value);
    value_ = value;
  }
  if (refresh) RefreshEditors();
}

int32_t CProcessControlView::GetNumSteps() {
  if (process_ == nullptr) return CControlView::GetNumSteps();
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
  value_ = value;
  if (process_ != nullptr) process_->SetControlHostValue(index_, value);
}
