// What an invalidation should reach above a light widget's parent, found
// the plainest way: by a walk over every sibling drawn after the widget, in
// list order, as the toolkit's own rule says. The toolkit looks only at the
// siblings filed as meeting the area; the tests and the light-tree fuzz
// target hold its answer against this one.
#pragma once

#include "gui/interfaces/LightWidget.h"

#include <memory>
#include <vector>

namespace LightWidgetTest {

using Pollux::Core::C2DRectangle;
using Pollux::GUI::ILightWidget;

// What the siblings drawn after a widget (every child when after is null)
// cut from an area in the parent's coordinates, looking at every one of them
// in list order: what the toolkit must still find when it looks only at
// those that meet the area.
inline void CutByEverySiblingAfter(ILightWidget& parent, ILightWidget* after, C2DRectangle& area);

inline void CutBy(ILightWidget& sibling, C2DRectangle& area) {
  if (!sibling.IsVisible()) return;
  const C2DRectangle covered(sibling.GetPosition(), sibling.GetSize());
  if (!sibling.IsTransparent()) {
    C2DRectangle::Subtract(area, covered);
    return;
  }
  const C2DRectangle overlap = C2DRectangle::Intersection(area, covered);
  if (overlap.width <= 0 || overlap.height <= 0) return;
  area += Pollux::Core::C2DVector(-covered.x, -covered.y);
  CutByEverySiblingAfter(sibling, nullptr, area);
  area += Pollux::Core::C2DVector(covered.x, covered.y);
}

inline void CutByEverySiblingAfter(ILightWidget& parent, ILightWidget* after, C2DRectangle& area) {
  std::unique_ptr<Pollux::Containers::I2WaysIterator<ILightWidget>> child(parent.CreateChildIterator());
  child->Reset();
  if (after != nullptr) {
    while (!child->IsDone() && child->GetCurrent() != after) child->Next();
    if (!child->IsDone()) child->Next();
  }
  for (; !child->IsDone() && area.width > 0 && area.height > 0; child->Next()) CutBy(*child->GetCurrent(), area);
}

// What an invalidation of area (the parent's coordinates) by the widget
// after should reach above the parent: what the later siblings leave of it,
// as one rectangle, or nothing when they hide all of it.
inline std::vector<C2DRectangle> ReachedAsTheWalkSays(ILightWidget& parent, ILightWidget* after, C2DRectangle area) {
  CutByEverySiblingAfter(parent, after, area);
  if (area.width <= 0 || area.height <= 0) return {};
  return {area};
}

}  // namespace LightWidgetTest
