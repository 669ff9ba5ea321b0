// The colour scale (COLOR_SCALE): the legend of the colour displays, a bar
// showing which colour of a low-to-high gradient (HSVGradient.h) stands for
// which value of a parameter. CColorScaleGraphics draws it, CGUIColorScaleViewer
// is the widget that follows a parameter description through a mapping of
// its own.
//
// Drawing. The bar takes n samples: one per pixel along its length (the
// height when vertical), or trunc(count + 0.5) on an axis with a visible
// positions count (at most kMaxColorCells). Sample i sits at position
// t = i / (n - 1) along the axis (t by repeated addition; from the top down,
// so the high end is at the top, when vertical); its colour is the gradient
// at the value's linear place in the parameter's range,
// (v - min) / (max - min) (v - min when the range is a single point), where
// v is the axis's value at t. The samples fill a strip of one pixel per
// sample, stretched over the whole area with the clip narrowed to it. With
// one sample or none nothing is drawn. Along a continuous axis only the
// samples of the pixels the draw reaches are made, and the strip holds only
// those, so that a draw costs in proportion to the pixels it updates (the
// first sample's position is added up like the others' within 65,536
// pixels of the start, multiplied beyond).
//
// The axis is not owned and must outlive the drawer. GUI thread only.
#pragma once

#include "core/events/Command.h"
#include "datamodel/controls/ParamViewerConfig.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/images/PictureBudget.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/skinwidgets/displays/HSVGradient.h"

#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CColorScaleGraphics : public Graphics::C2DGraphicsBase {
 public:
  // Horizontal, black to white.
  explicit CColorScaleGraphics(Controls::IParamViewerConfig& axis);
  CColorScaleGraphics(const CColorScaleGraphics&) = delete;
  CColorScaleGraphics& operator=(const CColorScaleGraphics&) = delete;
  ~CColorScaleGraphics() override;

  // The gradient's ends; each always redraws.
  void SetLowColor(const Graphics::CRGBColor& color);
  void SetHighColor(const Graphics::CRGBColor& color);
  // Redraws only when it changed.
  void SetVertical(bool vertical);
  bool IsVertical() const { return m_vertical != 0; }

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return false; }

 private:
  // The gradient's colour for the axis's value at position t.
  uint32_t ColorAt(double t, double min, double range) const;

  Core::TCommand<CColorScaleGraphics> m_invalidateCommand;
  int32_t m_vertical = 0;
  Controls::IParamViewerConfig& m_axis;
  CHSVGradient m_gradient;
  Graphics::CDIBBitmap m_strip{Core::C2DSize(0, 0), 32};
  // The band of the shown part of a strip too large to stretch.
  Graphics::CDIBBitmap m_band{Core::C2DSize(0, 0), 32};
  Graphics::CKeptPictureAccount m_stripAccount;
  Graphics::CKeptPictureAccount m_bandAccount;
};

class CGUIColorScaleViewer : public GUI::CLightWidget {
 public:
  // info: the description shown until the mapping is connected to another;
  // not owned. The widget takes no mouse input.
  explicit CGUIColorScaleViewer(const Objects::IConstParamInfo& info);
  ~CGUIColorScaleViewer() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }

  Controls::CParamViewerConfig& GetAxis() { return m_axis; }
  CColorScaleGraphics& GetColorScaleGraphics() { return m_graphics; }

 private:
  Controls::CParamViewerConfig m_axis;
  CColorScaleGraphics m_graphics;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
