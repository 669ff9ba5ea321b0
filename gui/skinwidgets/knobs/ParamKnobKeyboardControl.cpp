/*
 * Turns key events into relative moves of the control's display position. OnKeyDown first settles
 * fine mode, then picks a step helper by key code, and the helper's answer decides whether the
 * event may still go on to the base class. Held keys share one gesture recorded in m_captured,
 * which OnKeyUp, OnFocusOut, EndGesture or the destructor closes, while characters frame each edit
 * on their own.
 */
#include "gui/skinwidgets/knobs/ParamKnobKeyboardControl.h"

#include "gui/dialogs/FineEditDialogs.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

// Letters match in both cases: for 'd', 'd' - 'a' + 'A' gives 'D'. The range test keeps that shift
// away from '+' and '-', which have no upper case and must match exactly.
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
  m_fineEditDialog.Reset();
  EndGesture();
}

// The size of one step as a fraction of the 0 to 1 range. With 11 positions it is 1 / 10 = 0.1,
// and fine mode does not change it. Without positions, 60 pixels give 1 / 60, and a fine ratio of
// 10 makes that 1 / 600.
double CParamKnobKeyboardControl::GetStep() const {
  const double positions = m_control->GetVisiblePositionsCount();
  if (positions > 1.0) return 1.0 / (positions - 1.0);
  // A single position offers no step.
  if (positions > 0.0 || m_pixelRange == 0.0) return 0.0;
  double factor = 1.0;
  if (m_control->IsFineMode() && m_control->GetFineRatio() > 0) factor = 1.0 / m_control->GetFineRatio();
  return factor / m_pixelRange;
}

// Every call out (the control's value, capture and fine mode, the dialog)
// may destroy the widget, and this handler with it: the steps after one
// watch the widget and end at once when it has gone.

void CParamKnobKeyboardControl::EndGesture() {
  if (!m_captured) return;
  // Cleared before the release, because Release may destroy this handler, and a nested call then
  // finds nothing left to release.
  m_captured = false;
  m_control->Release();
}

bool CParamKnobKeyboardControl::StepBy(double count) {
  const double step = GetStep();
  // True means that the widget lives, not that anything moved: the caller still forwards the
  // event, and no empty gesture is opened.
  if (step == 0.0) return true;
  const GUI::CLightWidgetWatch self(m_widget);
  // Auto-repeat sends further key-downs, and only the first successful one captures. While another
  // party holds the control m_captured stays false, so the next repeat tries again.
  if (!m_captured) {
    // The answer waits in a local until the watch has been asked, since writing the member of a
    // destroyed handler would corrupt memory.
    const bool began = Core::CaptureUnlessHeld(*m_control);
    if (self.Gone()) return false;
    m_captured = began;
  }
  // Steps from the current position, so repeats add up: from 0.5 with a step of 0.1 and a count of
  // 2 the new position is 0.7.
  m_control->SetPosition(m_control->GetPosition() + step * count);
  return !self.Gone();
}

bool CParamKnobKeyboardControl::StepByPage(double count) { return StepBy(m_control->GetKeyStepFactor() * count); }

bool CParamKnobKeyboardControl::StepOnce(double count) {
  const double step = GetStep();
  if (step == 0.0) return true;
  // The lambda holds copies of the control pointer and the step instead of this handler, so it
  // reads no member after the capture has run listeners.
  Controls::IParamControl* control = m_control;
  return GUI::EditInOwnGesture(GUI::CLightWidgetWatch(m_widget), *control,
                               [control, step, count] { control->SetPosition(control->GetPosition() + step * count); });
}

bool CParamKnobKeyboardControl::ResetToDefault() {
  Controls::IParamControl* control = m_control;
  return GUI::EditInOwnGesture(GUI::CLightWidgetWatch(m_widget), *control, [control] { control->ResetToDefault(); });
}

bool CParamKnobKeyboardControl::OpenFineEditDialog() {
  const GUI::CLightWidgetWatch self(m_widget);
  Controls::IParamControl* control = m_control;
  GUI::OpenFineEditDialog(
      m_fineEditDialog, m_widget->GetOwnerWindowHandle(), GUI::GetWidgetScreenPosition(*m_widget),
      [control]() -> CGUISysFineEditDialogBase* { return new CGUISysParamFineEditDialog(*control); });
  return !self.Gone();
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event) {
  if (m_widget->IsEnabled() && m_control->IsEnabled()) {
    const GUI::CLightWidgetWatch self(m_widget);
    // Must come before any step, because GetStep reads the fine mode back from the control.
    m_control->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
    if (self.Gone()) return;
    const double repeat = event.GetRepeatCount();
    // On a reversed display a higher value lies at a lower position, so "+" has to step the
    // position down. The arrow and page keys follow the display and leave the sign out.
    const double sign = m_control->IsReverse() ? -1.0 : 1.0;
    bool lives = true;
    switch (event.GetKeyCode()) {
      case GUI::kKeyUp:
      case GUI::kKeyRight:
        lives = StepBy(repeat);
        break;
      case GUI::kKeyDown:
      case GUI::kKeyLeft:
        lives = StepBy(-repeat);
        break;
      case GUI::kKeyPageUp:
        lives = StepByPage(repeat);
        break;
      case GUI::kKeyPageDown:
        lives = StepByPage(-repeat);
        break;
      case GUI::kKeyCharacter:
        if (IsCharacter(event, '+')) {
          lives = StepOnce(sign * repeat);
        } else if (IsCharacter(event, '-')) {
          lives = StepOnce(-sign * repeat);
        } else if (IsCharacter(event, 'd')) {
          lives = ResetToDefault();
        } else if (IsCharacter(event, 'e')) {
          lives = OpenFineEditDialog();
        }
        break;
      default:
        break;
    }
    // The handler is gone here, so even the base class call below would run on a destroyed object.
    if (!lives) return;
  }
  GUI::CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  if (m_widget->IsEnabled() && m_control->IsEnabled()) m_control->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
  if (self.Gone()) return;
  // Stands outside the enabled test, so a gesture is closed even when the control was disabled
  // while the key was down. Letting go of Shift ends it too, and the next repeat of a held arrow
  // opens a new one.
  if (WantsKey(event)) EndGesture();
  if (self.Gone()) return;
  GUI::CKeyboardTarget::OnKeyUp(event);
}

// Answers the same whether or not the widget is enabled. OnKeyUp also relies on it, so a key added
// here will end an open step gesture when it is let go.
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
  const GUI::CLightWidgetWatch self(m_widget);
  EndGesture();
  if (self.Gone()) return;
  GUI::CKeyboardTarget::OnFocusOut(event);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
