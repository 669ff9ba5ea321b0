#pragma once

// The action buttons of the skin elements IMAGE_ACTION_BUTTON (one picture
// per look) and INVISIBLE_ACTION_BUTTON (draws nothing, takes the mouse
// inside its rectangle), and their input handler. They are also the base of
// the parameter menu buttons (ParamDropDownButtons.h).
//
// CActionButtonUserControl shows the pushed look on a left press or Return
// and runs the action once on the release over the widget (Return's key-up):
// dragging out shows the unpushed look, coming back with the button held
// the pushed one, letting go outside runs nothing; a key-up without its
// key-down runs nothing either. Pressing captures nothing: the run of the
// action is framed by Capture and Release of the action control. The action
// may destroy the widget while it runs (a skin reloaded from a message
// handled inside a modal loop), and so may any listener of the pushed look:
// the handler then returns at once, touching nothing. There is no
// right-button or reset handling.
//
// The widget follows its action's enabled state (copied at construction
// and at every change); a disabled widget ends a press without running the
// action. It takes the keyboard focus when the mouse enters it.
//
// The action is not owned: it must outlive the widget or be replaced
// through the control's Connect. GUI thread only.

#include "core/events/Command.h"
#include "datamodel/actions/Action.h"
#include "datamodel/controls/ActionControl.h"
#include "graphics/drawers/ColorDrawer.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/skinwidgets/pushable/PushableImageWidgetGraphics.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CActionButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
 public:
  CActionButtonUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard,
                           GUI::IWidgetBase& widget, Controls::CActionControl& control, CPushableWidgetState& state);
  CActionButtonUserControl(const CActionButtonUserControl&) = delete;
  CActionButtonUserControl& operator=(const CActionButtonUserControl&) = delete;
  ~CActionButtonUserControl() override;

  // Shows the look; letting go with apply runs the action. Nothing when the
  // button already is in that state. False when the widget was destroyed
  // meanwhile, and this handler with it.
  bool SetPushed(bool pushed, bool apply);
  // Lets go without running (the widget was disabled); false as above.
  bool EndPress();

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
  // Capture, the action, Release; false when the handler is gone.
  bool Run();
  // The release of a press, over the widget or not; false when gone.
  bool LetGo(const GUI::IMouseEvent& event);
  // The widget, which owns this handler, as a light widget to watch.
  GUI::CLightWidget* Widget() const;

  GUI::IWidgetBase* m_widget;
  Controls::CActionControl* m_control;
  CPushableWidgetState* m_state;
  bool m_pushedWhenLeft = false;
  bool m_keyPress = false;
};

// The parts both action buttons have, built in this order after the light
// widget: the action control, the pushable state, the input handler.
class CActionButtonWidgetBase : public GUI::CLightWidget {
 public:
  GUI::IMouseTarget& GetMouseHandler() override { return m_handler; }
  GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_handler; }

  Controls::CActionControl& GetControl() { return m_control; }
  CPushableWidgetState& GetState() { return m_state; }
  CActionButtonUserControl& GetUserControl() { return m_handler; }

  // Takes the action control's enabled state.
  void OnActionEnabledChanged();

 protected:
  explicit CActionButtonWidgetBase(Objects::IConstAction& action);
  ~CActionButtonWidgetBase() override;
  // The last step of a concrete widget's construction: the graphics
  // connected, focus on mouse over, the action's state followed and taken.
  void FinishConstruction();
  // The first step of a concrete widget's destruction.
  void BeginDestruction();

 private:
  void OnEnabledChanged();

  Controls::CActionControl m_control;
  CPushableWidgetState m_state;
  CActionButtonUserControl m_handler;
  Core::TCommand<CActionButtonWidgetBase> m_actionEnabledCommand;
  Core::TCommand<CActionButtonWidgetBase> m_enabledCommand;
  bool m_following = false;
};

class CGUIImageActionButton : public CActionButtonWidgetBase {
 public:
  explicit CGUIImageActionButton(Objects::IConstAction& action);
  ~CGUIImageActionButton() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  CPushableImageWidgetGraphics& GetImageGraphics() { return m_graphics; }

 private:
  CPushableImageWidgetGraphics m_graphics;
};

class CGUIInvisibleActionButton : public CActionButtonWidgetBase {
 public:
  explicit CGUIInvisibleActionButton(Objects::IConstAction& action);
  ~CGUIInvisibleActionButton() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }

 private:
  Graphics::C2DEmptyGraphics m_graphics{true, true};
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
