// The two-colour gradient of the colour displays: a value's display position
// between a low and a high colour, interpolated in hue, saturation and value
// rather than in red, green and blue. The colour scale and the surface colour
// map take 8-bit colours from it, the 3-D colour surface three doubles 0..1.
#pragma once

#include "graphics/color/RGBColor.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CHSVGradient {
 public:
  // Black to white.
  CHSVGradient() = default;

  void SetLowColor(const Graphics::CRGBColor& color);
  void SetHighColor(const Graphics::CRGBColor& color);

  // The colour at x: hue, saturation and value each run linearly from the
  // low colour (x = 0) to the high colour (x = 1); the hue does not wrap, so
  // magenta to orange passes through blue, cyan, green and yellow. x is
  // limited to [0, 1], a NaN taking the low colour. The byte form truncates
  // each component toward zero.
  void GetColorAt(double x, Graphics::CRGBColor& color) const;
  // The same with red, green and blue in 0..1.
  void GetColorAt(double x, double& red, double& green, double& blue) const;

  // Hue in sextants, 0 up to 6 (0 red, 2 green, 4 blue; 0 for greys and
  // black), saturation 0..1, value 0..255 (the largest component).
  static void RGBToHSV(const Graphics::CRGBColor& color, double& hue, double& saturation, double& value);
  // Back to red, green and blue in the units of the value. A hue outside
  // 0..6 is taken at the nearer end of that range.
  static void HSVToRGB(double hue, double saturation, double value, double& red, double& green, double& blue);

 private:
  void Interpolate(double x, double& hue, double& saturation, double& value) const;

  double m_lowHue = 0.0;
  double m_lowSaturation = 0.0;
  double m_lowValue = 0.0;
  double m_highHue = 0.0;
  double m_highSaturation = 0.0;
  double m_highValue = 255.0;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
