#pragma once

// The drawing of a custom widget's wrapper: size, look, transparency and hit
// test go to the widget's view. Without a widget or a view the graphics draws
// nothing, is transparent, is never hit and only stores its size.

#include "graphics/drawers/Graphics2D.h"
#include "skin/actions/CustomActions.h"

namespace Pollux {
namespace AppEngine {

class CCustomWidgetGraphics : public Graphics::C2DGraphicsBase {
 public:
  // widget (may be null) is not owned.
  explicit CCustomWidgetGraphics(ICustomWidget* widget) : m_customWidget(widget) {}

  // The widget asked from now on (null: none).
  void SetCustomWidget(ICustomWidget* widget) { m_customWidget = widget; }
  ICustomWidget* GetCustomWidget() const { return m_customWidget; }

  // The view draws the whole widget into the surface's device context; the
  // region is not passed on.
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override;
  // The view gets each dimension raised to 0; the size is stored (and a
  // change notified) by the base's rule, with or without a view.
  void SetSize(const Core::C2DSize& size) override;

 private:
  ICustomWidgetView* GetView() const { return m_customWidget != nullptr ? m_customWidget->GetView() : nullptr; }

  ICustomWidget* m_customWidget;
};

}  // namespace AppEngine
}  // namespace Pollux
