// A control editor for tests: it counts what its control view tells it and,
// given a log, writes it there as "name: value changed" and "name: redraw".
#pragma once

#include "host/views/editors/ControlEditor.h"

#include <string>
#include <utility>
#include <vector>

class CountingEditor : public CControlEditor {
 public:
  explicit CountingEditor(OSType controlId = kNoId, std::vector<std::string>* log = nullptr, std::string name = "")
      : log_(log), name_(std::move(name)) {
    SetControlId(controlId);
  }

  void ValueChanged() override {
    ++valueChanges;
    Log("value changed");
  }
  void Update(const Rect* rect) override {
    ++redraws;
    Log("redraw");
    CControlEditor::Update(rect);
  }

  int valueChanges = 0;
  int redraws = 0;

 private:
  void Log(const std::string& what) {
    if (log_ != nullptr) log_->push_back(name_ + ": " + what);
  }

  std::vector<std::string>* log_;
  std::string name_;
};
