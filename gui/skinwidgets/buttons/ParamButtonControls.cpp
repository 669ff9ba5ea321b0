/*
 * Turns mouse and keyboard events into captured edits of one parameter: one handler steps or
 * resets it, the other holds it at the top while pressed. Presses funnel through a single state
 * change (SetPushed, SetOn) that does nothing when the state already matches, so repeated or
 * unmatched events have no further effect. The event then goes on to the next target. Gesture
 * flags pair each capture with its release, and a remembered press lets the mouse leave and return
 * with the button held. Once a helper has answered false, no member may be touched.
 */
#include "gui/skinwidgets/buttons/ParamButtonControls.h"

#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

// The comparison is exact, so 'd' does not match a typed 'D'.
bool IsTyped(const GUI::IKeyEvent& event, char c) {
  return event.GetKeyCode() == GUI::kKeyCharacter && event.GetCharacter() == c;
}

}  // namespace

// Key-down, key-up and WantsKey of both handlers share this test; a key that pushed but failed it
// on key-up would leave the button pushed.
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

// Every call out (the control's value, capture and fine mode, the pushed
// look) may destroy the widget, and this handler with it: the steps after
// one watch the widget and end at once when it has gone. The helpers answer
// false then.

bool CButtonUserControl::Open(bool& gesture) {
  if (gesture) return true;
  // Read before the flag is set: only the first of the two gestures captures. With the left button
  // held, a right press just sets its flag.
  const bool open = m_pressGesture || m_rightGesture;
  // Set before Capture, so that if a listener destroys the widget there, the destructor sees an
  // open gesture and releases it.
  gesture = true;
  if (open) return true;
  const GUI::CLightWidgetWatch self(m_widget);
  m_control->Capture();
  return !self.Gone();
}

void CButtonUserControl::Close(bool& gesture) {
  if (!gesture) return;
  // Cleared before the test and before Release: the last gesture to close releases, and a
  // destructor run from inside Release does not release again.
  gesture = false;
  if (!m_pressGesture && !m_rightGesture) m_control->Release();
}

bool CButtonUserControl::ResetOnce() {
  // The lambda takes a copy of the pointer and so does not reach through this handler.
  Controls::CParamControl* control = m_control;
  return GUI::EditInOwnGesture(GUI::CLightWidgetWatch(m_widget), *control, [control] { control->ResetToDefault(); });
}

// Rounds the position to the nearest detent, then moves one up. With 5 positions, steps is 4:
// position 0.5 gives index 2 and sets 3/4 = 0.75; an in-between 0.4 gives 2.1, cut to 2, and also
// sets 0.75. At 1.0 the index is 4, so it goes to 0.0 with loop on and stays put with loop off.
bool CButtonUserControl::Step() {
  const double visible = m_control->GetVisiblePositionsCount();
  // Continuous parameters report -1; a count past the int range is cut.
  if (!(visible > 1.0)) return true;
  // The limit is tested before the cast, because converting a double beyond the int range is
  // undefined.
  const int count = visible < 2147483647.0 ? static_cast<int>(visible) : 2147483647;
  // A count such as 1.5 passes the test above but is cut to 1; going on with zero steps would
  // write position 0 with loop on.
  if (count <= 1) return true;
  const float steps = static_cast<float>(count - 1);
  const int index = static_cast<int>(static_cast<float>(m_control->GetPosition()) * steps + 0.5f);
  const GUI::CLightWidgetWatch self(m_widget);
  if (static_cast<float>(index) < steps) {
    m_control->SetPosition(static_cast<double>(static_cast<float>(index + 1) / steps));
  } else if (m_loop) {
    m_control->SetPosition(0.0);
  }
  return !self.Gone();
}

bool CButtonUserControl::SetPushed(bool pushed, bool apply) {
  // The pushed look is the state compared here, which is why it changes last, after the capture or
  // the release.
  if (pushed == m_state->IsPushed()) return true;
  const GUI::CLightWidgetWatch self(m_widget);
  if (pushed) {
    if (!Open(m_pressGesture)) return false;
  } else {
    // The step comes before Close so that the new value still falls inside the gesture.
    if (apply && !Step()) return false;
    Close(m_pressGesture);
    if (self.Gone()) return false;
    m_keyPress = false;
  }
  m_state->SetPushed(pushed);
  return !self.Gone();
}

// Closes the gestures directly instead of through SetPushed, so Step has no part in it. The
// remembered press is dropped first; otherwise the mouse coming back would push the button again.
bool CButtonUserControl::EndGestures() {
  m_pushedWhenLeft = false;
  m_keyPress = false;
  const GUI::CLightWidgetWatch self(m_widget);
  Close(m_pressGesture);
  if (self.Gone()) return false;
  Close(m_rightGesture);
  if (self.Gone()) return false;
  m_state->SetPushed(false);
  return !self.Gone();
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  if (m_widget->IsEnabled()) {
    const GUI::CLightWidgetWatch self(m_widget);
    m_control->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
    if (self.Gone()) return;
    // A reset leaves the button unpushed, so the button-up that follows finds nothing to let go
    // and does not step.
    if (event.IsKeyDown(static_cast<GUI::EModifierKey>(m_resetModifierKey))) {
      if (!ResetOnce()) return;
    } else if (!m_state->IsPushed()) {
      if (!SetPushed(true, false)) return;
    }
  }
  GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  // Fine mode is read again here because the step happens on release: Shift counts as it stands
  // now, not as it stood at the press.
  m_control->SetFineMode(event.IsKeyDown(GUI::kModifierShift));
  if (self.Gone() || !SetPushed(false, m_widget->IsMouseOver())) return;
  // After a release outside the widget the button is already unpushed, but the remembered press
  // must still be forgotten.
  m_pushedWhenLeft = false;
  GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  // Both calls hand their own event on, so the next target gets a down, an up and then the double
  // click. A further button-up finds the button unpushed and does not step again.
  OnLeftButtonDown(event);
  if (self.Gone()) return;
  OnLeftButtonUp(event);
  if (self.Gone()) return;
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
  if (m_widget->IsEnabled()) {
    const GUI::CLightWidgetWatch self(m_widget);
    // The gesture stays open after the reset; OnRightButtonUp closes it.
    if (!Open(m_rightGesture)) return;
    m_control->ResetToDefault();
    if (self.Gone()) return;
  }
  GUI::CMouseTarget::OnRightButtonDown(event);
}

void CButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  // Not tied to the enabled state: a gesture opened earlier has to close even if the widget was
  // disabled since. Without an open one this does nothing.
  Close(m_rightGesture);
  if (self.Gone()) return;
  GUI::CMouseTarget::OnRightButtonUp(event);
}

void CButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
  // A widget disabled while the mouse was away is not pushed again.
  const bool pushed = m_pushedWhenLeft && m_widget->IsEnabled();
  if (pushed != m_state->IsPushed() && !SetPushed(pushed, false)) return;
  GUI::CMouseTarget::OnMouseEnter(event);
}

void CButtonUserControl::OnMouseLeave(const GUI::IEvent& event) {
  // Must be read before SetPushed, which clears the pushed look.
  m_pushedWhenLeft = m_state->IsPushed();
  if (m_pushedWhenLeft && !SetPushed(false, false)) return;
  GUI::CMouseTarget::OnMouseLeave(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  if (m_widget->IsEnabled()) {
    if (IsTyped(event, 'd')) {
      if (!ResetOnce()) return;
    } else if (IsButtonPressKey(event) && !m_state->IsPushed()) {
      if (!SetPushed(true, false)) return;
      m_keyPress = true;
    }
  }
  GUI::CKeyboardTarget::OnKeyDown(event);
}

void CButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
  // A key release steps wherever the mouse is, unlike the left button's.
  if (IsButtonPressKey(event) && !SetPushed(false, true)) return;
  GUI::CKeyboardTarget::OnKeyUp(event);
}

// Claims the same keys that OnKeyDown acts on; the two lists must change together.
bool CButtonUserControl::WantsKey(const GUI::IKeyEvent& event) {
  if (IsButtonPressKey(event) || IsTyped(event, 'd')) return true;
  return GUI::CKeyboardTarget::WantsKey(event);
}

void CButtonUserControl::OnFocusOut(const GUI::IEvent& event) {
  // No key-up reaches a widget that lost the focus.
  if (m_keyPress && !EndGestures()) return;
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

// The on flag doubles as the gesture flag: while it is set, the control is captured.
CToggleSwitchUserControl::~CToggleSwitchUserControl() {
  if (m_on) m_control->Release();
}

bool CToggleSwitchUserControl::SetOn(bool on) {
  // Only switching on is refused, since EndGestures must still be able to switch off a widget that
  // has just been disabled.
  if (on && !m_widget->IsEnabled()) return true;
  if (on == m_on) return true;
  // Set before the calls out, so a nested SetOn with the same value returns at once and a
  // destructor run during Capture still releases.
  m_on = on;
  const GUI::CLightWidgetWatch self(m_widget);
  if (on) {
    m_control->Capture();
    if (self.Gone()) return false;
    m_control->SetPosition(1.0);
  } else {
    // The bottom is set before the release, so both edges of the pulse lie in one gesture.
    m_control->SetPosition(0.0);
    if (self.Gone()) return false;
    m_control->Release();
    if (self.Gone()) return false;
    m_keyPress = false;
  }
  if (self.Gone()) return false;
  m_state->SetPushed(on);
  return !self.Gone();
}

bool CToggleSwitchUserControl::EndGestures() {
  // Cleared first, because the handler may no longer exist once SetOn returns.
  m_onWhenLeft = false;
  return SetOn(false);
}

void CToggleSwitchUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  if (!SetOn(true)) return;
  GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CToggleSwitchUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  if (!SetOn(false)) return;
  m_onWhenLeft = false;
  GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CToggleSwitchUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  // The parameter goes to 1 and back to 0 once more for the double click.
  OnLeftButtonDown(event);
  if (self.Gone()) return;
  OnLeftButtonUp(event);
  if (self.Gone()) return;
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CToggleSwitchUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
  if (!SetOn(m_onWhenLeft)) return;
  GUI::CMouseTarget::OnMouseEnter(event);
}

void CToggleSwitchUserControl::OnMouseLeave(const GUI::IEvent& event) {
  // Saved before SetOn(false) clears it; OnMouseEnter restores the switch from it.
  m_onWhenLeft = m_on;
  if (!SetOn(false)) return;
  GUI::CMouseTarget::OnMouseLeave(event);
}

void CToggleSwitchUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  if (IsButtonPressKey(event) && !m_on) {
    if (!SetOn(true)) return;
    // Copies the outcome instead of storing true: on a disabled widget SetOn answers true but
    // leaves the switch off.
    m_keyPress = m_on;
  }
  GUI::CKeyboardTarget::OnKeyDown(event);
}

void CToggleSwitchUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
  if (IsButtonPressKey(event) && !SetOn(false)) return;
  GUI::CKeyboardTarget::OnKeyUp(event);
}

// There is no reset key here, so a typed "d" goes to the next target.
bool CToggleSwitchUserControl::WantsKey(const GUI::IKeyEvent& event) {
  if (IsButtonPressKey(event)) return true;
  return GUI::CKeyboardTarget::WantsKey(event);
}

void CToggleSwitchUserControl::OnFocusOut(const GUI::IEvent& event) {
  // Only a press made by key ends here; one held with the mouse still gets its button-up.
  if (m_keyPress && !EndGestures()) return;
  GUI::CKeyboardTarget::OnFocusOut(event);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
