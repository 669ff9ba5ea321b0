#pragma once

// The mouse handler that edits one parameter by relative pointer movement:
// the knob's, the parameter text control's, and the base of the linear
// slider's.
//
// - A left drag moves the display position by the pointer's travel from
//   where the press was: pixelRange pixels (60 unless set) span the whole
//   range, up or right increasing; 0 disables dragging. Shift gives fine
//   mode (the control's fine ratio times slower); pressing or releasing it
//   mid-drag continues from the current position without a jump. The drag
//   shows the pushed look.
// - A left press with the reset modifier (Alt unless set), and a right
//   press, set the parameter's default; no drag starts.
// - A wheel notch moves one position of the control (one pixel's worth
//   without positions; nothing when the control shows a single position).
// - A double click opens the parameter fine-edit dialog at the pointer.
//
// Every edit is one gesture framed by Capture and Release of the control:
// the drag from press to release, a right press until the right release,
// each reset click and each wheel notch on their own. A gesture captures
// the control only when no other gesture holds it (a key held on the same
// widget, its fine-edit dialog), and the handler releases only a capture it
// began: an edit inside another party's gesture leaves that gesture open.
// A drag whose holder let go before it ends goes on in a capture of its
// own. A gesture still open when the handler ends (EndGestures, or
// destruction) is released. Input changes nothing while the widget or the
// control is disabled. Every event is then passed on to the delegate (a
// drag as a move). A listener of any step may destroy the widget, and this
// handler with it: the handler then stops at once, and the control's own
// destruction ends the gesture it held.
//
// The widget, the pushed state and the control are not owned and must
// outlive the handler. GUI thread only.

#include "core/geometry/Geometry2D.h"
#include "datamodel/controls/ParamControl.h"
#include "gui/dialogs/FineEditDialogOpener.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/interfaces/LightWidget.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CParamKnobMouseControl : public GUI::CMouseTarget {
 public:
  CParamKnobMouseControl(GUI::IMouseTarget* delegate, GUI::ILightWidget& widget, CPushableWidgetState& pushedState,
                         Controls::IParamControl& control);
  CParamKnobMouseControl(const CParamKnobMouseControl&) = delete;
  CParamKnobMouseControl& operator=(const CParamKnobMouseControl&) = delete;
  ~CParamKnobMouseControl() override;

  void SetPixelRange(int pixels) { m_pixelRange = pixels; }
  int GetPixelRange() const { return static_cast<int>(m_pixelRange); }
  void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
  bool IsHorizontal() const { return m_horizontal; }
  // The modifier (0 Alt, 1 Shift, 2 Control) whose left click resets.
  void SetResetModifierKey(int key) { m_resetModifierKey = key; }
  int GetResetModifierKey() const { return m_resetModifierKey; }

  bool IsDragging() const { return m_dragging; }
  // The dialog opened last (its window may be gone), or null.
  GUI::CWindow* GetFineEditDialog() const { return m_fineEditDialog.Get(); }

  // Ends an open drag or right-button gesture (the widget was disabled).
  void EndGestures();

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;
  void OnMouseDrag(const GUI::IMouseEvent& event) override;
  bool OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

 protected:
  // Whether input may edit: the widget and the control are enabled.
  bool IsEditable() const;
  Controls::IParamControl& GetControl() const { return *m_control; }
  GUI::ILightWidget& GetWidget() const { return *m_widget; }
  // 1, or 1 / fine ratio in fine mode (a ratio above 0).
  double GetSpeedFactor() const;
  // Captures the control for this handler's gestures unless some gesture
  // holds it already (a subclass may begin a drag's gesture early); false
  // when a listener destroyed the widget meanwhile.
  bool HoldCapture();

 private:
  // A drag or a right press begins or ends; the last one to end releases
  // the capture the handler began. Opening answers whether the widget
  // lives; after closing, the caller watches the widget itself.
  bool OpenGesture(bool& gesture);
  void CloseGesture(bool& gesture);

  GUI::ILightWidget* m_widget;
  Controls::IParamControl* m_control;
  CPushableWidgetState* m_pushedState;
  bool m_dragging = false;
  bool m_rightPressed = false;
  // Whether this handler's gestures captured the control.
  bool m_ownCapture = false;
  bool m_lastFineMode = false;
  int m_resetModifierKey = GUI::kModifierAlt;
  Core::C2DPoint m_anchorPoint;
  Core::C2DPoint m_lastPoint;
  double m_anchorPosition = 0.0;
  double m_pixelRange = 60.0;
  bool m_horizontal = false;
  GUI::CFineEditDialogHolder m_fineEditDialog;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
