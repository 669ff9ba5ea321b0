// Two curves joined into one curve in space: point k takes its x from the X
// curve and its y from the Y curve, each sampled at the k-th of n evenly
// spaced positions of its own x axis, and its z from the mean of those two
// positions. Drawn as a line with a translucent curtain down to the base
// line through both curves' y default positions.
#pragma once

#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/controls/CurveViewer.h"
#include "graphics/color/RGBColor.h"
#include "gui/opengl/Object3D.h"

#include <vector>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase {
 public:
  static constexpr int kDefaultPoints = 1024;
  // The most points drawn, whatever count is set.
  static constexpr int kMaxPoints = 65536;

  // Black, 1024 points; redrawn when either curve or its axes change.
  C3DXYZCurves(IConstCaptureCurve& xCurve, IConstCaptureCurve& yCurve);
  ~C3DXYZCurves() override;

  Controls::CCurveViewer& GetXCurveViewer() { return m_xViewer; }
  Controls::CCurveViewer& GetYCurveViewer() { return m_yViewer; }

  // A change is stored and announced while the object is visible.
  void SetColor(const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetColor() const { return m_color; }
  // Kept as given; at most kMaxPoints are drawn, nothing below 2.
  void SetPointsCount(int count);
  int GetPointsCount() const { return m_pointsCount; }
  // The same under the name skins publish it by ("positions_count").
  void SetPositionsCount(int count) { SetPointsCount(count); }
  int GetPositionsCount() const { return GetPointsCount(); }

 protected:
  // Nothing when fewer than two points are asked for or an axis range is not
  // a number.
  void DrawContent() override;

 private:
  Controls::CCurveViewer m_xViewer;
  Controls::CCurveViewer m_yViewer;
  Graphics::CRGBColor m_color{0, 0, 0};
  int m_pointsCount = kDefaultPoints;
  // The points of the last drawing, x, y, z each.
  std::vector<double> m_points;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
