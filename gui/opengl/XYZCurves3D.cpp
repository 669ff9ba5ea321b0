/*
 * Samples two curve viewers into one buffer of x, y, z triples and draws it with immediate-mode
 * OpenGL, first as a line, then as a half-transparent curtain. The viewers' changed events go to
 * the object's own change listener, and the setters announce changes themselves. Points are
 * sampled afresh on each drawing, so no cached geometry has to be invalidated.
 */
#include "gui/opengl/XYZCurves3D.h"

#include "gui/opengl/GL.h"

#include <algorithm>
#include <cmath>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

// A colour byte to 0..1.
constexpr float kByteToUnit = 0.003921569f;

}  // namespace

C3DXYZCurves::C3DXYZCurves(IConstCaptureCurve& xCurve, IConstCaptureCurve& yCurve)
    : m_xViewer(xCurve), m_yViewer(yCurve) {
  m_xViewer.GetChangedEvent().AppendListener(GetChangeListener());
  m_yViewer.GetChangedEvent().AppendListener(GetChangeListener());
}

C3DXYZCurves::~C3DXYZCurves() {
  // Runs while both viewers still exist, since members are destroyed only after this body.
  m_xViewer.GetChangedEvent().RemoveListener(GetChangeListener());
  m_yViewer.GetChangedEvent().RemoveListener(GetChangeListener());
}

void C3DXYZCurves::SetColor(const Graphics::CRGBColor& color) {
  if (color == m_color) return;
  m_color = color;
  NotifyChangedIfVisible();
}

void C3DXYZCurves::SetPointsCount(int count) {
  if (count == m_pointsCount) return;
  m_pointsCount = count;
  NotifyChangedIfVisible();
}

void C3DXYZCurves::DrawContent() {
  const int n = std::min(m_pointsCount, kMaxPoints);
  // Also keeps the divisions by n - 1 below away from zero.
  if (n < 2) return;
  const Controls::IParamViewerConfig& xAbscissa = m_xViewer.GetXAxis();
  const Controls::IParamViewerConfig& yAbscissa = m_yViewer.GetXAxis();
  const double xStart = xAbscissa.GetRangeStartPosition(false);
  // Dividing by n - 1 puts the last point on the range's end: 0 to 10 with 11 points gives a step
  // of 1.
  const double xStep = (xAbscissa.GetRangeEndPosition(false) - xStart) / (n - 1);
  const double yStart = yAbscissa.GetRangeStartPosition(false);
  const double yStep = (yAbscissa.GetRangeEndPosition(false) - yStart) / (n - 1);
  if (!std::isfinite(xStart) || !std::isfinite(xStep) || !std::isfinite(yStart) || !std::isfinite(yStep)) return;

  m_points.resize(static_cast<size_t>(n) * 3);
  double* point = m_points.data();
  for (int k = 0; k < n; ++k, point += 3) {
    const double t = xStart + k * xStep;
    const double u = yStart + k * yStep;
    point[0] = m_xViewer.GetYPositionAt(t, false);
    point[1] = m_yViewer.GetYPositionAt(u, false);
    point[2] = (t + u) / 2;
  }
  const double* points = m_points.data();
  const float red = m_color.red * kByteToUnit;
  const float green = m_color.green * kByteToUnit;
  const float blue = m_color.blue * kByteToUnit;
  const float alpha = GetOpacity();

  // The curve: a segment between each two neighbours.
  glColor4f(red, green, blue, alpha);
  glBegin(GL_LINES);
  glVertex3dv(points);
  // GL_LINES takes vertices in pairs, so each inner point is sent twice, as the end of one segment
  // and the start of the next. Four points give 1 + 2 * 2 + 1 = 6 vertices, or 3 segments.
  for (int k = 1; k < n - 1; ++k) {
    glVertex3dv(points + 3 * k);
    glVertex3dv(points + 3 * k);
  }
  glVertex3dv(points + 3 * (n - 1));
  glEnd();

  // The curtain: a quad from each segment down to the base line at the
  // segment's z values (the last two vertices complete no quad).
  const double baseX = m_xViewer.GetYAxis().GetDefaultPosition(false);
  const double baseY = m_yViewer.GetYAxis().GetDefaultPosition(false);
  glColor4f(red, green, blue, alpha * 0.5f);
  glBegin(GL_QUADS);
  glVertex3d(baseX, baseY, points[2]);
  glVertex3dv(points);
  // Each point closes one quad and opens the next, in an order that walks round the quad's edge
  // without crossing. Three points send 2 + 2 * 4 = 10 vertices: two quads and two left over.
  for (int k = 1; k < n; ++k) {
    const double* p = points + 3 * k;
    glVertex3dv(p);
    glVertex3d(baseX, baseY, p[2]);
    glVertex3d(baseX, baseY, p[2]);
    glVertex3dv(p);
  }
  glEnd();
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
