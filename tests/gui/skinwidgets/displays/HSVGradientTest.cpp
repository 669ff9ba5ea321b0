/*
 * Checks a two-colour gradient that blends in hue, saturation and value rather than in red, green
 * and blue. Two helpers build a gradient from its end colours and read one position as bytes; the
 * tests go through them or call the static conversions directly. Hue runs on a scale of 0 to 6,
 * saturation from 0 to 1, and value keeps the 0 to 255 scale of the colour bytes. The output
 * variables start at values no test expects, so a component left unwritten makes a check fail.
 */
#include "gui/skinwidgets/displays/HSVGradient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Pollux::DataModel::GUIWidgets::CHSVGradient;
using Pollux::Graphics::CRGBColor;

CRGBColor ColorAt(const CHSVGradient& gradient, double x) {
  CRGBColor color(1, 2, 3);
  gradient.GetColorAt(x, color);
  return color;
}

CHSVGradient Gradient(CRGBColor low, CRGBColor high) {
  CHSVGradient gradient;
  gradient.SetLowColor(low);
  gradient.SetHighColor(high);
  return gradient;
}

// Halfway, the value is 127.5 and the byte form drops the fraction, giving 127 rather than 128.
TEST(HSVGradientTest, DefaultRunsFromBlackToWhiteTruncatingToBytes) {
  const CHSVGradient gradient;
  EXPECT_EQ(ColorAt(gradient, 0.0), CRGBColor(0, 0, 0));
  EXPECT_EQ(ColorAt(gradient, 0.5), CRGBColor(127, 127, 127));
  EXPECT_EQ(ColorAt(gradient, 1.0), CRGBColor(255, 255, 255));
}

TEST(HSVGradientTest, InterpolatesInHueWithoutWrapping) {
  // Red (hue 0) to blue (hue 4) passes green (hue 2), not magenta.
  const CHSVGradient redToBlue = Gradient(CRGBColor(255, 0, 0), CRGBColor(0, 0, 255));
  EXPECT_EQ(ColorAt(redToBlue, 0.5), CRGBColor(0, 255, 0));
  // A quarter of the way from hue 0 to hue 4 is hue 1, yellow; three quarters is hue 3, cyan.
  EXPECT_EQ(ColorAt(redToBlue, 0.25), CRGBColor(255, 255, 0));
  EXPECT_EQ(ColorAt(redToBlue, 0.75), CRGBColor(0, 255, 255));
  // Magenta (hue 5) to orange (hue 0.5): the middle, hue 2.75, is between
  // green and cyan.
  const CHSVGradient magentaToOrange = Gradient(CRGBColor(255, 0, 255), CRGBColor(255, 127, 0));
  const CRGBColor middle = ColorAt(magentaToOrange, 0.5);
  EXPECT_EQ(middle.red, 0);
  EXPECT_EQ(middle.green, 255);
  // Hue 2.75 lies three quarters of the way from green to cyan, so blue is near 190; the loose
  // bound leaves room for rounding.
  EXPECT_GT(middle.blue, 150);
}

TEST(HSVGradientTest, ConvertsColoursToHueSaturationAndValue) {
  struct Case {
    CRGBColor color;
    double hue, saturation, value;
  };
  const Case cases[] = {
      {CRGBColor(128, 128, 128), 0.0, 0.0, 128.0},  // grey
      {CRGBColor(0, 0, 0), 0.0, 0.0, 0.0},
      {CRGBColor(255, 0, 0), 0.0, 1.0, 255.0},
      {CRGBColor(0, 255, 0), 2.0, 1.0, 255.0},
      {CRGBColor(0, 0, 255), 4.0, 1.0, 255.0},
      {CRGBColor(255, 0, 255), 5.0, 1.0, 255.0},    // tie of red and blue: red
      {CRGBColor(255, 255, 0), 1.0, 1.0, 255.0},    // tie of red and green: red
      {CRGBColor(0, 200, 200), 3.0, 1.0, 200.0},    // tie of green and blue: green
      {CRGBColor(200, 100, 50), 1.0 / 3.0, 0.75, 200.0},
  };
  for (const Case& c : cases) {
    double hue = -1, saturation = -1, value = -1;
    // For (200, 100, 50) the spread is 150, so hue is (100 - 50) / 150 = 1/3, saturation 150 / 200
    // = 0.75 and value 200.
    CHSVGradient::RGBToHSV(c.color, hue, saturation, value);
    EXPECT_DOUBLE_EQ(hue, c.hue) << int(c.color.red) << "," << int(c.color.green) << "," << int(c.color.blue);
    EXPECT_DOUBLE_EQ(saturation, c.saturation);
    EXPECT_DOUBLE_EQ(value, c.value);
    double red, green, blue;
    // Converting back must restore the colour on the same 0 to 255 scale, within rounding error,
    // since nothing is truncated here.
    CHSVGradient::HSVToRGB(hue, saturation, value, red, green, blue);
    EXPECT_NEAR(red, c.color.red, 1e-9);
    EXPECT_NEAR(green, c.color.green, 1e-9);
    EXPECT_NEAR(blue, c.color.blue, 1e-9);
  }
}

TEST(HSVGradientTest, DoubleFormRunsFromZeroToOne) {
  const CHSVGradient gradient;
  double red = -1, green = -1, blue = -1;
  gradient.GetColorAt(1.0, red, green, blue);
  EXPECT_EQ(red, 1.0);
  EXPECT_EQ(green, 1.0);
  EXPECT_EQ(blue, 1.0);
  const CHSVGradient redToBlue = Gradient(CRGBColor(255, 0, 0), CRGBColor(0, 0, 255));
  redToBlue.GetColorAt(0.5, red, green, blue);
  EXPECT_DOUBLE_EQ(red, 0.0);
  EXPECT_DOUBLE_EQ(green, 1.0);
  EXPECT_DOUBLE_EQ(blue, 0.0);
}

TEST(HSVGradientTest, PositionsOutsideTheRangeTakeTheNearerColour) {
  const CRGBColor low(200, 100, 0), high(0, 0, 120);
  const CHSVGradient gradient = Gradient(low, high);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ColorAt(gradient, -0.5), low);
  EXPECT_EQ(ColorAt(gradient, 1.5), high);
  // NaN compares false with both ends of the range, yet it must still give a definite colour: the
  // low one.
  EXPECT_EQ(ColorAt(gradient, nan), low);
  EXPECT_EQ(ColorAt(gradient, -std::numeric_limits<double>::infinity()), low);
  EXPECT_EQ(ColorAt(gradient, std::numeric_limits<double>::infinity()), high);
  double red = nan, green = nan, blue = nan;
  gradient.GetColorAt(nan, red, green, blue);
  EXPECT_NEAR(red, 200 / 255.0, 1e-12);
  EXPECT_NEAR(green, 100 / 255.0, 1e-12);
  EXPECT_NEAR(blue, 0.0, 1e-12);
}

TEST(HSVGradientTest, EveryComponentIsSetForAnyHue) {
  // Hues past either end of 0..6, 6 itself included, are taken at that end.
  for (double hue : {-1.0, 0.0, 5.999, 6.0, 7.5, std::numeric_limits<double>::quiet_NaN()}) {
    // Starting below zero makes the lower bounds below catch a component that no hue case assigns.
    double red = -1, green = -1, blue = -1;
    CHSVGradient::HSVToRGB(hue, 1.0, 100.0, red, green, blue);
    EXPECT_GE(red, 0.0) << hue;
    EXPECT_GE(green, 0.0) << hue;
    EXPECT_GE(blue, 0.0) << hue;
    EXPECT_LE(std::max(red, std::max(green, blue)), 100.0) << hue;
  }
}

}  // namespace
