#include "gui/widgets/WidgetDrawer.h"

#include "graphics/bitmaps/CreateDIB.h"
#include "graphics/bitmaps/Region.h"
#include "graphics/surfaces/GdiDrawSurface.h"
#include "gui/interfaces/Widget.h"

namespace Pollux {
namespace GUI {

CWidgetDrawer::CWidgetDrawer(IWidget& widget, bool printChildren)
    : m_widget(&widget),
      m_opacityListener(new Core::TCommand<CWidgetDrawer>(this, &CWidgetDrawer::OnOpacityChanged)),
      m_printChildren(printChildren) {
  m_widget->GetOpacityChangedEvent().AddListener(*m_opacityListener);
}

CWidgetDrawer::~CWidgetDrawer() {
  m_widget->GetOpacityChangedEvent().DetachListener(m_opacityListener, true);
  FreeBitmap();
}

void CWidgetDrawer::OnOpacityChanged() {
  if (m_widget->GetOpacity() == 1.0f) FreeBitmap();
}

void CWidgetDrawer::FreeBitmap() {
  if (m_bitmap) DeleteObject(m_bitmap);
  m_bitmap = nullptr;
  m_bitmapWidth = m_bitmapHeight = 0;
}

bool CWidgetDrawer::PrepareBitmap(int width, int height) {
  if (m_bitmap && width == m_bitmapWidth && height == m_bitmapHeight) return true;
  FreeBitmap();
  m_bitmap = Graphics::CreateDIB(Core::C2DSize(width, height), 32);
  if (!m_bitmap) return false;
  m_bitmapWidth = width;
  m_bitmapHeight = height;
  return true;
}

void CWidgetDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  HWND window = m_widget->GetHandle();
  if (!window || !m_widget->IsVisibleOnScreen()) return;
  const Core::C2DSize size = m_widget->GetSize();
  const Core::C2DRectangle area =
      region ? region->GetBoundingRectangle() : Core::C2DRectangle(0, 0, size.width, size.height);
  surface.SaveState();
  surface.IntersectClipRectangle(area);
  const LPARAM flags =
      PRF_CHECKVISIBLE | PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | (m_printChildren ? PRF_CHILDREN : 0);
  const int opacity = static_cast<int>(m_widget->GetOpacity() * 255.0f + 0.5f);
  if (opacity >= 255) {
    SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(surface.GetHandle()), flags);
  } else if (PrepareBitmap(size.width, size.height)) {
    // The widget prints onto black in the bitmap, which is then blended with
    // the constant opacity (the printed pixels carry no alpha of their own).
    HDC bitmapDC = CreateCompatibleDC(surface.GetHandle());
    if (bitmapDC) {
      SelectObject(bitmapDC, m_bitmap);
      Graphics::CDrawSurface bitmapSurface(bitmapDC);
      bitmapSurface.SetFillColor(Graphics::CRGBColor(0, 0, 0));
      bitmapSurface.FillRectangle(Core::C2DRectangle(0, 0, size.width, size.height));
      SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(bitmapDC), flags);
      const BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(opacity), 0};
      AlphaBlend(surface.GetHandle(), 0, 0, size.width, size.height, bitmapDC, 0, 0, size.width, size.height, blend);
    }
  }
  surface.RestoreState();
}

bool CWidgetDrawer::HitTest(const Core::C2DPoint& point) const {
  HWND window = m_widget->GetHandle();
  if (!window) return false;
  POINT onScreen{point.x, point.y};
  ClientToScreen(window, &onScreen);
  const LRESULT answer = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(onScreen.x, onScreen.y));
  return answer != HTERROR && answer != HTTRANSPARENT && answer != HTNOWHERE;
}

}  // namespace GUI
}  // namespace Pollux
