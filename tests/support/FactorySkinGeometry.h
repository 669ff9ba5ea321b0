// The factory skin's geometry and colours (data/Skins/default.xml, its
// header comment), as pictures of the editor show them: the tests of the
// skin and of the host program's editor command read their pixels by it.
#pragma once

#include <cstdint>

namespace FactorySkin {

// Pixels as the test drivers read them: 0xAARRGGBB.
constexpr uint32_t kWaveformColour = 0xFF00FF00;
constexpr uint32_t kHistogramColour = 0xFFFF8000;
constexpr uint32_t kBackgroundColour = 0xFF18202C;

struct Rect {
  int x, y, width, height;
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr Rect kWaveformRect{20, 40, 600, 200};
constexpr Rect kHistogramRect{20, 260, 600, 120};
// The third control of the row ("dsp.input2", View Mode).
constexpr Rect kViewModeControl{192, 424, 84, 20};

}  // namespace FactorySkin
