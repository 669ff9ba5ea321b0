// The part of a picture a draw reaches, and pictures of that part alone.
//
// Widgets and graphics may be far larger than any window (their sizes come
// from skins), so what a paint allocates or walks follows the part it
// updates: the region's bounds within the picture, cut to the surface's
// clip. A picture kept whole from paint to paint is bounded too: past
// kLargestWholePicture pixels its owner keeps only the part a paint shows.
#pragma once

#include "core/geometry/Rectangle2D.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/Region.h"
#include "graphics/surfaces/DrawSurface.h"

#include <cstdint>

namespace Pollux {
namespace Graphics {

// The most pixels of a picture kept whole (4096 x 4096, 64 MiB at 32 bits).
constexpr int64_t kLargestWholePicture = int64_t{1} << 24;

// A picture of that size may be kept whole.
inline bool FitsWholePicture(const Core::C2DSize& size) {
  return size.width <= 0 || size.height <= 0 || int64_t{size.width} * size.height <= kLargestWholePicture;
}

// The most pixels a side a stretched blit is left to a surface: a larger
// stretch is sampled by its drawer over the part a paint shows.
constexpr int kLargestStretchSide = 32767;

inline bool FitsStretch(const Core::C2DSize& size) {
  return size.width <= kLargestStretchSide && size.height <= kLargestStretchSide;
}

// The source pixel under the centre of pixel index of a stretch of
// sourceExtent pixels over extent pixels, the lower one on a boundary: the
// pixel a nearest-neighbour stretch picks.
inline int StretchedSourcePixel(int64_t index, int64_t extent, int sourceExtent) {
  const int64_t twice = 2 * extent;
  const int64_t pixel = ((2 * index + 1) * sourceExtent + twice - 1) / twice - 1;
  return pixel < 0 ? 0 : pixel >= sourceExtent ? sourceExtent - 1 : static_cast<int>(pixel);
}

// Samples part (in the coordinates of a stretch over extent pixels) of the
// nearest-neighbour stretch of the source rectangle of a 32-bit bottom-up
// picture into the top-left part.width x part.height pixels of another; each
// pixel takes the source pixel under its centre (StretchedSourcePixel).
void SampleStretch(const uint32_t* source, const Core::C2DSize& sourcePicture, const Core::C2DRectangle& from,
                   const Core::C2DSize& extent, const Core::C2DRectangle& part, uint32_t* target,
                   const Core::C2DSize& targetPicture);

// The part of a picture of the given size to draw: the region's bounds
// within the picture, or the whole picture without a region.
Core::C2DRectangle GetDrawArea(const ISimple2DRegion* region, const Core::C2DSize& size);

// The part of a picture of the given size that a draw reaches: the draw
// area within the surface's clip.
Core::C2DRectangle GetVisibleArea(const IDrawSurface& surface, const ISimple2DRegion* region,
                                  const Core::C2DSize& size);

// The surface (or null), its origin moved so that the area's corner falls
// on its top-left pixel and its clip cut to the area: a surface over a
// picture of that part of something larger, drawn in the larger one's
// coordinates.
IDrawSurface* PlaceOnPart(IDrawSurface* surface, const Core::C2DRectangle& area);

// A new surface drawing into the bitmap, compatible with the given surface
// (or none), placed on the area (PlaceOnPart); null when none can be made.
// The caller deletes it.
inline IDrawSurface* CreatePartSurface(CBitmap& bitmap, IDrawSurface* compatible, const Core::C2DRectangle& area) {
  return PlaceOnPart(bitmap.CreateDrawSurface(compatible), area);
}

}  // namespace Graphics
}  // namespace Pollux
