// The editor's picture: a tree of 200 opaque, unbuffered light widgets drawn
// by the root's recursive graphics onto an 800 x 600 32-bit DIB section's
// surface. The root (800 x 600, drawing nothing) holds 40 stacks placed on a
// grid; each stack is a 40 x 40 colour fill with two 40 x 40 text labels
// over it (their background, then their text), each label holding a
// 40 x 40 colour fill of its own: three levels, 200 widgets. The floor draws
// the same 200 graphics straight onto the same surface, in the same order,
// at the same places. Goal: at most 1.3 times the floor (the tree walk, each
// widget's origin, clip and region). For information: the same tree with a
// quarter of it buffered (ten whole stacks), drawn again without
// invalidation. One item is one picture of the whole tree.
#include "bench/support/DibTarget.h"
#include "bench/support/RatioReporter.h"
#include "core/objects/Value.h"
#include "graphics/drawers/ColorDrawer.h"
#include "graphics/drawers/TextDrawer.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::Graphics::I2DGraphics;
using Pollux::GUI::LightWidgets::CGraphicsLightWidget;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSide = 40;
constexpr int kStacks = 40;
constexpr int kColumns = 8;

// The 200 graphics with their places on the target, in drawing order, and
// the tree of widgets showing them (which owns neither).
class Scene {
 public:
  Scene() : root(&background, false) {
    background.SetSize(C2DSize(kWidth, kHeight));
    for (int stack = 0; stack < kStacks; ++stack) {
      const C2DPoint corner(20 + stack % kColumns * 100, 20 + stack / kColumns * 110);
      CGraphicsLightWidget* panel = Add(root, MakeFill(stack), corner, corner);
      for (int label = 0; label < 2; ++label) {
        CGraphicsLightWidget* text = Add(*panel, MakeLabel(stack * 2 + label), C2DPoint(0, 0), corner);
        Add(*text, MakeFill(stack * 2 + label + 1), C2DPoint(0, 0), corner);
      }
    }
  }

  // Buffers every widget of the first ten stacks.
  void BufferAQuarter() {
    for (size_t i = 0; i < widgets.size() / 4; ++i) widgets[i]->SetBuffered(true);
  }

  Pollux::Graphics::C2DEmptyGraphics background{true, false};
  CGraphicsLightWidget root;
  // The labels' texts outlive the labels.
  std::vector<std::unique_ptr<Pollux::Core::TValue<const char*>>> texts;
  std::vector<std::unique_ptr<I2DGraphics>> graphics;
  std::vector<C2DPoint> places;
  std::vector<std::unique_ptr<CGraphicsLightWidget>> widgets;

 private:
  I2DGraphics* MakeFill(int seed) {
    return new Pollux::Graphics::CColorDrawer(Pollux::Graphics::CRGBColor(static_cast<unsigned char>(seed * 37),
                                                                          static_cast<unsigned char>(seed * 91),
                                                                          static_cast<unsigned char>(seed * 53)));
  }
  I2DGraphics* MakeLabel(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    texts.emplace_back(new Pollux::Core::TValue<const char*>(text));
    auto* label = new Pollux::Graphics::CTextDrawer(*texts.back());
    label->SetAutoSize(false);
    label->SetBackgroundColor(Pollux::Graphics::CRGBColor(240, 240, 240));
    return label;
  }
  CGraphicsLightWidget* Add(Pollux::GUI::ILightWidget& parent, I2DGraphics* content, const C2DPoint& position,
                            const C2DPoint& place) {
    content->SetSize(C2DSize(kSide, kSide));
    graphics.emplace_back(content);
    places.push_back(place);
    widgets.emplace_back(new CGraphicsLightWidget(content, false));
    widgets.back()->SetPosition(position);
    parent.AddChild(widgets.back().get(), false);
    return widgets.back().get();
  }
};

void DrawTree(benchmark::State& state, bool quarterBuffered) {
  Scene scene;
  if (quarterBuffered) scene.BufferAQuarter();
  Bench::CDibTarget target(kWidth, kHeight);
  // The first picture fills the buffers.
  scene.root.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
  for (auto _ : state) scene.root.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
  benchmark::DoNotOptimize(target.bits[0]);
}

void BM_LightWidgetTree(benchmark::State& state) { DrawTree(state, false); }

void BM_LightWidgetTreeQuarterBuffered(benchmark::State& state) { DrawTree(state, true); }

void BM_GraphicsStraight(benchmark::State& state) {
  Scene scene;
  Bench::CDibTarget target(kWidth, kHeight);
  Pollux::Graphics::IDrawSurface& surface = *target.surface;
  for (auto _ : state) {
    for (size_t i = 0; i < scene.graphics.size(); ++i) {
      const C2DPoint place = scene.places[i];
      surface.OffsetOrigin(C2DVector(place.x, place.y));
      scene.graphics[i]->Draw(surface, nullptr);
      surface.OffsetOrigin(C2DVector(-place.x, -place.y));
    }
  }
  benchmark::DoNotOptimize(target.bits[0]);
}

}  // namespace

BENCHMARK(BM_LightWidgetTree);
BENCHMARK(BM_LightWidgetTreeQuarterBuffered);
BENCHMARK(BM_GraphicsStraight);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(
      argc, argv,
      {{"BM_LightWidgetTree", "BM_GraphicsStraight"}, {"BM_LightWidgetTreeQuarterBuffered", "BM_GraphicsStraight"}},
      "picture");
}
