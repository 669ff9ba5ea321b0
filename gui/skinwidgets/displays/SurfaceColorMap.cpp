#include "gui/skinwidgets/displays/SurfaceColorMap.h"

#include "graphics/images/ScratchPictures.h"
#include "gui/skinwidgets/displays/ColorCells.h"
#include "gui/skinwidgets/displays/DisplayTarget.h"

#include <cmath>
#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer)
    : m_viewer(viewer),
      m_extraPixelsCommand(this, &CGUISurfaceColorMapDrawer::NotifyExtraPixelsChanged),
      m_invalidateCommand(this, &C2DGraphicsBase::Invalidate) {
  m_gradient.SetLowColor(m_lowColor);
  m_gradient.SetHighColor(m_highColor);
  GetSizeChangedEvent().AddListener(m_extraPixelsCommand);
  m_viewer.GetZoomChangedEvent().AddListener(m_extraPixelsCommand);
  m_viewer.GetChangedEvent().AddListener(m_invalidateCommand);
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer() {
  GetSizeChangedEvent().RemoveListener(m_extraPixelsCommand);
  m_viewer.GetZoomChangedEvent().RemoveListener(m_extraPixelsCommand);
  m_viewer.GetChangedEvent().RemoveListener(m_invalidateCommand);
}

void CGUISurfaceColorMapDrawer::SetLowColor(const Graphics::CRGBColor& color) {
  if (color == m_lowColor) return;
  m_lowColor = color;
  m_gradient.SetLowColor(color);
  m_settingsChanged.Notify();
}

void CGUISurfaceColorMapDrawer::SetHighColor(const Graphics::CRGBColor& color) {
  if (color == m_highColor) return;
  m_highColor = color;
  m_gradient.SetHighColor(color);
  m_settingsChanged.Notify();
}

void CGUISurfaceColorMapDrawer::SetSampleRate(float rate) {
  if (rate == m_sampleRate) return;
  m_sampleRate = rate;
  m_settingsChanged.Notify();
}

void CGUISurfaceColorMapDrawer::SetAntiAlias(bool antiAlias) {
  if (antiAlias == m_antiAlias) return;
  m_antiAlias = antiAlias;
  m_settingsChanged.Notify();
}

double CGUISurfaceColorMapDrawer::GetXExtraPixels() const {
  return (m_viewer.GetXAxis().GetZoom() - 1.0) * GetSize().width;
}

double CGUISurfaceColorMapDrawer::GetYExtraPixels() const {
  return (m_viewer.GetYAxis().GetZoom() - 1.0) * GetSize().height;
}

int CGUISurfaceColorMapDrawer::CellCount(const Controls::IParamViewerConfig& axis, int length) const {
  const double positions = axis.GetVisiblePositionsCount();
  if (positions != -1.0) return ColorCellsFromPositions(positions);
  if (!(m_sampleRate > 0.0f)) return 0;
  const float cells = float(length) * m_sampleRate;
  return cells >= float(kMaxColorCells) ? kMaxColorCells : int(cells);
}

namespace {

// The cells [first, end) of count cells stretched over length pixels that
// the pixels [low, high) show, with a margin for the stretch's filter.
void CellsShown(int64_t low, int64_t high, int count, int length, int& first, int& end) {
  const double scale = double(count) / double(length);
  const double margin = std::ceil(scale) + 2.0;
  const double from = std::floor(double(low) * scale) - margin;
  const double to = std::ceil(double(high) * scale) + margin;
  first = from <= 0.0 ? 0 : from >= count ? count : int(from);
  end = to <= 0.0 ? 0 : to >= count ? count : int(to);
}

}  // namespace

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  const Core::C2DSize size = GetSize();
  const int nx = CellCount(m_viewer.GetXAxis(), size.width);
  const int ny = CellCount(m_viewer.GetYAxis(), size.height);
  if (nx <= 1 || ny <= 1) return;
  const Core::C2DRectangle visible = GetVisibleArea(surface, region, size);
  if (visible.width <= 0 || visible.height <= 0) return;
  // The cells stay for the next draw while the budget holds them; past
  // that, they are worked out in a scratch picture of the budget's pool.
  const Graphics::CKeptOrScratchPicture picture(m_cellsAccount, m_cells, Core::C2DSize(nx, ny),
                                                Graphics::CKeptOrScratchPicture::kAtLeastSize);
  Graphics::CDIBBitmap& cells = picture.Get();
  auto* bits = static_cast<uint32_t*>(cells.GetBits());
  if (bits == nullptr) return;
  // Only the cells the visible part shows are computed: columns [i0, i1) and
  // picture rows [r0, r1), that is cells j with ny - 1 - j in [r0, r1).
  int i0 = 0, i1 = 0, r0 = 0, r1 = 0;
  CellsShown(visible.x, int64_t{visible.x} + visible.width, nx, size.width, i0, i1);
  CellsShown(visible.y, int64_t{visible.y} + visible.height, ny, size.height, r0, r1);
  // The surface's z position at each cell, as the viewer's GetZPositionAt
  // gives it, with the x axis's value of each column worked out once per
  // draw and the y axis's once per row. Cell (i, j) lies on picture row
  // ny - 1 - j: memory row height - ny + j of the bottom-up bitmap, so the
  // rows are filled bottom up.
  const Controls::IParamViewerConfig& xAxis = m_viewer.GetXAxis();
  const Controls::IParamViewerConfig& yAxis = m_viewer.GetYAxis();
  const Controls::IParamViewerConfig& zAxis = m_viewer.GetZAxis();
  const Math::IBinaryFunction& function = m_viewer.GetSurface().GetValue();
  if (m_xValues.size() < size_t(nx)) m_xValues.resize(size_t(nx));
  const double xStep = 1.0 / (nx - 1);
  double x = 0.0;
  for (int i = 0; i < i1; ++i, x += xStep)
    if (i >= i0) m_xValues[size_t(i)] = xAxis.PositionToValue(x);
  const size_t stride = size_t(cells.GetSize().width);
  uint32_t* row = ColorCellsRow(cells, bits, ny - 1);
  const double yStep = 1.0 / (ny - 1);
  double y = 0.0;
  Graphics::CRGBColor color;
  for (int j = 0; j < ny; ++j, y += yStep, row += stride) {
    const int pictureRow = ny - 1 - j;
    if (pictureRow < r0 || pictureRow >= r1) continue;
    const double yValue = yAxis.PositionToValue(y);
    for (int i = i0; i < i1; ++i) {
      m_gradient.GetColorAt(zAxis.ValueToPosition(function.Evaluate(m_xValues[size_t(i)], yValue), true), color);
      row[i] = OpaquePixel(color);
    }
  }
  DrawColorCells(surface, cells, Core::C2DRectangle(0, 0, nx, ny), Core::C2DRectangle(Core::C2DPoint(0, 0), size),
                 visible, m_bandAccount, m_band);
}

CGUISurfaceColorMap::CGUISurfaceColorMap(IConstCaptureSurface& surface) : m_viewer(surface), m_drawer(m_viewer) {
  SetMouseSensitive(false);
  ConnectGraphics();
}

CGUISurfaceColorMap::~CGUISurfaceColorMap() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
