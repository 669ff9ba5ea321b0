/*
 * Blends between two colours in hue, saturation and value. The setters convert each end once
 * through RGBToHSV; both GetColorAt forms interpolate the stored components and convert back
 * through HSVToRGB. Hue is counted in sextants from 0 to 6, saturation runs from 0 to 1, and value
 * keeps the byte range 0 to 255.
 */
#include "gui/skinwidgets/displays/HSVGradient.h"

#include <algorithm>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

// 1 / 255: a value of 0..255 brought to 0..1.
constexpr double kByteToUnit = 0.00392156862745098;

}  // namespace

void CHSVGradient::SetLowColor(const Graphics::CRGBColor& color) {
  RGBToHSV(color, m_lowHue, m_lowSaturation, m_lowValue);
}

void CHSVGradient::SetHighColor(const Graphics::CRGBColor& color) {
  RGBToHSV(color, m_highHue, m_highSaturation, m_highValue);
}

void CHSVGradient::Interpolate(double x, double& hue, double& saturation, double& value) const {
  // Written so that a NaN ends at 0.
  x = x > 0.0 ? x : 0.0;
  x = x < 1.0 ? x : 1.0;
  // Hue is blended as a plain number, without wrapping: from 5.5 to 0.5 the middle is 3, so the
  // blend passes through cyan, not red.
  hue = m_lowHue + (m_highHue - m_lowHue) * x;
  saturation = m_lowSaturation + (m_highSaturation - m_lowSaturation) * x;
  value = m_lowValue + (m_highValue - m_lowValue) * x;
}

void CHSVGradient::GetColorAt(double x, Graphics::CRGBColor& color) const {
  double hue, saturation, value;
  Interpolate(x, hue, saturation, value);
  double red, green, blue;
  HSVToRGB(hue, saturation, value, red, green, blue);
  // The casts drop the fraction: 127.5 becomes 127.
  color = Graphics::CRGBColor(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                              static_cast<unsigned char>(blue));
}

void CHSVGradient::GetColorAt(double x, double& red, double& green, double& blue) const {
  double hue, saturation, value;
  Interpolate(x, hue, saturation, value);
  // Every output is proportional to value, so scaling it beforehand brings all three channels to
  // 0..1.
  HSVToRGB(hue, saturation, value * kByteToUnit, red, green, blue);
}

void CHSVGradient::RGBToHSV(const Graphics::CRGBColor& color, double& hue, double& saturation, double& value) {
  const int r = color.red, g = color.green, b = color.blue;
  const int max = std::max(r, std::max(g, b));
  const int min = std::min(r, std::min(g, b));
  if (max == 0) {
    hue = saturation = value = 0.0;
    return;
  }
  value = max;
  const double d = max - min;
  saturation = d / max;
  if (max == min) {
    // Grey has no hue, yet the stored 0 still takes part in the blend: from grey to blue (4), the
    // middle has hue 2, a green.
    hue = 0.0;
    return;
  }
  // Ties go to red, then green.
  if (max == r) {
    hue = (g - b) / d;
  } else if (max == g) {
    hue = (b - r) / d + 2.0;
  } else {
    hue = (r - g) / d + 4.0;
  }
  // Red with more blue than green comes out negative: (255, 0, 128) gives about -0.5, stored as
  // 5.5.
  if (hue < 0.0) hue += 6.0;
}

void CHSVGradient::HSVToRGB(double hue, double saturation, double value, double& red, double& green,
                            double& blue) {
  if (saturation == 0.0) {
    red = green = blue = value;
    return;
  }
  // p is the smallest channel and d the spread above it: hue 0.5, saturation 1, value 200 give red
  // 200, green 100, blue 0.
  const double p = (1.0 - saturation) * value;
  const double d = value - p;
  // A hue out of range (6 itself, which rounding can reach) is taken at the
  // nearer end, so that every output is set.
  hue = hue > 0.0 ? (hue < 6.0 ? hue : 6.0) : 0.0;
  const int sextant = hue < 5.0 ? static_cast<int>(hue) : 5;
  switch (sextant) {
    case 0:
      red = value, green = p + d * hue, blue = p;
      break;
    case 1:
      red = p + d * (2.0 - hue), green = value, blue = p;
      break;
    case 2:
      red = p, green = value, blue = p + d * (hue - 2.0);
      break;
    case 3:
      red = p, green = p + d * (4.0 - hue), blue = value;
      break;
    case 4:
      red = p + d * (hue - 4.0), green = p, blue = value;
      break;
    default:
      red = value, green = p, blue = p + d * (6.0 - hue);
      break;
  }
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
