#include "gui/lightwidgets/LightInputRouting.h"

#include "graphics/drawers/Graphics2D.h"

#include <cstdint>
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
    // The size the own graphics gives; a child being destroyed, still
    // listed while its deleted event runs, gives the last one it had.
    const Core::C2DSize size = child->GetSize();
    // Strictly inside: the left and top edges belong to the parent.
    if (point.x > place.x && point.x < int64_t{place.x} + size.width && point.y > place.y &&
        point.y < int64_t{place.y} + size.height) {
      const Core::C2DPoint inChild(Core::Geometry2DDetail::ClampToInt(int64_t{point.x} - place.x),
                                   Core::Geometry2DDetail::ClampToInt(int64_t{point.y} - place.y));
      if (ILightWidget* found = FindLightWidgetAt(*child, inChild))
        return found;
    }
  }
  if (widget.IsEnabled() && widget.IsMouseSensitive() && widget.HitTest(point)) return &widget;
  return nullptr;
}

}  // namespace GUI
}  // namespace Pollux
