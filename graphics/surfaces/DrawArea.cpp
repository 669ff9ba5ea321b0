/*
 * Works out which part of a picture a draw reaches, and fills or positions a smaller picture
 * holding that part alone. Areas are in the larger picture's coordinates, and PlaceOnPart lets
 * drawing code go on using them on the smaller one.
 */
#include "graphics/surfaces/DrawArea.h"

#include <cstddef>
#include <vector>

namespace Pollux {
namespace Graphics {

Core::C2DRectangle GetDrawArea(const ISimple2DRegion* region, const Core::C2DSize& size) {
  const Core::C2DRectangle whole(Core::C2DPoint(0, 0), size);
  return region ? Core::C2DRectangle::Intersection(region->GetBoundingRectangle(), whole) : whole;
}

Core::C2DRectangle GetVisibleArea(const IDrawSurface& surface, const ISimple2DRegion* region,
                                  const Core::C2DSize& size) {
  return Core::C2DRectangle::Intersection(GetDrawArea(region, size), surface.GetClipRectangle());
}

void SampleStretch(const uint32_t* source, const Core::C2DSize& sourcePicture, const Core::C2DRectangle& from,
                   const Core::C2DSize& extent, const Core::C2DRectangle& part, uint32_t* target,
                   const Core::C2DSize& targetPicture) {
  // The source columns are the same for each row, so the divisions are done once.
  std::vector<int> columns(static_cast<size_t>(part.width));
  for (int i = 0; i < part.width; ++i)
    columns[size_t(i)] = from.x + StretchedSourcePixel(int64_t{part.x} + i, extent.width, from.width);
  for (int j = 0; j < part.height; ++j) {
    const int row = from.y + StretchedSourcePixel(int64_t{part.y} + j, extent.height, from.height);
    // Rows run bottom-up in both pictures.
    const uint32_t* sourceRow = source + size_t(sourcePicture.height - 1 - row) * size_t(sourcePicture.width);
    // Row j counts from the top but is stored from the bottom: in a picture 10 high, row 0 is
    // stored row 9.
    uint32_t* targetRow = target + size_t(targetPicture.height - 1 - j) * size_t(targetPicture.width);
    for (int i = 0; i < part.width; ++i) targetRow[i] = sourceRow[columns[size_t(i)]];
  }
}

IDrawSurface* PlaceOnPart(IDrawSurface* surface, const Core::C2DRectangle& area) {
  if (surface != nullptr) {
    // The origin moves first because the clip is given in the moved coordinates: for an area at
    // (100, 50), 20 wide, x 100 to 120 becomes pixels 0 to 20.
    surface->OffsetOrigin(Core::C2DVector(-area.x, -area.y));
    surface->IntersectClipRectangle(area);
  }
  return surface;
}

}  // namespace Graphics
}  // namespace Pollux
