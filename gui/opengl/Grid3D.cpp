#include "gui/opengl/Grid3D.h"

#include "gui/opengl/AxisSampling.h"
#include "gui/opengl/GL.h"

#include <cmath>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

constexpr float kByteToUnit = 0.003921569f;

// Where an axis's lines go: from its origin by steps out to its start and end.
struct CGridAxis {
  double start = 0.0;
  double end = 0.0;
  double origin = 0.0;
  double step = 0.0;
  int count = 0;

  bool Read(const Controls::IParamViewerConfig& axis) {
    const CAxisSteps steps = StepAlong(axis, C3DGrid::kDefaultLines, C3DGrid::kMaxLines);
    count = steps.count;
    step = steps.step;
    start = axis.GetRangeStartPosition(false);
    end = axis.GetRangeEndPosition(false);
    origin = axis.GetDefaultPosition(false);
    return count > 1 && std::isfinite(start) && std::isfinite(end) && std::isfinite(origin) && std::isfinite(step) &&
           step > 0.0;
  }

  // Calls line with each line's position: the origin, then up while below
  // the end (and a quarter step), then down from one step below the origin
  // while above the start. At most kMaxLines each way.
  template <class Line>
  void ForEachLine(Line line) const {
    const double tolerance = step / 4;
    for (int k = 0; k < C3DGrid::kMaxLines; ++k) {
      const double at = origin + k * step;
      if (!(at < end + tolerance)) break;
      line(at);
    }
    for (int k = 1; k <= C3DGrid::kMaxLines; ++k) {
      const double at = origin - k * step;
      if (!(at > start - tolerance)) break;
      line(at);
    }
  }
};

void Segment(double x0, double y0, double z0, double x1, double y1, double z1) {
  glVertex3d(x0, y0, z0);
  glVertex3d(x1, y1, z1);
}

}  // namespace

C3DGrid::C3DGrid(const Objects::IConstParamInfo& x, const Objects::IConstParamInfo& y,
                 const Objects::IConstParamInfo& z)
    : m_xAxis(x), m_yAxis(y), m_zAxis(z) {
  m_xAxis.GetChangedEvent().AppendListener(GetChangeListener());
  m_yAxis.GetChangedEvent().AppendListener(GetChangeListener());
  m_zAxis.GetChangedEvent().AppendListener(GetChangeListener());
}

C3DGrid::~C3DGrid() {
  m_xAxis.GetChangedEvent().RemoveListener(GetChangeListener());
  m_yAxis.GetChangedEvent().RemoveListener(GetChangeListener());
  m_zAxis.GetChangedEvent().RemoveListener(GetChangeListener());
}

void C3DGrid::SetColor(const Graphics::CRGBColor& color) {
  if (color == m_color) return;
  m_color = color;
  NotifyChangedIfVisible();
}

void C3DGrid::DrawContent() {
  CGridAxis x, y, z;
  if (!x.Read(m_xAxis) || !y.Read(m_yAxis) || !z.Read(m_zAxis)) return;
  glColor4f(m_color.red * kByteToUnit, m_color.green * kByteToUnit, m_color.blue * kByteToUnit, GetOpacity());
  glBegin(GL_LINES);
  x.ForEachLine([&](double at) {
    Segment(at, y.start, z.origin, at, y.end, z.origin);
    Segment(at, y.origin, z.start, at, y.origin, z.end);
  });
  y.ForEachLine([&](double at) {
    Segment(x.start, at, z.origin, x.end, at, z.origin);
    Segment(x.origin, at, z.start, x.origin, at, z.end);
  });
  z.ForEachLine([&](double at) {
    Segment(x.origin, y.start, at, x.origin, y.end, at);
    Segment(x.start, y.origin, at, x.end, y.origin, at);
  });
  glEnd();
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
