// Three planes of lines through the origin of three axes (each axis's
// default position): each plane's lines start at the origin and step out to
// both ends of the axis ranges, a quarter step of tolerance included.
#pragma once

#include "datamodel/controls/ParamViewerConfig.h"
#include "graphics/color/RGBColor.h"
#include "gui/opengl/Object3D.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class C3DGrid : public GUI::OpenGL::C3DObjectBase {
 public:
  // Lines on each axis when the axis has no point count.
  static constexpr int kDefaultLines = 11;
  // The most lines on each side of an origin, whatever the axis asks for.
  static constexpr int kMaxLines = 1024;

  // Light grey; redrawn when an axis mapping changes.
  C3DGrid(const Objects::IConstParamInfo& x, const Objects::IConstParamInfo& y, const Objects::IConstParamInfo& z);
  ~C3DGrid() override;

  Controls::CParamViewerConfig& GetXAxis() { return m_xAxis; }
  Controls::CParamViewerConfig& GetYAxis() { return m_yAxis; }
  Controls::CParamViewerConfig& GetZAxis() { return m_zAxis; }

  // A change is stored and announced while the object is visible.
  void SetColor(const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetColor() const { return m_color; }

 protected:
  // Nothing unless every axis has more than one line and numbers for its
  // range, origin and step.
  void DrawContent() override;

 private:
  Controls::CParamViewerConfig m_xAxis;
  Controls::CParamViewerConfig m_yAxis;
  Controls::CParamViewerConfig m_zAxis;
  Graphics::CRGBColor m_color{225, 225, 225};
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
