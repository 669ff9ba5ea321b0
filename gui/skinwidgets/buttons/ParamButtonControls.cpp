#include "gui/skinwidgets/buttons/ParamButtonControls.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

bool IsTyped(const GUI::IKeyEvent& event, char c) {
  return event.GetKeyCode() == GUI::kKeyCharacter && event.GetCharacter() == c;
}

}  // namespace

bool IsButtonPressKey(const GUI::IKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case GUI::kKeyReturn:
    case GUI::kKeyUp:
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
    case GUI::kKeyRight:
    case GUI::kKeyPageUp:
    case GUI::kKeyPageDown:
      return true;
    default:
      return false;
  }
}

// CButtonUserControl

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard,
                                       GUI::ILightWidget& widget, Controls::CParamControl& control,
                                       CPushableWidgetState& state)
    : GUI::CMouseTarget(nextMouse),
      GUI::CKeyboardTarget(nextKeyboard),
      m_widget(&widget),
      m_control(&control),
      m_state(&state) {}

CButtonUserControl::~CButtonUserControl() {
  // A widget destroyed mid-gesture leaves no touch open.
  if (m_pressGesture || m_rightGesture) m_control->Release();
}

void CButtonUserControl::Open(bool& gesture) {
  if (gesture) return;
  const bool open = m_pressGesture || m_rightGesture;
  gesture = true;
  if (!open) m_control->Capture();
}

void CButtonUserControl::Close(bool& gesture) {
  if (!gesture) return;
  gesture = false;
  if (!m_pressGesture && !m_rightGesture) m_control->Release();
}

void CButtonUserControl::ResetOnce() {
  const bool open = m_pressGesture || m_rightGesture;
  if (!open) m_control->Capture();
  m_control->ResetToDefault();
  if (!open) m_control->Release();
}

void CButtonUserControl::Step() {
  const double visible = m_control->GetVisiblePositionsCount();
  // Continuous parameters report -1; a count past the int range is cut.
  if (!(visible > 1.0)) return;
  const int count = visible < 2147483647.0 ? static_cast<int>(visible) : 2147483647;
  if (count <= 1) return;
  const float steps = static_cast<float>(count - 1);
  const int index = static_cast<int>(static_cast<float>(m_control->GetPosition()) * steps + 0.5f);
  if (static_cast<float>(index) < steps) {
    m_control->SetPosition(static_cast<double>(static_cast<float>(index + 1) / steps));
  } else if (m_loop) {
    m_control->SetPosition(0.0);
  }
}

void CButtonUserControl::SetPushed(bool pushed, bool apply) {
  if (pushed == m_state->IsPushed()) return;
  if (pushed) {
    Open(m_pressGesture);
  } else {
    if (apply) Step();
    Close(m_pressGesture);
    m_keyPress = false;
  }
  m_state->SetPushed(pushed);
}

void CButtonUserControl::EndGestures() {
  m_pushedWhenLeft = false;
  m_keyPress = false;
  Close(m_pressGesture);
  Close(m_rightGesture);
  m_state->SetPushed(false);
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  if (m_widget->IsEnabled()) {
    m_control->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
    if (event.IsKeyDown(static_cast<GUI::EModifierKey>(m_resetModifierKey))) {
      ResetOnce();
    } else if (!m_state->IsPushed()) {
      SetPushed(true, false);
    }
  }
  GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  m_control->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
  SetPushed(false, m_widget->IsMouseOver());
  m_pushedWhenLeft = false;
  GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  OnLeftButtonDown(event);
  OnLeftButtonUp(event);
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
  if (m_widget->IsEnabled()) {
    Open(m_rightGesture);
    m_control->ResetToDefault();
  }
  GUI::CMouseTarget::OnRightButtonDown(event);
}

void CButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
  Close(m_rightGesture);
  GUI::CMouseTarget::OnRightButtonUp(event);
}

void CButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
  const bool pushed = m_pushedWhenLeft && m_widget->IsEnabled();
  if (pushed != m_state->IsPushed()) SetPushed(pushed, false);
  GUI::CMouseTarget::OnMouseEnter(event);
}

void CButtonUserControl::OnMouseLeave(const GUI::IEvent& event) {
  m_pushedWhenLeft = m_state->IsPushed();
  if (m_pushedWhenLeft) SetPushed(false, false);
  GUI::CMouseTarget::OnMouseLeave(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  if (m_widget->IsEnabled()) {
    if (IsTyped(event, 'd')) {
      ResetOnce();
    } else if (IsButtonPressKey(event) && !m_state->IsPushed()) {
      SetPushed(true, false);
      m_keyPress = true;
    }
  }
  GUI::CKeyboardTarget::OnKeyDown(event);
}

void CButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
  if (IsButtonPressKey(event)) SetPushed(false, true);
  GUI::CKeyboardTarget::OnKeyUp(event);
}

bool CButtonUserControl::WantsKey(const GUI::IKeyEvent& event) {
  if (IsButtonPressKey(event) || IsTyped(event, 'd')) return true;
  return GUI::CKeyboardTarget::WantsKey(event);
}

void CButtonUserControl::OnFocusOut(const GUI::IEvent& event) {
  // No key-up reaches a widget that lost the focus.
  if (m_keyPress) EndGestures();
  GUI::CKeyboardTarget::OnFocusOut(event);
}

// CToggleSwitchUserControl

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget* nextMouse,
                                                   GUI::IKeyboardTarget* nextKeyboard, GUI::ILightWidget& widget,
                                                   Controls::CParamControl& control, CPushableWidgetState& state)
    : GUI::CMouseTarget(nextMouse),
      GUI::CKeyboardTarget(nextKeyboard),
      m_widget(&widget),
      m_control(&control),
      m_state(&state) {}

CToggleSwitchUserControl::~CToggleSwitchUserControl() {
  if (m_on) m_control->Release();
}

void CToggleSwitchUserControl::SetOn(bool on) {
  if (on && !m_widget->IsEnabled()) return;
  if (on == m_on) return;
  m_on = on;
  if (on) {
    m_control->Capture();
    m_control->SetPosition(1.0);
  } else {
    m_control->SetPosition(0.0);
    m_control->Release();
    m_keyPress = false;
  }
  m_state->SetPushed(on);
}

void CToggleSwitchUserControl::EndGestures() {
  m_onWhenLeft = false;
  SetOn(false);
}

void CToggleSwitchUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  SetOn(true);
  GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CToggleSwitchUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  SetOn(false);
  m_onWhenLeft = false;
  GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CToggleSwitchUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  OnLeftButtonDown(event);
  OnLeftButtonUp(event);
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CToggleSwitchUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
  SetOn(m_onWhenLeft);
  GUI::CMouseTarget::OnMouseEnter(event);
}

void CToggleSwitchUserControl::OnMouseLeave(const GUI::IEvent& event) {
  m_onWhenLeft = m_on;
  SetOn(false);
  GUI::CMouseTarget::OnMouseLeave(event);
}

void CToggleSwitchUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  if (IsButtonPressKey(event) && !m_on) {
    SetOn(true);
    m_keyPress = m_on;
  }
  GUI::CKeyboardTarget::OnKeyDown(event);
}

void CToggleSwitchUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
  if (IsButtonPressKey(event)) SetOn(false);
  GUI::CKeyboardTarget::OnKeyUp(event);
}

bool CToggleSwitchUserControl::WantsKey(const GUI::IKeyEvent& event) {
  if (IsButtonPressKey(event)) return true;
  return GUI::CKeyboardTarget::WantsKey(event);
}

void CToggleSwitchUserControl::OnFocusOut(const GUI::IEvent& event) {
  if (m_keyPress) EndGestures();
  GUI::CKeyboardTarget::OnFocusOut(event);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
