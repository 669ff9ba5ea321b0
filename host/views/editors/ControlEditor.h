// The base of the control editors (sliders, dials, text fields, radio groups,
// pop-ups): a view that shows and edits one control. It binds itself, by the
// control's four-character id, to a control view of its tree when the tree
// is attached, reads and writes the value through it, and frames every mouse
// gesture with the process's touch and release of the control so that the
// host can record automation. An editor bound to no control edits a value of
// its own.
#pragma once

#include "host/views/tree/CustomView.h"

#include <cstdint>

class CControlView;

class CControlEditor : public CCustomView {
 public:
  // A click with this modifier sets the control's default value.
  static constexpr uint16_t kDefaultValueModifier = 0x0800;

  CControlEditor() = default;
  // Leaves its control view's list: editors and control views may be
  // deleted in either order.
  ~CControlEditor() override;

  // The bound process control's index; nothing is written otherwise.
  void GetProcessControlIndex(int32_t* index) override;
  // The bound control's highlight; none while unbound.
  bool IsHighlighted() override;
  void GetHighlightInfo(int16_t* colour, int16_t* code, char* name) override;
  // Binds to the control view of the id (FindOrCreateControlView), joins its
  // editors, then the attach pass.
  void Attach() override;
  // Leaves the control view's editors, then the detach pass.
  void Detach() override;
  // Begins a touch of a bound process control at a mouse-down and ends it
  // on every way out. With kDefaultValueModifier, sets the default value;
  // otherwise the click is tracked (TrackMouse changes the value). Either
  // way the host gets time until the button goes up.
  void Click(EventRecord* event) override;
  // Then its own list: the control id (a four-character code) alone.
  void ReadDescription(ViewDescriptionParser& parser) override;

  virtual int32_t GetDefaultValue();
  // Through the control view; while unbound, the editor's own value.
  virtual void SetValue(int32_t value);
  // Redraw for a new value now; nothing here.
  virtual void ValueChanged() {}
  // Ask for a later redraw for a new value; nothing here.
  virtual void InvalidateValue() {}
  // The point that stands for the value: here the frame's centre.
  virtual void GetValuePoint(Point* point);

  int32_t GetValue();
  // 1 while unbound.
  int32_t GetNumSteps();
  // 0 while unbound.
  int32_t GetStep();
  // Nothing while unbound.
  void SetStep(int32_t step);
  // 0 while unbound.
  int32_t StepToValue(int32_t step);
  int32_t ValueToStep(int32_t value);

  // Stores the control view (null releases it); a second binding is
  // CDAEError -7400. The control view calls this as the editor joins or
  // leaves it.
  void BindControl(CControlView* view);
  CControlView* GetControlView() const { return control_; }
  void SetNextEditor(CControlEditor* editor) { nextEditor_ = editor; }
  CControlEditor* GetNextEditor() const { return nextEditor_; }
  OSType GetControlId() const { return controlId_; }
  void SetControlId(OSType id) { controlId_ = id; }

  // The control view of the id, looked for from the view up through its
  // parents: null for 'NONE', 'NoID' and 'NoId', and for an id that another
  // kind of view carries. An id no view has gets a new process control view
  // appended after the last sibling of the topmost view's first sub-view;
  // when the topmost view has no sub-view, none is made.
  static CControlView* FindOrCreateControlView(CPlugInView* view, OSType id);

 protected:
  // Reads the pointer for an editor's tracking loop; false when the loop is
  // to stop: for a click that is not tracked (noTracking), at a pointer
  // inside the frame but outside the editor's visible part.
  bool ReadTrackedPointer(Point* pointer, bool noTracking);

 private:
  OSType controlId_ = kNoId;
  CControlView* control_ = nullptr;
  int32_t localValue_ = 0;
  CControlEditor* nextEditor_ = nullptr;
};

// A new editor of this class (the description keyword table makes its own).
CControlEditor* CreateControlEditor();
