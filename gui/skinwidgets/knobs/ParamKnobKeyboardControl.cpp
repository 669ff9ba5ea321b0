#include "gui/skinwidgets/knobs/ParamKnobKeyboardControl.h"

#include "gui/dialogs/FineEditDialogs.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

bool IsCharacter(const GUI::IKeyEvent& event, char lower) {
  if (event.GetKeyCode() != GUI::kKeyCharacter) return false;
  const char c = event.GetCharacter();
  return c == lower || (lower >= 'a' && lower <= 'z' && c == lower - 'a' + 'A');
}

}  // namespace

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget* delegate, GUI::ILightWidget& widget,
                                                     Controls::IParamControl& control)
    : GUI::CKeyboardTarget(delegate), m_control(&control), m_widget(&widget) {}

CParamKnobKeyboardControl::~CParamKnobKeyboardControl() {
  m_fineEditDialog.reset();
  EndGesture();
}

double CParamKnobKeyboardControl::GetStep() const {
  const double positions = m_control->GetVisiblePositionsCount();
  if (positions > 1.0) return 1.0 / (positions - 1.0);
  // A single position offers no step.
  if (positions > 0.0 || m_pixelRange == 0.0) return 0.0;
  double factor = 1.0;
  if (m_control->IsFineMode() && m_control->GetFineRatio() > 0) factor = 1.0 / m_control->GetFineRatio();
  return factor / m_pixelRange;
}

void CParamKnobKeyboardControl::EndGesture() {
  if (!m_captured) return;
  m_captured = false;
  m_control->Release();
}

void CParamKnobKeyboardControl::StepBy(double count) {
  const double step = GetStep();
  if (step == 0.0) return;
  if (!m_captured) m_captured = Core::CaptureUnlessHeld(*m_control);
  m_control->SetPosition(m_control->GetPosition() + step * count);
}

void CParamKnobKeyboardControl::StepByPage(double count) { StepBy(m_control->GetKeyStepFactor() * count); }

void CParamKnobKeyboardControl::StepOnce(double count) {
  const double step = GetStep();
  if (step == 0.0) return;
  Core::CCaptureScope gesture(*m_control);
  m_control->SetPosition(m_control->GetPosition() + step * count);
}

void CParamKnobKeyboardControl::ResetToDefault() {
  Core::CCaptureScope gesture(*m_control);
  m_control->ResetToDefault();
}

void CParamKnobKeyboardControl::OpenFineEditDialog() {
  Controls::IParamControl* control = m_control;
  GUI::OpenFineEditDialog(m_fineEditDialog, m_widget->GetOwnerWindowHandle(), GUI::GetWidgetScreenPosition(*m_widget),
                          [control]() -> GUI::CWindow* { return new CGUISysParamFineEditDialog(*control); });
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event) {
  if (m_widget->IsEnabled() && m_control->IsEnabled()) {
    m_control->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
    const double repeat = event.GetRepeatCount();
    const double sign = m_control->IsReverse() ? -1.0 : 1.0;
    switch (event.GetKeyCode()) {
      case GUI::kKeyUp:
      case GUI::kKeyRight:
        StepBy(repeat);
        break;
      case GUI::kKeyDown:
      case GUI::kKeyLeft:
        StepBy(-repeat);
        break;
      case GUI::kKeyPageUp:
        StepByPage(repeat);
        break;
      case GUI::kKeyPageDown:
        StepByPage(-repeat);
        break;
      case GUI::kKeyCharacter:
        if (IsCharacter(event, '+')) {
          StepOnce(sign * repeat);
        } else if (IsCharacter(event, '-')) {
          StepOnce(-sign * repeat);
        } else if (IsCharacter(event, 'd')) {
          ResetToDefault();
        } else if (IsCharacter(event, 'e')) {
          OpenFineEditDialog();
        }
        break;
      default:
        break;
    }
  }
  GUI::CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event) {
  if (m_widget->IsEnabled() && m_control->IsEnabled()) m_control->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
  if (WantsKey(event)) EndGesture();
  GUI::CKeyboardTarget::OnKeyUp(event);
}

bool CParamKnobKeyboardControl::WantsKey(const GUI::IKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case GUI::kKeyShift:
    case GUI::kKeyUp:
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
    case GUI::kKeyRight:
    case GUI::kKeyPageUp:
    case GUI::kKeyPageDown:
      return true;
    case GUI::kKeyCharacter:
      if (IsCharacter(event, '+') || IsCharacter(event, '-') || IsCharacter(event, 'd') || IsCharacter(event, 'e')) {
        return true;
      }
      break;
    default:
      break;
  }
  return GUI::CKeyboardTarget::WantsKey(event);
}

void CParamKnobKeyboardControl::OnFocusOut(const GUI::IEvent& event) {
  // No key-up reaches a widget that lost the focus.
  EndGesture();
  GUI::CKeyboardTarget::OnFocusOut(event);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
