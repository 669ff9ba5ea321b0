// Where a data display draws: straight into the surface it is given when
// that surface's pixels lie in memory (the software renderer draws there
// directly), otherwise into a 32-bit offscreen of the display's own as large
// as the part a draw updates (not the display, which may be far larger than
// any window), kept from draw to draw while the picture budget holds it (the
// display counts it through its account; past that, the display draws in a
// scratch picture of the budget's pool, ScratchPictures.h) and made anew
// only when a draw needs more, which the display then puts onto the
// surface.
#pragma once

#include "core/geometry/Rectangle2D.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/Region.h"
#include "graphics/surfaces/DrawArea.h"
#include "graphics/surfaces/DrawSurface.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

// The surface draws into a bitmap whose pixels are in memory.
bool HasPixelMemory(const Graphics::IDrawSurface& surface);

// The part of a display a draw updates, and the part of it the draw reaches.
using Graphics::GetDrawArea;
using Graphics::GetVisibleArea;

// A new surface drawing into the offscreen (at least as large as area:
// CKeptOrScratchPicture makes it so), compatible with surface, its origin
// moved so that the area's corner falls on the offscreen's top-left pixel,
// clipped to area; null when the offscreen is smaller or none can be made.
// The caller deletes the surface before it draws the offscreen's top-left
// area-sized part anywhere.
Graphics::IDrawSurface* OpenOffscreen(Graphics::CDIBBitmap& offscreen, Graphics::IDrawSurface& surface,
                                      const Core::C2DRectangle& area);

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
