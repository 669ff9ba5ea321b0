// Control-value views: invisible members of a view tree standing for one
// control value with its steps, default, name and highlight. Control editors
// join a control view's list of editors to show and change its value; the
// view tells them when the value or the highlight changes. A process control
// view takes its value from a control of a process while bound to it.
#pragma once

#include "host/library/utilities/CountedString.h"
#include "host/views/tree/CustomView.h"

#include <cstdint>

class CControlEditor;
class CProcess;

class CControlView : public CCustomView {
 public:
  static constexpr int kMaxNameLength = 63;
  static constexpr int kMaxHighlightNameLength = 255;

  CControlView() = default;
  // Unbinds every editor still in the list: editors and control views may be
  // deleted in either order.
  ~CControlView() override;

  virtual int32_t GetNumSteps();
  virtual int32_t GetDefaultValue();
  virtual int32_t GetValue();
  // Stores the value; nothing else.
  virtual void SetValue(int32_t value);
  virtual void GetName(StringPtr name);
  // The decimal text of the value's upper 16 bits, at most maximumLength
  // characters.
  virtual void GetValueString(int32_t value, StringPtr text, int32_t maximumLength);
  // Writes 0 and answers 0: converted. A non-zero answer refuses the text.
  virtual int32_t ConvertTextToValue(int32_t* value, const char* text);
  // Writes false.
  virtual void IsKeyAccepted(int16_t character, bool* accepted);
  // Redraws the editors when the flag changes.
  virtual void SetHighlighted(bool highlighted);
  // Stores both codes and the name (cut to 255 characters); redraws the
  // editors when a code changed.
  virtual void SetHighlightInfo(int16_t colour, int16_t code, const char* name);

  bool IsHighlighted() override { return highlighted_; }
  void GetHighlightInfo(int16_t* colour, int16_t* code, char* name) override;
  // Then its own list: the name (text, at most 63 characters kept), the
  // number of steps, the initial value (through SetValue) and optionally the
  // default value (integers).
  void ReadDescription(ViewDescriptionParser& parser) override;

  // Appends the editor to the list, binds it (-7400 when it is bound
  // already) and tells it the value. Null is ignored.
  void AddEditor(CControlEditor* editor);
  // Unlinks and unbinds the editor. Null, or an editor not in the list, is
  // ignored.
  void RemoveEditor(CControlEditor* editor);
  void RemoveAllEditors();
  // Tells every editor, in the order they joined, that the value changed.
  void RefreshEditors();
  // Redraws every editor whole.
  void RedrawEditors();
  CControlEditor* GetFirstEditor() const { return firstEditor_; }

  // Steps spread over the whole range: the first is the minimum, the last
  // the maximum, and the middle step of an odd count exactly 0. Fewer than
  // two steps: the minimum, and step 0.
  int32_t StepToValue(int32_t step);
  int32_t ValueToStep(int32_t value);
  int32_t GetStep() { return ValueToStep(GetValue()); }
  void SetStep(int32_t step) { SetValue(StepToValue(step)); }

 protected:
  int32_t numSteps_ = 1;
  int32_t value_ = INT32_MIN;
  int32_t defaultValue_ = 0;
  unsigned char name_[kMediumCountedStringSize] = {0};
  bool highlighted_ = false;
  int16_t highlightColour_ = 0;
  int16_t highlightCode_ = 0;
  char highlightName_[kMaxHighlightNameLength + 1] = {};

 private:
  CControlEditor* firstEditor_ = nullptr;
};

class CProcessControlView : public CControlView {
 public:
  // Binds the view to a control of a process (null unbinds); a bound view
  // takes the control's current value, without sending it back. With
  // refresh, the editors are told.
  void SetProcessControl(CProcess* process, int32_t index, bool refresh);
  CProcess* GetProcess() const { return process_; }
  int32_t GetControlIndex() const { return index_; }

  // While bound, the process's control answers these; SetValue also keeps
  // the value in the view. Unbound, the view's own fields answer.
  bool IsProcessControlView() override { return true; }
  int32_t GetNumSteps() override;
  int32_t GetDefaultValue() override;
  int32_t GetValue() override;
  void SetValue(int32_t value) override;
  void GetValueString(int32_t value, StringPtr text, int32_t maximumLength) override;
  int32_t ConvertTextToValue(int32_t* value, const char* text) override;
  void IsKeyAccepted(int16_t character, bool* accepted) override;
  // While bound, the process services its tokens; then the host gets its
  // idle request (16) when it handed over its callback; then the idle pass.
  void Idle(EventRecord* event) override;

 private:
  CProcess* process_ = nullptr;
  int32_t index_ = 0;
};
