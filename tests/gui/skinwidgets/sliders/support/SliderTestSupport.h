// Helpers of the slider and meter tests: solid pictures, a 32-bit canvas
// read back pixel by pixel, and a recorder of redraw rectangles.
#pragma once

#include "core/events/Command.h"
#include "graphics/drawers/Graphics2D.h"
#include "tests/graphics/images/support/ImageTestSupport.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace SliderTest {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;

constexpr uint32_t kPlain = 0xFFC00000;     // red
constexpr uint32_t kSelected = 0xFF00C000;  // green
constexpr uint32_t kThumb = 0xFF0000C0;     // blue
constexpr uint32_t kOther = 0xFFC0C000;     // another look

// Opaque pictures of one colour, kept alive for the test.
class CPictures {
 public:
  Pollux::Graphics::CSharedImage* Make(int width, int height, uint32_t colour) {
    m_images.emplace_back(ImageTest::MakeImage(width, height, colour));
    return m_images.back().get();
  }

 private:
  std::vector<std::unique_ptr<Pollux::Graphics::CSharedImage>> m_images;
};

// A canvas whose pixels read back as 0xRRGGBB (top row is y 0).
class CPixelCanvas : public ImageTest::CCanvas {
 public:
  CPixelCanvas(int width, int height) : CCanvas(width, height), m_width(width), m_height(height) {}
  uint32_t Pixel(int x, int y) const {
    return static_cast<const uint32_t*>(bits)[(m_height - 1 - y) * m_width + x] & 0xFFFFFF;
  }

 private:
  int m_width;
  int m_height;
};

inline uint32_t Rgb(uint32_t colour) { return colour & 0xFFFFFF; }

// The rectangles of a graphics object's redraw requests while it lives.
class CRedraws : public Pollux::Core::TIArgCommand<const C2DRectangle&> {
 public:
  explicit CRedraws(Pollux::Graphics::I2DGraphics& graphics) : m_graphics(graphics) {
    m_graphics.GetRedrawEvent().AddListener(*this);
  }
  ~CRedraws() override { m_graphics.GetRedrawEvent().RemoveListener(*this); }
  void Execute(const C2DRectangle& area) override { rectangles.push_back(area); }
  std::vector<C2DRectangle> rectangles;

 private:
  Pollux::Graphics::I2DGraphics& m_graphics;
};

}  // namespace SliderTest
