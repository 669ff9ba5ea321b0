// Views that wrap a host control: the control exists while the view is
// attached to a port, is shown at the view's first draw and drawn after
// that, tracks clicks itself and moves with the view. The kind of control
// comes from the class: push button, check box, radio button, or a control
// resource of the plug-in's resource file.
#pragma once

#include "host/views/tree/CustomView.h"

#include <cstdint>

class CMacControlView : public CCustomView {
 public:
  CMacControlView() = default;
  // Disposes of the control.
  ~CMacControlView() override;

  // With a port, makes the control (-7053 when the host makes none; the
  // class's kind may raise -7400); with null, disposes of it.
  void SetPort(GrafPtr port) override;
  void DrawSelf(const Rect* rect) override;
  void Click(EventRecord* event) override;
  void OffsetBy(int16_t dh, int16_t dv) override;
  // Then its own list: title (text), minimum, maximum, value (integers).
  void ReadDescription(ViewDescriptionParser& parser) override;

  // The host's control kind; this class has none (-7400).
  virtual int16_t GetControlKind();
  virtual ControlHandle CreateControl();
  // These only store: an existing control keeps what it was made with.
  virtual void SetTitle(ConstStringPtr title);
  virtual void SetMinimum(int16_t minimum) { minimum_ = minimum; }
  virtual void SetMaximum(int16_t maximum) { maximum_ = maximum; }
  virtual void SetValue(int16_t value) { value_ = value; }

  ControlHandle GetControl() const { return control_; }
  ConstStringPtr GetTitle() const { return title_; }
  int16_t GetMinimum() const { return minimum_; }
  int16_t GetMaximum() const { return maximum_; }
  int16_t GetValue() const { return value_; }
  bool IsNotYetShown() const { return notYetShown_ != 0; }

 protected:
  void DisposeControl();

  ControlHandle control_ = nullptr;
  unsigned char title_[kLargeCountedStringSize] = {0};
  int16_t minimum_ = 0;
  int16_t maximum_ = 1;
  int16_t value_ = 0;
  int16_t notYetShown_ = 1;
};

class CButtonView : public CMacControlView {
 public:
  int16_t GetControlKind() override { return 0; }
};

class CCheckBoxView : public CMacControlView {
 public:
  int16_t GetControlKind() override { return 1; }
};

class CRadioButtonView : public CMacControlView {
 public:
  int16_t GetControlKind() override { return 2; }
};

// A control made from a control resource ('CNTL'), which gives its kind,
// settings and size; the view keeps its top-left corner.
class CResControlView : public CMacControlView {
 public:
  CResControlView();
  // -7400 without a resource id, -7053 when the host makes no control.
  ControlHandle CreateControl() override;
  void SetControlResourceId(int16_t id) { resourceId_ = id; }
  int16_t GetControlResourceId() const { return resourceId_; }

 private:
  int16_t resourceId_ = -1;
};
