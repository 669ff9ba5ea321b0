/*
 * Gives the viewer and the film strip the same count, clamped to at least 1, viewer first.
 */
#include "gui/skinwidgets/knobs/ParamKnobGraphics.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

void CParamKnobGraphics::SetImagesCount(int count) {
  if (count < 1) count = 1;
  GetViewer().SetPositionsCount(count);
  TParamFilmStripGraphics::SetImagesCount(count);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
