// The cell bitmaps of the colour displays (colour scale, surface colour
// map): 32-bit bottom-up DIB sections holding one opaque pixel per sample,
// which the display then stretches over its area. They persist between
// draws while the picture budget holds them (each display counts them
// through its accounts; past that the surface colour map works its cells
// out in a scratch picture of the budget's pool, and the colour scale
// frees its small strip after the draw) and are made anew only when too
// small. Samples counted from an axis's positions are limited
// to kMaxColorCells per axis.
//
// A display larger than a stretch may be (kLargestStretchSide) draws only
// the part a paint shows, each pixel taking the cell under its centre, as
// the stretch would pick it.
#pragma once

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/color/RGBColor.h"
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

// Makes the bitmap anew at width x height when it is narrower or lower; its
// pixels, or null when it could not be made.
inline uint32_t* ReserveColorCells(Graphics::CDIBBitmap& bitmap, int width, int height) {
  const Core::C2DSize size = bitmap.GetSize();
  if (bitmap.GetHandle() == nullptr || size.width < width || size.height < height)
    bitmap.Resize(Core::C2DSize(width, height));
  return static_cast<uint32_t*>(bitmap.GetBits());
}

// The pixels of the picture's row counted from the top.
inline uint32_t* ColorCellsRow(Graphics::CDIBBitmap& bitmap, uint32_t* bits, int row) {
  const Core::C2DSize size = bitmap.GetSize();
  return bits + size_t(size.height - 1 - row) * size_t(size.width);
}

// Draws the source cells stretched over the destination, as far as the
// shown part of it goes: through the surface when the destination fits a
// stretch, otherwise sampled into part (a picture of the shown part alone,
// made anew only when too small) and drawn unstretched.
void DrawColorCells(Graphics::IDrawSurface& surface, Graphics::CDIBBitmap& cells, const Core::C2DRectangle& source,
                    const Core::C2DRectangle& destination, const Core::C2DRectangle& shown,
                    Graphics::CDIBBitmap& part);

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
