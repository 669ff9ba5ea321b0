// What every pixel plotter shares: an opacity byte, and the coverage-weighted
// plots the anti-aliased algorithms make, built on the plotter's own Blend.
//
// A plotter writes its store unchecked; the algorithms keep their writes
// inside the clip box they are given (ClippedPlotter.h).
#pragma once

#include <cstdint>

namespace Pollux {
namespace Graphics {

// One channel blended towards another by a weight of 0 to 255:
// c + floor((n - c) w / 256), the floor of a negative product included
// (an arithmetic shift, without a branch on the product's sign).
static_assert((-257 >> 8) == -2, "right shifts of negative ints floor");
inline int BlendChannel(int current, int target, int weight) {
  const int product = (target - current) * weight;
  return current + (product >> 8);
}

// trunc(opacity x coverage) reduced to a byte.
inline uint8_t CoverageWeight(uint8_t opacity, float coverage) {
  return static_cast<uint8_t>(static_cast<int>(static_cast<float>(opacity) * coverage));
}

// Derived provides Put(x, y), which writes the colour as it is, and
// Blend(x, y, weight), which blends the colour into the pixel; a plotter on
// memory of its own size also hides Holds.
template <class Derived>
class TPixelPlotter {
 public:
  explicit TPixelPlotter(uint8_t opacity = 255) : m_opacity(opacity) {}

  uint8_t GetOpacity() const { return m_opacity; }
  // Whether (x, y) is a pixel of the store; the algorithms write no other.
  bool Holds(int x, int y) const {
    (void)x;
    (void)y;
    return true;
  }
  void SetOpacity(uint8_t opacity) { m_opacity = opacity; }
  // Blend, but nothing at all when the weight is 0; a store may do the
  // same without a branch.
  void BlendWeighted(int x, int y, uint8_t weight) {
    if (weight != 0) Self().Blend(x, y, weight);
  }

  // Blends with the weight of the coverage; nothing when that is 0.
  void Plot(int x, int y, float coverage) {
    const uint8_t weight = CoverageWeight(m_opacity, coverage);
    if (weight != 0) Self().Blend(x, y, weight);
  }
  // Two pixels whose weights add up to the opacity: (x, y + 1) takes the
  // fraction, (x, y) the rest.
  void PlotVerticalPair(int x, int y, float fraction) {
    const uint8_t below = CoverageWeight(m_opacity, fraction);
    const uint8_t rest = static_cast<uint8_t>(m_opacity - below);
    if (below != 0) Self().Blend(x, y + 1, below);
    if (rest != 0) Self().Blend(x, y, rest);
  }
  // The same across: (x + 1, y) takes the fraction.
  void PlotHorizontalPair(int x, int y, float fraction) {
    const uint8_t right = CoverageWeight(m_opacity, fraction);
    const uint8_t rest = static_cast<uint8_t>(m_opacity - right);
    if (right != 0) Self().Blend(x + 1, y, right);
    if (rest != 0) Self().Blend(x, y, rest);
  }

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }

  uint8_t m_opacity;
};

}  // namespace Graphics
}  // namespace Pollux
