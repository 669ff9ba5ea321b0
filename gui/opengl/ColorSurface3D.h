// A surface z = f(x, y) drawn as a mesh of quads over the display positions
// of its x and y axes, at the display position of its value on the z axis,
// each corner coloured by the HSV gradient between a low and a high colour.
#pragma once

#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/controls/SurfaceViewer.h"
#include "graphics/color/RGBColor.h"
#include "gui/opengl/Object3D.h"
#include "gui/skinwidgets/displays/HSVGradient.h"

#include <vector>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

// How the surface's quads are drawn: their corners, their edges, or filled.
enum E3DDrawStyle : int { k3DDrawPoints = 0, k3DDrawLines = 1, k3DDrawFilled = 2 };

class C3DColorSurface : public GUI::OpenGL::C3DObjectBase {
 public:
  // Points on each axis when the axis has no point count, and at most.
  static constexpr int kDefaultPoints = 128;
  static constexpr int kMaxPoints = 1024;

  // Black to white, filled; redrawn when the surface or its axes change.
  explicit C3DColorSurface(IConstCaptureSurface& surface);
  ~C3DColorSurface() override;

  // The surface and its x, y and z display mappings.
  Controls::CSurfaceViewer& GetSurfaceViewer() { return m_viewer; }

  // A change is stored and announced while the object is visible.
  void SetLowColor(const Graphics::CRGBColor& color);
  void SetHighColor(const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetLowColor() const { return m_lowColor; }
  Graphics::CRGBColor GetHighColor() const { return m_highColor; }
  void SetDrawStyle(E3DDrawStyle style);
  E3DDrawStyle GetDrawStyle() const { return m_drawStyle; }
  // The same as a number, as skins publish it ("draw_style"); a number that
  // names no style is ignored.
  void SetDrawStyleNumber(int style) {
    if (style >= k3DDrawPoints && style <= k3DDrawFilled) SetDrawStyle(static_cast<E3DDrawStyle>(style));
  }
  int GetDrawStyleNumber() const { return m_drawStyle; }

 protected:
  // The x and y axes' points from their start positions, a quad between
  // each four neighbours; a corner's colour is the gradient's at its z
  // limited to 0..1, with the object's opacity. Nothing when an axis has
  // fewer than two points or its start or step is not a number.
  void DrawContent() override;

 private:
  void ColorOf(double z, double* rgb) const;

  Controls::CSurfaceViewer m_viewer;
  Graphics::CRGBColor m_lowColor{0, 0, 0};
  Graphics::CRGBColor m_highColor{255, 255, 255};
  E3DDrawStyle m_drawStyle = k3DDrawFilled;
  CHSVGradient m_gradient;
  // The previous column's z values and colours (three each), by row.
  std::vector<double> m_columnZ;
  std::vector<double> m_columnColors;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
