// Paints a native widget into any drawing surface through WM_PRINT:
// directly at full opacity; below it the widget prints onto black in a
// 32-bit bitmap of the part of it the surface shows, which is made opaque
// and blended onto the surface with the widget's opacity. The bitmap lives
// while the opacity is below 1 and the picture budget current where the
// drawer was made holds it; past that, the widget prints into a scratch
// picture of the budget's pool, leased for the draw (ScratchPictures.h).
#pragma once

#include "core/events/Command.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/images/PictureBudget.h"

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
  bool HasTranslucencyBitmap() const { return m_bitmap.GetHandle() != nullptr; }

 private:
  void OnOpacityChanged();
  void FreeBitmap();
  // The part of the widget printed into the picture, its corner on the
  // picture's top-left pixel; false when nothing could be printed.
  bool PrintTranslucent(HWND window, const Core::C2DRectangle& part, LPARAM flags, Graphics::IDrawSurface& target,
                        Graphics::CBitmap& picture);

  IWidget* m_widget;
  Graphics::CDIBBitmap m_bitmap{Core::C2DSize(0, 0), 32};
  Graphics::CKeptPictureAccount m_account;
  Core::ICommand* m_opacityListener;
  bool m_printChildren;
};

}  // namespace GUI
}  // namespace Pollux
