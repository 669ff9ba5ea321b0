#include "gui/skinwidgets/pads/ScratchPadControls.h"

#include "gui/dialogs/FineEditDialogs.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

using Controls::IParamControl;
using Core::CaptureUnlessHeld;

// The move of one step along an axis with detents: one detent, or 0 when
// the detents across the view span no step. Negative without detents.
double DetentStep(const IParamControl& control) {
  const double count = control.GetVisiblePositionsCount();
  if (count > 1.0) return 1.0 / (count - 1.0);
  if (count > 0.0) return 0.0;
  return -1.0;
}

void MoveBy(IParamControl& control, double delta) {
  if (delta != 0.0) control.SetPosition(control.GetPosition() + delta);
}

// The fine-edit dialog of z, owned by the widget's window, with its top-left
// corner at the screen point; it replaces the one held.
void OpenZDialog(GUI::FineEditDialogHolder& holder, const GUI::ILightWidget& widget, IParamControl& z,
                 const Core::C2DPoint& screenPoint) {
  GUI::OpenFineEditDialog(holder, widget.GetOwnerWindowHandle(), screenPoint,
                          [&z]() -> GUI::CWindow* { return new CGUISysParamFineEditDialog(z); });
}

}  // namespace

// ---------------------------------------------------------------- mouse

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* delegate, GUI::ILightWidget& widget,
                                                 IParamControl& x, IParamControl& y, IParamControl& z)
    : CMouseTarget(delegate), m_widget(&widget), m_x(&x), m_y(&y), m_z(&z) {}

CScratchPadMouseControl::~CScratchPadMouseControl() {
  // A pad destroyed mid-gesture ends it.
  if (m_dragging) ReleaseDragCaptures();
  ReleaseRightCaptures();
}

void CScratchPadMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  if (event.IsKeyDown(static_cast<GUI::EModifierKey>(m_resetModifierKey))) {
    IParamControl* controls[] = {m_x, m_y, m_z};
    bool began[3];
    for (int i = 0; i < 3; ++i) began[i] = CaptureUnlessHeld(*controls[i]);
    for (IParamControl* control : controls) control->ResetToDefault();
    for (int i = 0; i < 3; ++i)
      if (began[i]) controls[i]->Release();
  } else {
    const bool fine = event.IsKeyDown(GUI::kModifierShift);
    m_dragging = true;
    m_xAnchorPosition = m_x->GetPosition();
    m_yAnchorPosition = m_y->GetPosition();
    m_anchorPoint = m_lastPoint = event.GetPosition();
    m_x->SetFineMode(fine);
    m_y->SetFineMode(fine);
    if (CaptureUnlessHeld(*m_x)) m_dragCapture[0] = true;
    if (CaptureUnlessHeld(*m_y)) m_dragCapture[1] = true;
  }
  CMouseTarget::OnLeftButtonDown(event);
}

void CScratchPadMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  if (m_dragging) {
    m_dragging = false;
    ReleaseDragCaptures();
  }
  const bool fine = event.IsKeyDown(GUI::kModifierShift);
  m_x->SetFineMode(fine);
  m_y->SetFineMode(fine);
  CMouseTarget::OnLeftButtonUp(event);
}

void CScratchPadMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  if (m_zEditDialogEnabled) {
    Core::C2DPoint point = event.GetPosition();
    GUI::ConvertWidgetPointToScreen(*m_widget, point);
    OpenZDialog(m_fineEditDialog, *m_widget, *m_z, point);
  }
  CMouseTarget::OnLeftDoubleClick(event);
}

void CScratchPadMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
  IParamControl* controls[] = {m_x, m_y, m_z};
  for (int i = 0; i < 3; ++i) {
    if (CaptureUnlessHeld(*controls[i])) m_rightCapture[i] = true;
    controls[i]->ResetToDefault();
  }
  CMouseTarget::OnRightButtonDown(event);
}

void CScratchPadMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
  ReleaseRightCaptures();
  CMouseTarget::OnRightButtonUp(event);
}

void CScratchPadMouseControl::ReleaseDragCaptures() {
  if (m_dragCapture[0]) m_x->Release();
  if (m_dragCapture[1]) m_y->Release();
  m_dragCapture[0] = m_dragCapture[1] = false;
}

void CScratchPadMouseControl::ReleaseRightCaptures() {
  IParamControl* controls[] = {m_x, m_y, m_z};
  for (int i = 0; i < 3; ++i) {
    if (!m_rightCapture[i]) continue;
    m_rightCapture[i] = false;
    controls[i]->Release();
  }
}

void CScratchPadMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
  if (m_dragging) {
    const bool shift = event.IsKeyDown(GUI::kModifierShift);
    m_x->SetFineMode(shift);
    m_y->SetFineMode(shift);
    const bool fine = m_x->IsFineMode() || m_y->IsFineMode();
    if (fine != m_lastFineMode) {
      // The axes go on from where they are, at the new speed.
      m_anchorPoint = m_lastPoint;
      m_xAnchorPosition = m_x->GetPosition();
      m_yAnchorPosition = m_y->GetPosition();
    }
    double xFactor = 1.0;
    double yFactor = 1.0;
    if (fine) {
      if (m_x->GetFineRatio() > 0) xFactor = 1.0 / m_x->GetFineRatio();
      if (m_y->GetFineRatio() > 0) yFactor = 1.0 / m_y->GetFineRatio();
    }
    const Core::C2DPoint point = event.GetPosition();
    const int xRange = m_ranges.GetX();
    const int yRange = m_ranges.GetY();
    if (xRange > 0) {
      const double pixels = static_cast<double>(point.x) - m_anchorPoint.x;
      m_x->SetPosition(m_xAnchorPosition + pixels / xRange * xFactor);
    }
    if (yRange > 0) {
      const double pixels = static_cast<double>(m_anchorPoint.y) - point.y;
      m_y->SetPosition(m_yAnchorPosition + pixels / yRange * yFactor);
    }
    m_lastPoint = point;
    m_lastFineMode = fine;
  }
  CMouseTarget::OnMouseMove(event);
}

bool CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event) {
  {
    Core::CCaptureScope gesture(*m_z);
    m_z->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
    double factor = 1.0;
    if (m_z->IsFineMode() && m_z->GetFineRatio() >= 1) factor = 1.0 / m_z->GetFineRatio();
    const int steps = event.GetWheelSteps();
    double delta = 0.0;
    const double detent = DetentStep(*m_z);
    if (detent >= 0.0) {
      delta = steps * detent;
    } else if (m_ranges.GetZ() > 0) {
      delta = static_cast<double>(steps) / m_ranges.GetZ() * factor;
    }
    MoveBy(*m_z, delta);
    m_z->SetFineMode(false);
  }
  CMouseTarget::OnMouseWheel(event);
  return true;
}

// ---------------------------------------------------------------- keyboard

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* delegate, GUI::ILightWidget& widget,
                                                       IParamControl& x, IParamControl& y, IParamControl& z)
    : CKeyboardTarget(delegate), m_widget(&widget), m_controls{&x, &y, &z} {}

CScratchPadKeyboardControl::~CScratchPadKeyboardControl() { ReleaseOwnCaptures(); }

double CScratchPadKeyboardControl::GetStep(const IParamControl& control, int pixelRange) {
  const double detent = DetentStep(control);
  if (detent >= 0.0) return detent;
  if (pixelRange <= 0) return 0.0;
  double step = 1.0 / pixelRange;
  if (control.IsFineMode() && control.GetFineRatio() >= 1) step /= control.GetFineRatio();
  return step;
}

void CScratchPadKeyboardControl::StepBy(EAxis axis, int k, int pixelRange) {
  IParamControl& control = *m_controls[axis];
  if (CaptureUnlessHeld(control)) m_ownCapture[axis] = true;
  MoveBy(control, GetStep(control, pixelRange) * k);
}

void CScratchPadKeyboardControl::StepByPage(EAxis axis, int k, int pixelRange) {
  IParamControl& control = *m_controls[axis];
  if (CaptureUnlessHeld(control)) m_ownCapture[axis] = true;
  MoveBy(control, control.GetKeyStepFactor() * GetStep(control, pixelRange) * k);
}

void CScratchPadKeyboardControl::StepZ(int k) {
  IParamControl& control = *m_controls[kAxisZ];
  Core::CCaptureScope gesture(control);
  MoveBy(control, GetStep(control, m_ranges.GetZ()) * k);
}

void CScratchPadKeyboardControl::ReleaseOwnCaptures() {
  for (int axis = 0; axis < kAxesCount; ++axis) {
    if (!m_ownCapture[axis]) continue;
    m_ownCapture[axis] = false;
    m_controls[axis]->Release();
  }
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event) {
  const bool shift = event.IsKeyDown(GUI::kModifierShift);
  for (IParamControl* control : m_controls) control->SetFineMode(shift);
  const int r = event.GetRepeatCount();
  const bool zReversed = m_controls[kAxisZ]->IsReverse();
  switch (event.GetKeyCode()) {
    case GUI::kKeyUp:
      StepBy(kAxisY, r, m_ranges.GetY());
      break;
    case GUI::kKeyDown:
      StepBy(kAxisY, -r, m_ranges.GetY());
      break;
    case GUI::kKeyLeft:
      StepBy(kAxisX, -r, m_ranges.GetX());
      break;
    case GUI::kKeyRight:
      StepBy(kAxisX, r, m_ranges.GetX());
      break;
    case GUI::kKeyPageUp:
      StepByPage(kAxisY, r, m_ranges.GetY());
      break;
    case GUI::kKeyPageDown:
      StepByPage(kAxisY, -r, m_ranges.GetY());
      break;
    case GUI::kKeyCharacter:
      switch (event.GetCharacter()) {
        // A character has no key-up of its own (the key's release comes as
        // its virtual key, which the pad does not take), so a z step is a
        // gesture of its own.
        case '+':
          StepZ(zReversed ? -r : r);
          break;
        case '-':
          StepZ(zReversed ? r : -r);
          break;
        case 'd':
        case 'D':
          for (IParamControl* control : m_controls) {
            Core::CCaptureScope gesture(*control);
            control->ResetToDefault();
          }
          break;
        case 'e':
        case 'E':
          if (m_zEditDialogEnabled) {
            const Core::C2DSize size = m_widget->GetSize();
            Core::C2DPoint point = GUI::GetWidgetScreenPosition(*m_widget);
            point.x += size.width / 2;
            point.y += size.height / 2;
            OpenZDialog(m_fineEditDialog, *m_widget, *m_controls[kAxisZ], point);
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  CKeyboardTarget::OnKeyDown(event);
}

bool CScratchPadKeyboardControl::WantsKey(const GUI::IKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case GUI::kKeyUp:
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
    case GUI::kKeyRight:
    case GUI::kKeyPageUp:
    case GUI::kKeyPageDown:
      return true;
    case GUI::kKeyCharacter:
      switch (event.GetCharacter()) {
        case '+':
        case '-':
        case 'd':
        case 'D':
        case 'e':
        case 'E':
          return true;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return CKeyboardTarget::WantsKey(event);
}

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event) {
  if (WantsKey(event)) ReleaseOwnCaptures();
  const bool shift = event.IsKeyDown(GUI::kModifierShift);
  for (IParamControl* control : m_controls) control->SetFineMode(shift);
  CKeyboardTarget::OnKeyUp(event);
}

void CScratchPadKeyboardControl::OnFocusOut(const GUI::IEvent& event) {
  // The key-up that would end a key step goes elsewhere now.
  ReleaseOwnCaptures();
  CKeyboardTarget::OnFocusOut(event);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
