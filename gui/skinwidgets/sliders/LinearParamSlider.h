#pragma once

// The linear slider of the skin element IMAGE_PARAM_SLIDER: a window-less
// widget bound to one parameter that draws a track filled up to the value
// and a thumb on it (LinearMeterGraphics.h), in four looks that follow the
// widget's visual state (disabled, normal, focused, mouse over). It takes
// the keyboard focus when the mouse enters it.
//
// Input is the knob's (ParamKnobMouseControl.h, ParamKnobKeyboardControl.h)
// with two differences: a left click on the track, off the thumb, first
// moves the value to the clicked place and then drags from there, while a
// click on the thumb grabs it without a jump; and the drag range is the
// track's usable length (its length less both margins), recomputed after
// every change of the track's size, so that the thumb follows the pointer.
// A usable length of 0 or less turns the drag and the pixel steps of wheel
// and keys off; a click on the track then sets position 0.
//
// Disabling the widget ends any gesture its handlers hold. The parameter is
// not owned: it must outlive the slider or be replaced through the
// control's Connect. GUI thread only.

#include "core/events/Command.h"
#include "datamodel/controls/ParamControl.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/skinwidgets/knobs/ParamKnobGestureEnd.h"
#include "gui/skinwidgets/knobs/ParamKnobKeyboardControl.h"
#include "gui/skinwidgets/knobs/ParamKnobMouseControl.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"
#include "gui/skinwidgets/sliders/LinearMeterGraphics.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

// Four looks, the widget's visual state itself.
class CSkinParamLinearSliderGraphics
    : public TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4, GUI::IWidgetBase::EWidgetState> {
 public:
  CSkinParamLinearSliderGraphics(Controls::IParamViewer& viewer,
                                 const Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state);

  GUI::IWidgetBase::EWidgetState StateToImageIndex(GUI::IWidgetBase::EWidgetState state) const override {
    return state;
  }
};

// The knob's mouse handler with the click that moves the value to the
// clicked place on the track.
class CParamSliderMouseTarget : public CParamKnobMouseControl {
 public:
  CParamSliderMouseTarget(GUI::IMouseTarget* delegate, GUI::ILightWidget& widget, CPushableWidgetState& pushedState,
                          Controls::IParamControl& control, CSkinParamLinearSliderGraphics& graphics);

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;

 private:
  CSkinParamLinearSliderGraphics* m_graphics;
};

class CSkinLinearParamSlider : public GUI::CLightWidget {
 public:
  explicit CSkinLinearParamSlider(ICaptureParam& param);
  ~CSkinLinearParamSlider() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }
  GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_keyboard; }

  // The drag distance of the whole range, for both handlers; 0 or less
  // turns dragging and pixel steps off. Replaced at the next change of the
  // track's size.
  void SetPixelRange(int pixels);
  int GetPixelRange() const { return m_mouse.GetPixelRange(); }
  // The track's orientation and the drag's direction together.
  void SetHorizontal(bool horizontal);
  bool IsHorizontal() const { return m_graphics.GetTrack().IsHorizontal(); }
  // The pixel range := the track's usable length.
  void UpdatePixelRange();

  Controls::CParamControl& GetControl() { return m_control; }
  CPushableWidgetState& GetPushedState() { return m_pushedState; }
  CSkinParamLinearSliderGraphics& GetSliderGraphics() { return m_graphics; }
  CParamSliderMouseTarget& GetMouseControl() { return m_mouse; }
  CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboard; }

 protected:
  virtual void OnTrackSizeChanged() { UpdatePixelRange(); }

 private:
  Controls::CParamControl m_control;
  CPushableWidgetState m_pushedState;
  CSkinParamLinearSliderGraphics m_graphics;
  CParamSliderMouseTarget m_mouse;
  CParamKnobKeyboardControl m_keyboard;
  Core::TCommand<CSkinLinearParamSlider> m_trackSizeCommand;
  CParamKnobGestureEnd m_gestureEnd;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
