#pragma once

// The input handlers of the parameter buttons and toggle switches.
//
// CButtonUserControl steps its parameter to the next detent of the
// control's display mapping when the button is let go over the widget,
// wrapping to the first detent after the last one while "loop" is on:
// - a left press (or Return, an arrow or a page key) shows the pushed look
//   and captures the control; the release over the widget (the key's
//   key-up) steps, then releases. Leaving the widget with the button held
//   releases and shows the unpushed look; coming back with it still held
//   captures and pushes again; letting go outside changes nothing.
// - a left press with the reset modifier (Alt unless set), and a typed
//   "d", set the parameter's default inside one gesture of their own;
//   a right press sets it and holds the gesture until the right release.
// - Shift gives fine mode for the step (real parameters with detents).
// - a double click stands for a press and a release of its own, so a
//   double click steps twice; Space is not a press key.
// A parameter without detents, or with a single one, is never changed.
//
// CToggleSwitchUserControl holds its parameter at position 1 (the top) while
// the switch is pressed (left button or a press key) and puts it back to 0
// when it is let go or the mouse leaves, inside one gesture; coming back
// with the button held presses it again.
//
// Every gesture is one Capture and one Release of the control. A press held
// when the widget is disabled, or a key press when the widget loses the
// focus (no key-up will come), is ended (EndGestures): released without
// stepping, the toggle back at 0. Presses are ignored while the widget is
// disabled. Every event is then handed to the next target. A listener of
// any step may destroy the widget, and the handler with it: the handler
// then stops at once, and the control's own destruction ends the gesture
// it held.
//
// The widget, the control and the state are not owned and must outlive the
// handler. GUI thread only.

#include "datamodel/controls/ParamControl.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/interfaces/LightWidget.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

// Return, the arrows and the page keys press a button or a switch.
bool IsButtonPressKey(const GUI::IKeyEvent& event);

class CButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
 public:
  CButtonUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard, GUI::ILightWidget& widget,
                     Controls::CParamControl& control, CPushableWidgetState& state);
  CButtonUserControl(const CButtonUserControl&) = delete;
  CButtonUserControl& operator=(const CButtonUserControl&) = delete;
  ~CButtonUserControl() override;

  void SetLoop(bool loop) { m_loop = loop; }
  bool IsLoop() const { return m_loop; }
  // The modifier (0 Alt, 1 Shift, 2 Control) whose left press resets.
  void SetResetModifierKey(int key) { m_resetModifierKey = key; }
  int GetResetModifierKey() const { return m_resetModifierKey; }

  // Pushes (capturing) or lets go (stepping first when apply); nothing when
  // the button already is in that state. Each of these answers false when a
  // listener destroyed the widget meanwhile, and this handler with it.
  bool SetPushed(bool pushed, bool apply);
  // Ends every open gesture without stepping and shows the unpushed look.
  bool EndGestures();

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;
  void OnMouseEnter(const GUI::IMouseEvent& event) override;
  void OnMouseLeave(const GUI::IEvent& event) override;

  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool WantsKey(const GUI::IKeyEvent& event) override;
  void OnFocusOut(const GUI::IEvent& event) override;

 private:
  // The control is captured while any gesture is open. Opening answers
  // whether the widget lives; after closing, the caller watches it itself.
  bool Open(bool& gesture);
  void Close(bool& gesture);
  // Sets the default inside a gesture of its own (or the one open).
  bool ResetOnce();
  // The next detent, or the first one after the last with loop on.
  bool Step();

  GUI::ILightWidget* m_widget;
  Controls::CParamControl* m_control;
  CPushableWidgetState* m_state;
  bool m_pushedWhenLeft = false;
  bool m_loop = true;
  int m_resetModifierKey = GUI::kModifierAlt;
  bool m_pressGesture = false;
  bool m_rightGesture = false;
  // The push came from a key (its key-up ends it).
  bool m_keyPress = false;
};

class CToggleSwitchUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
 public:
  CToggleSwitchUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard,
                           GUI::ILightWidget& widget, Controls::CParamControl& control, CPushableWidgetState& state);
  CToggleSwitchUserControl(const CToggleSwitchUserControl&) = delete;
  CToggleSwitchUserControl& operator=(const CToggleSwitchUserControl&) = delete;
  ~CToggleSwitchUserControl() override;

  // On: capture, then the top; off: the bottom, then release. Nothing when
  // the switch already is in that state; never on while the widget is
  // disabled. False when a listener destroyed the widget meanwhile, and
  // this handler with it.
  bool SetOn(bool on);
  bool IsOn() const { return m_on; }
  // Off, and forgets a press held outside the widget; false as above.
  bool EndGestures();

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnMouseEnter(const GUI::IMouseEvent& event) override;
  void OnMouseLeave(const GUI::IEvent& event) override;

  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool WantsKey(const GUI::IKeyEvent& event) override;
  void OnFocusOut(const GUI::IEvent& event) override;

 private:
  GUI::ILightWidget* m_widget;
  Controls::CParamControl* m_control;
  CPushableWidgetState* m_state;
  bool m_on = false;
  bool m_onWhenLeft = false;
  bool m_keyPress = false;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
