/*
 * Samples a surface over a grid of display positions and sends it to OpenGL as coloured quads, one
 * column of x at a time. The first column's heights and colours are computed up front into two
 * member buffers; each later column is computed while its quads are emitted and overwrites the
 * buffers row by row. Every grid point is thus evaluated once, though up to four quads share it:
 * 128 by 128 points take 16384 evaluations for 16129 quads. The setters keep the gradient in step
 * with the stored colours.
 */
#include "gui/opengl/ColorSurface3D.h"

#include "gui/opengl/AxisSampling.h"
#include "gui/opengl/GL.h"

#include <cmath>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

GLenum PolygonModeOf(E3DDrawStyle style) {
  switch (style) {
    case k3DDrawPoints:
      return GL_POINT;
    case k3DDrawLines:
      return GL_LINE;
    default:
      return GL_FILL;
  }
}

}  // namespace

C3DColorSurface::C3DColorSurface(IConstCaptureSurface& surface) : m_viewer(surface) {
  // Needed although both are defaults: the setters return early on an unchanged colour, so setting
  // black as the low colour would otherwise never reach the gradient.
  m_gradient.SetHighColor(m_highColor);
  m_gradient.SetLowColor(m_lowColor);
  m_viewer.GetChangedEvent().AppendListener(GetChangeListener());
}

C3DColorSurface::~C3DColorSurface() { m_viewer.GetChangedEvent().RemoveListener(GetChangeListener()); }

void C3DColorSurface::SetLowColor(const Graphics::CRGBColor& color) {
  if (color == m_lowColor) return;
  m_lowColor = color;
  m_gradient.SetLowColor(color);
  NotifyChangedIfVisible();
}

void C3DColorSurface::SetHighColor(const Graphics::CRGBColor& color) {
  if (color == m_highColor) return;
  m_highColor = color;
  m_gradient.SetHighColor(color);
  NotifyChangedIfVisible();
}

void C3DColorSurface::SetDrawStyle(E3DDrawStyle style) {
  if (style == m_drawStyle) return;
  m_drawStyle = style;
  NotifyChangedIfVisible();
}

void C3DColorSurface::ColorOf(double z, double* rgb) const {
  // The gradient limits z to 0..1 itself.
  m_gradient.GetColorAt(z, rgb[0], rgb[1], rgb[2]);
}

void C3DColorSurface::DrawContent() {
  const Controls::IParamViewerConfig& xAxis = m_viewer.GetXAxis();
  const Controls::IParamViewerConfig& yAxis = m_viewer.GetYAxis();
  const CAxisSteps xSteps = StepAlong(xAxis, kDefaultPoints, kMaxPoints);
  const CAxisSteps ySteps = StepAlong(yAxis, kDefaultPoints, kMaxPoints);
  const int nx = xSteps.count, ny = ySteps.count;
  if (nx < 2 || ny < 2) return;
  const double x0 = xAxis.GetRangeStartPosition(false);
  const double y0 = yAxis.GetRangeStartPosition(false);
  const double dx = xSteps.step, dy = ySteps.step;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(dx) || !std::isfinite(dy)) return;

  const double alpha = GetOpacity();
  glPolygonMode(GL_FRONT_AND_BACK, PolygonModeOf(m_drawStyle));
  glBegin(GL_QUADS);
  m_columnZ.resize(static_cast<size_t>(ny));
  m_columnColors.resize(static_cast<size_t>(ny) * 3);
  // Taken after both resizes, which may move the storage.
  double* cachedZ = m_columnZ.data();
  double* cachedColors = m_columnColors.data();
  for (int j = 0; j < ny; ++j) {
    cachedZ[j] = m_viewer.GetZPositionAt(x0, y0 + j * dy, false);
    ColorOf(cachedZ[j], cachedColors + 3 * j);
  }
  double xp = x0;
  for (int i = 1; i < nx; ++i) {
    // Multiplied out from the start instead of summed, so rounding errors do not pile up over as
    // many as 1023 steps.
    const double x = x0 + i * dx;
    double z = m_viewer.GetZPositionAt(x, y0, false);
    double color[3];
    ColorOf(z, color);
    double y = y0;
    for (int j = 0; j < ny - 1; ++j) {
      const double yNext = y0 + (j + 1) * dy;
      const double zNext = m_viewer.GetZPositionAt(x, yNext, false);
      double colorNext[3];
      ColorOf(zNext, colorNext);
      const double* previous = cachedColors + 3 * j;
      const double* previousNext = previous + 3;
      // The corners go round the quad: (xp, y), (x, y), (x, yNext), (xp, yNext). A crossing order
      // would fold it.
      glColor4d(previous[0], previous[1], previous[2], alpha);
      glVertex3d(xp, y, cachedZ[j]);
      glColor4d(color[0], color[1], color[2], alpha);
      glVertex3d(x, y, z);
      glColor4d(colorNext[0], colorNext[1], colorNext[2], alpha);
      glVertex3d(x, yNext, zNext);
      glColor4d(previousNext[0], previousNext[1], previousNext[2], alpha);
      // Entry j + 1 still holds the previous column here; only entries up to j - 1 have been
      // overwritten so far.
      glVertex3d(xp, yNext, cachedZ[j + 1]);
      // Row j of this column becomes the previous column's.
      cachedZ[j] = z;
      cachedColors[3 * j] = color[0];
      cachedColors[3 * j + 1] = color[1];
      cachedColors[3 * j + 2] = color[2];
      z = zNext;
      color[0] = colorNext[0];
      color[1] = colorNext[1];
      color[2] = colorNext[2];
      y = yNext;
    }
    // And so does its last row, which the next column's last quads join.
    cachedZ[ny - 1] = z;
    cachedColors[3 * (ny - 1)] = color[0];
    cachedColors[3 * (ny - 1) + 1] = color[1];
    cachedColors[3 * (ny - 1) + 2] = color[2];
    xp = x;
  }
  glEnd();
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
