#pragma once

// The keyboard handler that edits one parameter: the knob's, the linear
// slider's and the parameter text control's.
//
// - Up and Right step the display position up by one position, Down and
//   Left down (the key's repeat count times); Page Up and Page Down step by
//   the control's key step factor (5) times as much. A step is one position
//   of the control, one pixel's worth (of pixelRange, 60 unless set) without
//   positions, and nothing when the control shows a single position.
// - "+" raises the value and "-" lowers it, also when the display is
//   reversed.
// - "d" or "D" sets the parameter's default; "e" or "E" opens the parameter
//   fine-edit dialog at the widget's top-left corner on the screen.
// - Shift gives fine mode.
//
// A key step captures the control until the key-up of a key this handler
// wants (or the loss of the focus); the characters, which have no key-up of
// their own, and the reset are each one gesture. A step captures only when
// no other gesture holds the control (a drag of the mouse handler, the
// fine-edit dialog) and then works inside that gesture; the handler releases
// only what it captured itself, so that no key ends a drag. Input changes
// nothing while the widget or the control is disabled. Every event is then
// passed on to the delegate; the keys not wanted here are the delegate's to
// want.
//
// A listener of any step may destroy the widget, and this handler with it:
// the handler then stops at once, and the control's own destruction ends
// the gesture it held. The widget and the control are not owned and must
// outlive the handler. GUI thread only.

#include "datamodel/controls/ParamControl.h"
#include "gui/dialogs/FineEditDialogOpener.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/interfaces/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CParamKnobKeyboardControl : public GUI::CKeyboardTarget {
 public:
  CParamKnobKeyboardControl(GUI::IKeyboardTarget* delegate, GUI::ILightWidget& widget,
                            Controls::IParamControl& control);
  CParamKnobKeyboardControl(const CParamKnobKeyboardControl&) = delete;
  CParamKnobKeyboardControl& operator=(const CParamKnobKeyboardControl&) = delete;
  ~CParamKnobKeyboardControl() override;

  void SetPixelRange(int pixels) { m_pixelRange = pixels; }
  // The position step of one key press.
  double GetStep() const;
  // The dialog opened last (its window may be gone), or null.
  GUI::CWindow* GetFineEditDialog() const { return m_fineEditDialog.Get(); }
  // Ends a step gesture still open (the widget was disabled).
  void EndGesture();

  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool WantsKey(const GUI::IKeyEvent& event) override;
  void OnFocusOut(const GUI::IEvent& event) override;

 private:
  // Opens the key's gesture (once, unless another gesture holds the
  // control) and moves the position by step x count. Each of these answers
  // false when a listener destroyed the widget meanwhile.
  bool StepBy(double count);
  bool StepByPage(double count);
  // A character's step: a gesture of its own unless one holds the control.
  bool StepOnce(double count);
  bool ResetToDefault();
  bool OpenFineEditDialog();

  Controls::IParamControl* m_control;
  double m_pixelRange = 60.0;
  GUI::CFineEditDialogHolder m_fineEditDialog;
  GUI::ILightWidget* m_widget;
  // Whether a key step captured the control (and its key-up releases it).
  bool m_captured = false;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
