#include "gui/skinwidgets/displays/ColorCells.h"

#include "graphics/surfaces/DrawArea.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

void DrawColorCells(Graphics::IDrawSurface& surface, Graphics::CDIBBitmap& cells, const Core::C2DRectangle& source,
                    const Core::C2DRectangle& destination, const Core::C2DRectangle& shown,
                    Graphics::CDIBBitmap& part) {
  if (Graphics::FitsStretch(Core::C2DSize(destination.width, destination.height))) {
    surface.DrawBitmapScaled(cells, source, destination);
    return;
  }
  const Core::C2DRectangle area = Core::C2DRectangle::Intersection(shown, destination);
  if (area.width <= 0 || area.height <= 0 || source.width <= 0 || source.height <= 0) return;
  auto* from = static_cast<uint32_t*>(cells.GetBits());
  if (from == nullptr) return;
  std::vector<int> columns(static_cast<size_t>(area.width));
  for (int i = 0; i < area.width; ++i) {
    columns[size_t(i)] = source.x + Graphics::StretchedSourcePixel(int64_t{area.x} - destination.x + i,
                                                                   destination.width, source.width);
  }
  // In bands of rows, each a picture no larger than one kept whole.
  const int64_t bandRows = std::max<int64_t>(1, Graphics::kLargestWholePicture / area.width);
  const int band = static_cast<int>(std::min<int64_t>(bandRows, area.height));
  uint32_t* to = ReserveColorCells(part, area.width, band);
  if (to == nullptr) return;
  for (int top = 0; top < area.height; top += band) {
    const int rows = std::min(band, area.height - top);
    for (int j = 0; j < rows; ++j) {
      const int row = source.y + Graphics::StretchedSourcePixel(int64_t{area.y} - destination.y + top + j,
                                                                destination.height, source.height);
      const uint32_t* cellRow = ColorCellsRow(cells, from, row);
      uint32_t* partRow = ColorCellsRow(part, to, j);
      for (int i = 0; i < area.width; ++i) partRow[i] = cellRow[columns[size_t(i)]];
    }
    surface.DrawBitmap(part, Core::C2DPoint(0, 0), Core::C2DPoint(area.x, area.y + top),
                       Core::C2DSize(area.width, rows));
  }
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
