// The rectangle outline: nothing at 0 x 0, otherwise the outline over the
// whole size in its colour and line style with transparent gaps; a changed
// colour or style redraws it, an unchanged one does not; it is never hit.
#include "graphics/drawers/RectangleGraphics.h"
#include "tests/graphics/drawers/support/RecordingDrawSurface.h"
#include "tests/graphics/surfaces/support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DrawersTest::CRecordingDrawSurface;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Graphics::C2DRectangleGraphics;
using Pollux::Graphics::CRGBColor;
using Strings = std::vector<std::string>;
using Canvas = SurfaceTest::TSurfaceCanvas<CRecordingDrawSurface>;

// Collects the areas of the redraw requests. The object is itself the registered command, so it
// must come off the event before it is destroyed, and the graphics object must outlive it.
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

TEST(RectangleGraphics, DrawsNothingAtZeroByZero) {
  C2DRectangleGraphics outline;
  Canvas canvas(16, 16);
  outline.Draw(*canvas.surface, nullptr);
  // An empty log means that Draw stops before it sets any state, not merely that no pixel changes.
  EXPECT_TRUE(canvas.surface->log.empty());
  EXPECT_TRUE(canvas.pixels.Drawn().empty());
  EXPECT_FALSE(outline.HitTest(C2DPoint(0, 0)));
  EXPECT_TRUE(outline.IsTransparent());
}

TEST(RectangleGraphics, DrawsAWhiteSolidOrAStyledOutlineOverItsSize) {
  C2DRectangleGraphics outline;
  outline.SetSize(C2DSize(12, 6));
  {
    Canvas canvas(16, 16);
    outline.Draw(*canvas.surface, nullptr);
    // The log fixes the order too: background mode, colour and style are set before the outline
    // that depends on them.
    EXPECT_EQ(canvas.surface->log, (Strings{"transparent", "color 255,255,255", "style 0", "rectangle 0,0 12x6"}));
    // The whole border, nothing inside or beyond.
    const Strings drawn = canvas.pixels.Drawn();
    // Two rows of 12 plus two columns of 4, the corners being counted in the rows: 32 pixels.
    EXPECT_EQ(drawn.size(), 2u * 12 + 2u * 4);
    // In a 12 x 6 outline (11, 5) is the last corner pixel, and (12, 0) is the first column beyond
    // it.
    EXPECT_EQ(canvas.pixels.At(11, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(canvas.pixels.At(5, 3), 0u);
    EXPECT_EQ(canvas.pixels.At(12, 0), 0u);
  }
  outline.SetColor(CRGBColor(255, 0, 0));
  outline.SetLineStyle(Pollux::Graphics::kLineDash);
  EXPECT_EQ(outline.GetColor(), CRGBColor(255, 0, 0));
  EXPECT_EQ(outline.GetLineStyle(), Pollux::Graphics::kLineDash);
  outline.SetSize(C2DSize(40, 6));
  Canvas canvas(48, 16);
  outline.Draw(*canvas.surface, nullptr);
  EXPECT_EQ(canvas.surface->log, (Strings{"transparent", "color 255,0,0", "style 1", "rectangle 0,0 40x6"}));
  // Dashes along the top edge: drawn pixels and gaps left as they were.
  int drawn = 0;
  // The canvas starts at zero, so a gap stays 0 and a dash counts 1. A total strictly between 0
  // and 40 proves that the edge has both.
  for (int x = 0; x < 40; ++x) drawn += canvas.pixels.At(x, 0) != 0;
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 40);
}

TEST(RectangleGraphics, OnlyAChangedColourOrStyleRedrawsTheWhole) {
  C2DRectangleGraphics outline;
  outline.SetSize(C2DSize(12, 6));
  // Listens only once the size is set, so a request caused by SetSize is not collected.
  CRedraws redraws(outline);
  // White and solid are what a new outline starts with, so neither call is a change.
  outline.SetColor(CRGBColor(255, 255, 255));
  outline.SetLineStyle(Pollux::Graphics::kLineSolid);
  EXPECT_TRUE(redraws.rectangles.empty());
  outline.SetColor(CRGBColor(0, 255, 0));
  outline.SetLineStyle(Pollux::Graphics::kLineDot);
  // Each changed property asks for the full 12 x 6 by itself; the two requests are not merged into
  // one.
  EXPECT_EQ(redraws.rectangles, (std::vector<C2DRectangle>{C2DRectangle(0, 0, 12, 6), C2DRectangle(0, 0, 12, 6)}));
}

}  // namespace
