#include "gui/lightwidgets/LightInputRouting.h"

#include "graphics/drawers/Graphics2D.h"

#include <memory>

namespace Pollux {
namespace GUI {

namespace Private {

Core::C2DPoint CTranslatedMouseEvent::GetPosition() const {
  Core::C2DPoint position = m_source->GetPosition();
  position += m_offset;
  return position;
}

}  // namespace Private

Private::CTranslatedMouseEvent TranslateMouseEvent(const ILightWidget& widget, const IMouseEvent& event) {
  const Core::C2DPoint place = widget.GetAbsolutePosition();
  return Private::CTranslatedMouseEvent(event, Core::C2DVector(-place.x, -place.y));
}

ILightWidget* FindLightWidgetAt(ILightWidget& widget, const Core::C2DPoint& point) {
  if (!widget.IsVisibleOnScreen()) return nullptr;
  std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> children(widget.CreateChildIterator());
  for (children->ResetToLast(); !children->IsDone(); children->Previous()) {
    ILightWidget* child = children->GetCurrent();
    if (!child->IsVisibleOnScreen()) continue;
    const Core::C2DPoint place = child->GetPosition();
    const Core::C2DSize size = child->GetOwnGraphics()->GetSize();
    // Strictly inside: the left and top edges belong to the parent.
    if (point.x > place.x && point.x < place.x + size.width && point.y > place.y &&
        point.y < place.y + size.height) {
      if (ILightWidget* found = FindLightWidgetAt(*child, Core::C2DPoint(point.x - place.x, point.y - place.y)))
        return found;
    }
  }
  if (widget.IsEnabled() && widget.IsMouseSensitive() && widget.HitTest(point)) return &widget;
  return nullptr;
}

}  // namespace GUI
}  // namespace Pollux
