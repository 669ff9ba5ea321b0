#pragma once

// The linear meter of the skin element IMAGE_PARAM_LINEAR_METER: a
// window-less widget that shows a parameter without editing it, as a track
// filled up to the value with an optional thumb on it, drawn as the linear
// slider's (LinearMeterGraphics.h) with two looks: 0 while the widget is
// disabled, 1 otherwise (hover and focus never change the look). It takes no
// mouse input, so clicks reach what lies below it, and has no keyboard
// behaviour.
//
// The parameter is not owned: it must outlive the meter or be replaced
// through the viewer's Connect. GUI thread only.

#include "datamodel/controls/ParamViewer.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/skinwidgets/sliders/InactiveWidgetState.h"
#include "gui/skinwidgets/sliders/LinearMeterGraphics.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUIImageParamLinearMeterGraphics
    : public TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, InactiveWidget::kStatesCount,
                                              GUI::IWidgetBase::EWidgetState> {
 public:
  CGUIImageParamLinearMeterGraphics(Controls::IParamViewer& viewer,
                                    const Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state);

  InactiveWidget::EStateValue StateToImageIndex(GUI::IWidgetBase::EWidgetState state) const override {
    return state != GUI::IWidgetBase::kStateDisabled ? InactiveWidget::kStateActive : InactiveWidget::kStateInactive;
  }
};

class CGUIImageParamLinearMeter : public GUI::CLightWidget {
 public:
  explicit CGUIImageParamLinearMeter(IConstCaptureParam& param);
  ~CGUIImageParamLinearMeter() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }

  Controls::CParamViewer& GetViewer() { return m_viewer; }
  CGUIImageParamLinearMeterGraphics& GetMeterGraphics() { return m_graphics; }

 private:
  Controls::CParamViewer m_viewer;
  CGUIImageParamLinearMeterGraphics m_graphics;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
