// Control-value views: invisible members of a view tree standing for one
// control value with its steps, default, name and highlight. A process
// control view takes its value from a control of a process while bound to it.
#pragma once

#include "host/views/tree/CustomView.h"

#include <cstdint>

class CProcess;

class CControlView : public CCustomView {
 public:
  static constexpr int kMaxNameLength = 63;
  static constexpr int kMaxHighlightNameLength = 255;

  virtual int32_t GetNumSteps();
  virtual int32_t GetDefaultValue();
  virtual int32_t GetValue();
  virtual void SetValue(int32_t value);
  // Redraws the editors when the flag changes.
  virtual void SetHighlighted(bool highlighted);
  // Stores both codes and the name (cut to 255 characters); redraws the
  // editors when a code changed.
  virtual void SetHighlightInfo(int16_t colour, int16_t code, const char* name);

  bool IsHighlighted() override { return highlighted_; }
  void GetHighlightInfo(int16_t* colour, int16_t* code, char* name) override;

  // Tells every editor that the value changed; redraws every editor. Editors
  // attach with the control editors; until then a view has none, and only
  // the number of refreshes asked for is kept.
  void RefreshEditors() { ++refreshes_; }
  void RedrawEditors() {}
  int GetRefreshCount() const { return refreshes_; }

 protected:
  int32_t numSteps_ = 1;
  int32_t value_ = INT32_MIN;
  int32_t defaultValue_ = 0;
  bool highlighted_ = false;
  int16_t highlightColour_ = 0;
  int16_t highlightCode_ = 0;
  char highlightName_[kMaxHighlightNameLength + 1] = {};

 private:
  int refreshes_ = 0;
};

class CProcessControlView : public CControlView {
 public:
  // Binds the view to a control of a process (null unbinds); a bound view
  // takes the control's current value, without sending it back.
  void SetProcessControl(CProcess* process, int32_t index, bool refresh);
  CProcess* GetProcess() const { return process_; }
  int32_t GetControlIndex() const { return index_; }

  bool IsProcessControlView() override { return true; }
  int32_t GetNumSteps() override;
  int32_t GetDefaultValue() override;
  int32_t GetValue() override;
  void SetValue(int32_t value) override;

 private:
  CProcess* process_ = nullptr;
  int32_t index_ = 0;
};
