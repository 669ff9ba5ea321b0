/*
 * Tells whether a surface already draws into memory and, when it does not, opens a substitute
 * surface on an offscreen bitmap for the part being updated.
 */
#include "gui/skinwidgets/displays/DisplayTarget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

bool HasPixelMemory(const Graphics::IDrawSurface& surface) {
  const Graphics::IBitmap* bitmap = surface.GetBitmap();
  return bitmap != nullptr && bitmap->GetBits() != nullptr;
}

Graphics::IDrawSurface* OpenOffscreen(Graphics::CDIBBitmap& offscreen, Graphics::IDrawSurface& surface,
                                      const Core::C2DRectangle& area) {
  const Core::C2DSize size = offscreen.GetSize();
  // Each dimension must fit by itself: a 200 by 50 offscreen is refused for a 100 by 60 area.
  if (offscreen.GetHandle() == nullptr || size.width < area.width || size.height < area.height) return nullptr;
  return Graphics::CreatePartSurface(offscreen, &surface, area);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
