/*
 * Forwards drawing, hit tests, transparency and size to the custom widget's view, which is asked
 * for anew on each call, so that replacing or clearing the widget takes effect at once.
 */
#include "skin/customwidgets/CustomWidgetGraphics.h"

#include <algorithm>

namespace Pollux {
namespace AppEngine {

void CCustomWidgetGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
  if (ICustomWidgetView* view = GetView()) view->Draw(surface.GetHandle());
}

bool CCustomWidgetGraphics::HitTest(const Core::C2DPoint& point) const {
  ICustomWidgetView* view = GetView();
  return view != nullptr && view->HitTest(point.x, point.y);
}

bool CCustomWidgetGraphics::IsTransparent() const {
  ICustomWidgetView* view = GetView();
  return view == nullptr || view->IsTransparent();
}

void CCustomWidgetGraphics::SetSize(const Core::C2DSize& size) {
  if (ICustomWidgetView* view = GetView()) {
    view->SetWidth(std::max(0, size.width));
    view->SetHeight(std::max(0, size.height));
  }
  // The base gets the size unclamped: for -5 by 20 the view is given 0 and 20, the base -5 and 20.
  C2DGraphicsBase::SetSize(size);
}

}  // namespace AppEngine
}  // namespace Pollux
