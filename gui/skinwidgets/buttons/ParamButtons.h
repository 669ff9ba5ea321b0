#pragma once

// The parameter buttons and toggle switches of the skin elements
// IMAGE_PARAM_BUTTON, INVISIBLE_PARAM_BUTTON, IMAGE_PARAM_TOGGLE_SWITCH and
// INVISIBLE_PARAM_TOGGLE_SWITCH: window-less widgets that edit one parameter
// by clicking (ParamButtonControls.h).
//
// - The image button shows the frame of its film strip that follows the
//   parameter's position, from the strip of its current look (the knob's
//   graphics); its positions count is its frames count (2 at first).
// - The invisible button draws nothing and takes the mouse inside its
//   rectangle; it steps through the parameter's own positions.
// - The toggle switches show the look's picture (image) or nothing
//   (invisible); their positions count is 2, bottom and top.
//
// Each takes the keyboard focus when the mouse enters it. Disabling a widget
// ends the gesture its handler holds.
//
// The parameter is not owned: it must outlive the widget or be replaced
// through the control's Connect. GUI thread only.

#include "core/events/Command.h"
#include "datamodel/controls/ParamControl.h"
#include "graphics/drawers/ColorDrawer.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/skinwidgets/buttons/ParamButtonControls.h"
#include "gui/skinwidgets/knobs/ParamKnobGraphics.h"
#include "gui/skinwidgets/pushable/PushableImageWidgetGraphics.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

// The parts every parameter button and switch has: the parameter control
// and the pushable state, built in this order after the light widget.
class CParamButtonWidgetBase : public GUI::CLightWidget {
 public:
  Controls::CParamControl& GetControl() { return m_control; }
  CPushableWidgetState& GetState() { return m_state; }

 protected:
  explicit CParamButtonWidgetBase(ICaptureParam& param);
  ~CParamButtonWidgetBase() override;
  // The last step of a concrete widget's construction: focus on mouse
  // over, the graphics connected, disabling followed.
  void FinishConstruction();
  // The first step of a concrete widget's destruction: the graphics and
  // the handler are not asked anything afterwards.
  void BeginDestruction();
  // The widget was disabled: its handler ends its gestures.
  virtual void EndGestures() = 0;

 private:
  void OnEnabledChanged();

  Controls::CParamControl m_control;
  CPushableWidgetState m_state;
  Core::TCommand<CParamButtonWidgetBase> m_enabledCommand;
};

class CGUIImageParamButton : public CParamButtonWidgetBase {
 public:
  explicit CGUIImageParamButton(ICaptureParam& param);
  ~CGUIImageParamButton() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  GUI::IMouseTarget& GetMouseHandler() override { return m_handler; }
  GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_handler; }

  void SetLoop(bool loop) { m_handler.SetLoop(loop); }
  bool IsLoop() const { return m_handler.IsLoop(); }
  CParamKnobGraphics& GetKnobGraphics() { return m_graphics; }
  CButtonUserControl& GetUserControl() { return m_handler; }

 protected:
  void EndGestures() override { m_handler.EndGestures(); }

 private:
  CParamKnobGraphics m_graphics;
  CButtonUserControl m_handler;
};

class CGUIInvisibleParamButton : public CParamButtonWidgetBase {
 public:
  explicit CGUIInvisibleParamButton(ICaptureParam& param);
  ~CGUIInvisibleParamButton() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  GUI::IMouseTarget& GetMouseHandler() override { return m_handler; }
  GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_handler; }

  void SetLoop(bool loop) { m_handler.SetLoop(loop); }
  bool IsLoop() const { return m_handler.IsLoop(); }
  CButtonUserControl& GetUserControl() { return m_handler; }

 protected:
  void EndGestures() override { m_handler.EndGestures(); }

 private:
  Graphics::C2DEmptyGraphics m_graphics{true, true};
  CButtonUserControl m_handler;
};

class CGUIImageParamToggleSwitch : public CParamButtonWidgetBase {
 public:
  explicit CGUIImageParamToggleSwitch(ICaptureParam& param);
  ~CGUIImageParamToggleSwitch() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  GUI::IMouseTarget& GetMouseHandler() override { return m_handler; }
  GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_handler; }

  CPushableImageWidgetGraphics& GetImageGraphics() { return m_graphics; }
  CToggleSwitchUserControl& GetUserControl() { return m_handler; }

 protected:
  void EndGestures() override { m_handler.EndGestures(); }

 private:
  CPushableImageWidgetGraphics m_graphics;
  CToggleSwitchUserControl m_handler;
};

class CGUIInvisibleParamToggleSwitch : public CParamButtonWidgetBase {
 public:
  explicit CGUIInvisibleParamToggleSwitch(ICaptureParam& param);
  ~CGUIInvisibleParamToggleSwitch() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  GUI::IMouseTarget& GetMouseHandler() override { return m_handler; }
  GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_handler; }

  CToggleSwitchUserControl& GetUserControl() { return m_handler; }

 protected:
  void EndGestures() override { m_handler.EndGestures(); }

 private:
  Graphics::C2DEmptyGraphics m_graphics{true, true};
  CToggleSwitchUserControl m_handler;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
