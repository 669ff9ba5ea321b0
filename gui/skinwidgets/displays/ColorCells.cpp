/*
 * Puts a bitmap of colour cells on a surface at whatever size the display has. A destination that
 * fits a stretch goes to the surface in one call. A larger one is cut down to its shown part and
 * resampled into one reused picture, band by band, each band being drawn before the next
 * overwrites it.
 */
#include "gui/skinwidgets/displays/ColorCells.h"

#include "graphics/images/ScratchPictures.h"
#include "graphics/surfaces/DrawArea.h"

#include <algorithm>
#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

void DrawColorCells(Graphics::IDrawSurface& surface, Graphics::CDIBBitmap& cells, const Core::C2DRectangle& source,
                    const Core::C2DRectangle& destination, const Core::C2DRectangle& shown,
                    Graphics::CKeptPictureAccount& bandAccount, Graphics::CDIBBitmap& band) {
  if (Graphics::FitsStretch(Core::C2DSize(destination.width, destination.height))) {
    surface.DrawBitmapScaled(cells, source, destination);
    return;
  }
  const Core::C2DRectangle area = Core::C2DRectangle::Intersection(shown, destination);
  if (area.width <= 0 || area.height <= 0 || source.width <= 0 || source.height <= 0) return;
  const auto* from = static_cast<const uint32_t*>(cells.GetBits());
  if (from == nullptr) return;
  // In bands of rows, each a picture no larger than one kept whole.
  const int64_t bandRows = std::max<int64_t>(1, Graphics::kLargestWholePicture / area.width);
  // An area wider than the picture limit would divide to 0 rows, so a band has at least one; the
  // area's height as upper bound lets the result fit an int.
  const int rowsPerBand = static_cast<int>(std::min<int64_t>(bandRows, area.height));
  const Graphics::CKeptOrScratchPicture picture(bandAccount, band, Core::C2DSize(area.width, rowsPerBand),
                                                Graphics::CKeptOrScratchPicture::kAtLeastSize);
  Graphics::CDIBBitmap& into = picture.Get();
  auto* to = static_cast<uint32_t*>(into.GetBits());
  if (to == nullptr) return;
  const Core::C2DSize extent(destination.width, destination.height);
  for (int top = 0; top < area.height; top += rowsPerBand) {
    // The last band may be shorter: 250 rows in bands of 100 are drawn as 100, 100 and 50.
    const int rows = std::min(rowsPerBand, area.height - top);
    // The band in the stretch's own coordinates: area lies within destination.
    const Core::C2DRectangle inStretch(area.x - destination.x, area.y - destination.y + top, area.width, rows);
    // The picture may be larger than the band, so its own size is passed for the row layout and
    // only the band's part is drawn from it.
    Graphics::SampleStretch(from, cells.GetSize(), source, extent, inStretch, to, into.GetSize());
    surface.DrawBitmap(into, Core::C2DPoint(0, 0), Core::C2DPoint(area.x, area.y + top),
                       Core::C2DSize(area.width, rows));
  }
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
