/*
 * Turns pointer travel, clicks and wheel notches into edits of the control's display position. A
 * left press stores an anchor, each drag event computes the position afresh from that anchor, and
 * the release closes the gesture. The drag and the right press share a single capture, tracked by
 * m_ownCapture and given back when neither is open. Wheel notches and modifier clicks run in short
 * gestures of their own, and the mouse events go on to the base class while the widget lives.
 */
#include "gui/skinwidgets/knobs/ParamKnobMouseControl.h"

#include "gui/dialogs/FineEditDialogs.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget* delegate, GUI::ILightWidget& widget,
                                               CPushableWidgetState& pushedState, Controls::IParamControl& control)
    : GUI::CMouseTarget(delegate), m_widget(&widget), m_control(&control), m_pushedState(&pushedState) {}

CParamKnobMouseControl::~CParamKnobMouseControl() {
  // The dialog ends its own gesture while the control still stands.
  m_fineEditDialog.Reset();
  EndGestures();
}

bool CParamKnobMouseControl::IsEditable() const { return m_widget->IsEnabled() && m_control->IsEnabled(); }

double CParamKnobMouseControl::GetSpeedFactor() const {
  // A ratio of 10 gives 0.1, so the pointer must travel ten times as far. The test for a ratio
  // above 0 also keeps the division defined.
  if (m_control->IsFineMode() && m_control->GetFineRatio() > 0) return 1.0 / m_control->GetFineRatio();
  return 1.0;
}

// Every call out (the control's value, capture and fine mode, the pushed
// look, the dialog) may destroy the widget, and this handler with it: the
// steps after one watch the widget and end at once when it has gone.

bool CParamKnobMouseControl::HoldCapture() {
  if (m_ownCapture) return true;
  const GUI::CLightWidgetWatch self(m_widget);
  // When another party holds the control this yields false and m_ownCapture stays false, yet the
  // method still answers true because the widget lives. A later call then tries again.
  const bool began = Core::CaptureUnlessHeld(*m_control);
  if (self.Gone()) return false;
  m_ownCapture = began;
  return true;
}

bool CParamKnobMouseControl::OpenGesture(bool& gesture) {
  if (gesture) return true;
  // The flag is a member passed by reference, so it is set before the capture, after which this
  // handler may no longer exist.
  gesture = true;
  return HoldCapture();
}

void CParamKnobMouseControl::CloseGesture(bool& gesture) {
  if (!gesture) return;
  gesture = false;
  // The caller's own flag is already false, so this test sees only the other gesture. If the right
  // button is let go during a left drag, m_dragging keeps the capture, and the later left release
  // gives it back.
  if (m_dragging || m_rightPressed || !m_ownCapture) return;
  m_ownCapture = false;
  m_control->Release();
}

void CParamKnobMouseControl::EndGestures() {
  const GUI::CLightWidgetWatch self(m_widget);
  // The look is reset while m_dragging still tells whether a drag had set it, since CloseGesture
  // clears that flag.
  if (m_dragging) m_pushedState->SetPushed(false);
  if (self.Gone()) return;
  CloseGesture(m_dragging);
  if (self.Gone()) return;
  CloseGesture(m_rightPressed);
}

void CParamKnobMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  if (IsEditable()) {
    m_control->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
    if (self.Gone()) return;
    // This branch leaves m_dragging unset, so moves after a reset click change nothing.
    if (event.IsKeyDown(static_cast<GUI::EModifierKey>(m_resetModifierKey))) {
      Controls::IParamControl* control = m_control;
      if (!GUI::EditInOwnGesture(self, *control, [control] { control->ResetToDefault(); })) return;
    } else if (!m_dragging) {
      // The whole drag state is stored before the capture and the pushed look call out, so a drag
      // event always finds a complete anchor.
      m_anchorPosition = m_control->GetPosition();
      m_anchorPoint = m_lastPoint = event.GetPosition();
      m_lastFineMode = m_control->IsFineMode();
      if (!OpenGesture(m_dragging)) return;
      m_pushedState->SetPushed(true);
      if (self.Gone()) return;
    }
  }
  GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CParamKnobMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  if (m_dragging && IsEditable()) {
    m_control->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
    if (self.Gone()) return;
    const bool fine = m_control->IsFineMode();
    // With a ratio of 10 and 60 pixels, a drag of 30 pixels from 0.2 stands at 0.7. Pressing Shift
    // without a new anchor would recompute it as 0.2 + 30 * 0.1 / 60 = 0.25, a visible jump.
    if (fine != m_lastFineMode) {
      // The speed changes: go on from where the value is now.
      m_anchorPoint = m_lastPoint;
      m_anchorPosition = m_control->GetPosition();
    }
    const double factor = GetSpeedFactor();
    const Core::C2DPoint point = event.GetPosition();
    if (m_pixelRange != 0.0) {
      // The gesture that held the control may have ended (a key let go):
      // the drag goes on in a capture of its own.
      if (!HoldCapture()) return;
      // Vertical travel is anchor minus point because y grows downwards, so moving up counts as
      // positive. With 60 pixels, 15 pixels up add 0.25.
      const double travel = m_horizontal ? point.x - m_anchorPoint.x : m_anchorPoint.y - point.y;
      // Computed from the anchor and not from the last position, so small moves gather no rounding
      // error and returning to the anchor point restores the anchor position.
      m_control->SetPosition(m_anchorPosition + travel * factor / m_pixelRange);
      if (self.Gone()) return;
    }
    m_lastPoint = point;
    m_lastFineMode = fine;
  }
  GUI::CMouseTarget::OnMouseMove(event);
}

void CParamKnobMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  // Does not ask IsEditable: a drag whose widget was disabled midway must still drop the pushed
  // look and its capture.
  if (m_dragging) {
    const GUI::CLightWidgetWatch self(m_widget);
    m_control->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
    if (self.Gone()) return;
    m_pushedState->SetPushed(false);
    if (self.Gone()) return;
    CloseGesture(m_dragging);
    if (self.Gone()) return;
  }
  GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CParamKnobMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
  // A second press without a release between would find the gesture open, so it resets nothing and
  // is only forwarded.
  if (IsEditable() && !m_rightPressed) {
    const GUI::CLightWidgetWatch self(m_widget);
    if (!OpenGesture(m_rightPressed)) return;
    m_control->ResetToDefault();
    if (self.Gone()) return;
  }
  GUI::CMouseTarget::OnRightButtonDown(event);
}

void CParamKnobMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  CloseGesture(m_rightPressed);
  if (self.Gone()) return;
  GUI::CMouseTarget::OnRightButtonUp(event);
}

bool CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event) {
  if (IsEditable()) {
    const GUI::CLightWidgetWatch self(m_widget);
    m_control->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
    if (self.Gone()) return true;
    const double factor = GetSpeedFactor();
    const int steps = event.GetWheelSteps();
    const double positions = m_control->GetVisiblePositionsCount();
    double delta = 0.0;
    // With 5 positions one notch is 1 / 4 = 0.25, whatever the fine mode. Without positions it is
    // 1 / 60 at 60 pixels, scaled by the speed factor. Negative steps move down.
    if (positions > 1.0) {
      delta = steps / (positions - 1.0);
    } else if (positions <= 0.0 && m_pixelRange != 0.0) {
      delta = steps * factor / m_pixelRange;
    }
    // A single position (0 < n <= 1) offers no step: nothing is written.
    if (delta != 0.0) {
      Controls::IParamControl* control = m_control;
      if (!GUI::EditInOwnGesture(self, *control, [control, delta] { control->SetPosition(control->GetPosition() + delta); }))
        return true;
    }
    // Outside a drag no button release follows to update fine mode, so the notch turns it off
    // itself. During a drag the moves and the release keep setting it.
    if (!m_dragging) m_control->SetFineMode(false);
    if (self.Gone()) return true;
  }
  return GUI::CMouseTarget::OnMouseWheel(event);
}

void CParamKnobMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  if (IsEditable()) {
    const GUI::CLightWidgetWatch self(m_widget);
    Core::C2DPoint point = event.GetPosition();
    // Converts the local copy in place, since the dialog is placed in screen coordinates.
    GUI::ConvertWidgetPointToScreen(*m_widget, point);
    Controls::IParamControl* control = m_control;
    GUI::OpenFineEditDialog(
        m_fineEditDialog, m_widget->GetOwnerWindowHandle(), point,
        [control]() -> CGUISysFineEditDialogBase* { return new CGUISysParamFineEditDialog(*control); });
    if (self.Gone()) return;
  }
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
