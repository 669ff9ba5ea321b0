#pragma once

// The film-strip drawing of a parameter widget with the five looks of a
// pushable state (0 disabled, 1 normal, 2 focused, 3 mouse over, 4 pushed):
// the knob's and the image parameter button's (ParamFilmStripGraphics.h).
//
// The frames count is also the viewer's positions count, so the widget
// offers exactly one position per frame (fewer when the parameter has
// fewer).
//
// The viewer and the state are not owned and must outlive the graphics.
// GUI thread only.

#include "gui/skinwidgets/knobs/ParamFilmStripGraphics.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CParamKnobGraphics
    : public TParamFilmStripGraphics<PushableWidget::EStateValue, PushableWidget::kStatesCount> {
 public:
  using TParamFilmStripGraphics::TParamFilmStripGraphics;

  // Frames per strip; below 1 counts as 1. Also the viewer's positions count.
  void SetImagesCount(int count);
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
