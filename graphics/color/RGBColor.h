// A colour as three bytes in the order red, green, blue.
#pragma once

namespace Pollux {
namespace Graphics {

struct CRGBColor {
  unsigned char red = 0;
  unsigned char green = 0;
  unsigned char blue = 0;

  CRGBColor() = default;
  CRGBColor(unsigned char r, unsigned char g, unsigned char b) : red(r), green(g), blue(b) {}

  bool operator==(const CRGBColor& other) const {
    return red == other.red && green == other.green && blue == other.blue;
  }
  bool operator!=(const CRGBColor& other) const { return !(*this == other); }
};

// Colour arguments are three bytes, red first.
static_assert(sizeof(CRGBColor) == 3, "CRGBColor is three bytes: red, green, blue");

}  // namespace Graphics
}  // namespace Pollux
