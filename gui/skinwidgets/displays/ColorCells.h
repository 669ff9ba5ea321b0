// The cell bitmaps of the colour displays (colour scale, surface colour
// map): 32-bit bottom-up DIB sections holding one opaque pixel per sample
// in their top-left part, which the display then stretches over its area.
// Each display keeps them, and the band below, through
// CKeptOrScratchPicture (graphics/images/ScratchPictures.h): they persist
// between draws while the picture budget holds them (counted through the
// display's accounts) and are made anew only when too small; past that, a
// draw works in a scratch picture of the budget's pool. Samples counted
// from an axis's positions are limited to kMaxColorCells per axis.
//
// A display larger than a stretch may be (kLargestStretchSide) draws only
// the part a paint shows, each pixel taking the cell under its centre, as
// the stretch would pick it, through a band of rows no larger than a
// picture kept whole.
#pragma once

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/color/RGBColor.h"
#include "graphics/images/PictureBudget.h"
#include "graphics/surfaces/DrawSurface.h"

#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

constexpr int kMaxColorCells = 4096;

// trunc(count + 0.5), held within 0 ... kMaxColorCells (a NaN gives 0).
inline int ColorCellsFromPositions(double count) {
  const double rounded = count + 0.5;
  if (!(rounded >= 0.0)) return 0;
  return rounded >= double(kMaxColorCells) ? kMaxColorCells : int(rounded);
}

// The colour as the bitmaps store it: blue, green, red, alpha 255 in memory.
inline uint32_t OpaquePixel(const Graphics::CRGBColor& color) {
  return 0xFF000000u | (uint32_t(color.red) << 16) | (uint32_t(color.green) << 8) | uint32_t(color.blue);
}

// The pixels of the picture's row counted from the top.
inline uint32_t* ColorCellsRow(Graphics::CDIBBitmap& bitmap, uint32_t* bits, int row) {
  const Core::C2DSize size = bitmap.GetSize();
  return bits + size_t(size.height - 1 - row) * size_t(size.width);
}

// Draws the source cells stretched over the destination, as far as the
// shown part of it goes: through the surface when the destination fits a
// stretch, otherwise sampled band by band and drawn unstretched. The band
// is the display's own picture (band, counted through bandAccount) while
// the budget holds it, else a scratch picture leased for the draw.
void DrawColorCells(Graphics::IDrawSurface& surface, Graphics::CDIBBitmap& cells, const Core::C2DRectangle& source,
                    const Core::C2DRectangle& destination, const Core::C2DRectangle& shown,
                    Graphics::CKeptPictureAccount& bandAccount, Graphics::CDIBBitmap& band);

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
