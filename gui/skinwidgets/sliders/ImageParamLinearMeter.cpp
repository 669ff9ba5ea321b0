/*
 * Gives the meter its first picture and position at construction; after that the template's
 * listeners follow the viewer and the state.
 */
#include "gui/skinwidgets/sliders/ImageParamLinearMeter.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUIImageParamLinearMeterGraphics::CGUIImageParamLinearMeterGraphics(
    Controls::IParamViewer& viewer, const Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state)
    : TGUISkinParamLinearMeterGraphics(viewer, state) {
  // The base constructor cannot do this: StateToImageIndex is still pure virtual there.
  OnStateChanged();
  Refresh();
}

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(IConstCaptureParam& param)
    : m_viewer(param), m_graphics(m_viewer, GetVisualStateEvent()) {
  SetMouseSensitive(false);
  ConnectGraphics();
}

// Runs while m_graphics, a member, still exists.
CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
