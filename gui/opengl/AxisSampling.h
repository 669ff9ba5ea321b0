// How the 3-D objects step along an axis of a display mapping: the axis's
// point count (or a default when it has none) and the distance between
// points in display positions, 1 / (count - 1), or the distance between the
// detents visible when the axis is zoomed. Counts come from skins, so they are
// capped: a capped axis keeps its span with fewer, wider steps.
#pragma once

#include "datamodel/controls/ParamViewerConfig.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

struct CAxisSteps {
  int count = 0;
  double step = 0.0;
};

inline CAxisSteps StepAlong(const Controls::IParamViewerConfig& axis, int defaultCount, int maxCount) {
  CAxisSteps steps;
  const int points = axis.GetEffectivePositionsCount();
  steps.count = points != -1 ? points : defaultCount;
  if (steps.count < 2) return steps;
  steps.step = 1.0 / (steps.count - 1);
  const double visible = axis.GetVisiblePositionsCount();
  if (visible > 1.0) steps.step = 1.0 / (visible - 1.0);
  if (steps.count > maxCount) {
    steps.step *= static_cast<double>(steps.count - 1) / (maxCount - 1);
    steps.count = maxCount;
  }
  return steps;
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
