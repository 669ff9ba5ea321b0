/*
 * Has the window paint itself by sending WM_PRINT with a surface's handle, and answers hits by
 * asking the window. Draw clips the surface, then prints straight onto it or goes through
 * PrintTranslucent, whose picture it blends before giving the surface its state back. The opacity
 * event frees the kept bitmap and its budget account together. The drawer holds the widget by
 * plain pointer, so the widget must outlive it.
 */
#include "gui/widgets/WidgetDrawer.h"

#include "graphics/bitmaps/Region.h"
#include "graphics/images/ScratchPictures.h"
#include "graphics/surfaces/DrawArea.h"
#include "graphics/surfaces/DrawSurface.h"
#include "gui/interfaces/Widget.h"

#include <cstdint>

namespace Pollux {
namespace GUI {

CWidgetDrawer::CWidgetDrawer(IWidget& widget, bool printChildren)
    : m_widget(&widget),
      m_opacityListener(new Core::TCommand<CWidgetDrawer>(this, &CWidgetDrawer::OnOpacityChanged)),
      m_printChildren(printChildren) {
  m_widget->GetOpacityChangedEvent().AddListener(*m_opacityListener);
}

CWidgetDrawer::~CWidgetDrawer() { m_widget->GetOpacityChangedEvent().DetachListener(m_opacityListener, true); }

void CWidgetDrawer::OnOpacityChanged() {
  // An opacity that still rounds to full in Draw, such as 0.999, keeps the bitmap; exactly 1 frees
  // it.
  if (m_widget->GetOpacity() == 1.0f) FreeBitmap();
}

void CWidgetDrawer::FreeBitmap() {
  m_bitmap.Resize(Core::C2DSize(0, 0));
  m_account.Release();
}

bool CWidgetDrawer::PrintTranslucent(HWND window, const Core::C2DRectangle& part, LPARAM flags,
                                     Graphics::IDrawSurface& target, Graphics::CBitmap& picture) {
  std::unique_ptr<Graphics::IDrawSurface> bitmapSurface(Graphics::CreatePartSurface(picture, &target, part));
  if (!bitmapSurface) return false;
  // Pixels the widget leaves unpainted come out black instead of showing what an earlier draw left
  // in a kept bitmap.
  bitmapSurface->SetFillColor(Graphics::CRGBColor(0, 0, 0));
  bitmapSurface->FillRectangle(part);
  SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(bitmapSurface->GetHandle()), flags);
  bitmapSurface.reset();
  // GDI drawing does not maintain the alpha byte of a 32-bit bitmap, so it is set here before Draw
  // blends the picture.
  Graphics::MakeOpaque(picture, Core::C2DSize(part.width, part.height));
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
  // Rounded to the nearest of 255 steps: 0.5 gives 128, and 0.999 gives 255, which prints
  // directly.
  const uint32_t opacity = static_cast<uint32_t>(m_widget->GetOpacity() * 255.0f + 0.5f);
  if (opacity >= 255) {
    SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(surface.GetHandle()), flags);
  } else {
    // Only what the surface shows of the widget is printed and blended,
    // through the drawer's own bitmap while the budget holds it, else
    // through a scratch picture leased for this draw.
    const Core::C2DRectangle part = Graphics::GetVisibleArea(surface, region, size);
    if (part.width > 0 && part.height > 0) {
      const Core::C2DSize partSize(part.width, part.height);
      const Graphics::CKeptOrScratchPicture picture(m_account, m_bitmap, partSize);
      if (PrintTranslucent(window, part, flags, surface, picture.Get()))
        surface.DrawBitmap(picture.Get(), Core::C2DPoint(0, 0), Core::C2DPoint(part.x, part.y), partSize, opacity);
    }
  }
  surface.RestoreState();
}

bool CWidgetDrawer::HitTest(const Core::C2DPoint& point) const {
  HWND window = m_widget->GetHandle();
  if (!window) return false;
  POINT onScreen{point.x, point.y};
  ClientToScreen(window, &onScreen);
  // Each coordinate is packed into 16 bits; -10, on a monitor left of the primary one, becomes
  // 0xFFF6 and reads back as -10 when taken as signed.
  const LRESULT answer = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(onScreen.x, onScreen.y));
  return answer != HTERROR && answer != HTTRANSPARENT && answer != HTNOWHERE;
}

}  // namespace GUI
}  // namespace Pollux
