// Paints a native widget into any drawing surface through WM_PRINT:
// directly at full opacity, through a 32-bit bitmap of the widget's size
// blended with the widget's opacity below it.
#pragma once

#include "core/events/Command.h"
#include "graphics/drawers/Graphics2D.h"

#include <windows.h>

namespace Pollux {
namespace GUI {

class IWidget;

class CWidgetDrawer : public Graphics::I2DDrawer {
 public:
  // Listens to the widget's opacity; printChildren adds PRF_CHILDREN.
  CWidgetDrawer(IWidget& widget, bool printChildren);
  CWidgetDrawer(const CWidgetDrawer&) = delete;
  CWidgetDrawer& operator=(const CWidgetDrawer&) = delete;
  ~CWidgetDrawer() override;

  // Nothing unless the widget is visible on screen. The area is the region's
  // bounding rectangle, else the widget's size at (0, 0); the surface's clip
  // is narrowed to it while the widget prints.
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  // WM_NCHITTEST with the point (widget client coordinates) on the screen:
  // HTERROR, HTTRANSPARENT and HTNOWHERE miss. False without a window.
  bool HitTest(const Core::C2DPoint& point) const override;

  // Whether the bitmap of translucent drawing exists (tests).
  bool HasTranslucencyBitmap() const { return m_bitmap != nullptr; }

 private:
  void OnOpacityChanged();
  void FreeBitmap();
  // The translucency bitmap at the size (a new one when missing or of
  // another size); false when it cannot be made.
  bool PrepareBitmap(int width, int height);

  IWidget* m_widget;
  // The translucency bitmap: a 32-bit DIB section.
  HBITMAP m_bitmap = nullptr;
  int m_bitmapWidth = 0;
  int m_bitmapHeight = 0;
  Core::ICommand* m_opacityListener;
  bool m_printChildren;
};

}  // namespace GUI
}  // namespace Pollux
