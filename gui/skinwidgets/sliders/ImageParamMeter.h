#pragma once

// The film-strip meter of the skin element IMAGE_PARAM_METER: a window-less
// widget that shows a parameter without editing it, as one frame of a film
// strip (the knob's drawing, ParamFilmStripGraphics.h) with two strips: 0
// the disabled look, 1 the enabled one. Hover and focus never change the
// look. It takes no mouse input, so clicks reach what lies below it, and
// has no keyboard behaviour. It starts with two frames per strip; unlike
// the knob's, the frames count leaves the viewer's positions alone.
//
// The parameter is not owned: it must outlive the meter or be replaced
// through the viewer's Connect. GUI thread only.

#include "datamodel/controls/ParamViewer.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/skinwidgets/knobs/ParamFilmStripGraphics.h"
#include "gui/skinwidgets/sliders/InactiveWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUIImageParamMeterGraphics
    : public TParamFilmStripGraphics<InactiveWidget::EStateValue, InactiveWidget::kStatesCount> {
 public:
  using TParamFilmStripGraphics::TParamFilmStripGraphics;

  // Frames per strip (below 1 counts as 1); the frame shown is picked again
  // at once, since no change of positions follows as with the knob.
  void SetImagesCount(int count) {
    TParamFilmStripGraphics::SetImagesCount(count);
    Refresh();
  }
};

class CGUIImageParamMeter : public GUI::CLightWidget {
 public:
  explicit CGUIImageParamMeter(IConstCaptureParam& param);
  ~CGUIImageParamMeter() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }

  Controls::CParamViewer& GetViewer() { return m_viewer; }
  CInactiveWidgetState& GetInactiveState() { return m_inactiveState; }
  CGUIImageParamMeterGraphics& GetMeterGraphics() { return m_graphics; }

 private:
  Controls::CParamViewer m_viewer;
  CInactiveWidgetState m_inactiveState;
  CGUIImageParamMeterGraphics m_graphics;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
