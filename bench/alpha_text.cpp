// Text on 32-bit pictures: a 20-character label drawn through the alpha
// text renderer (two scratch bitmaps, a copy of the area, two text outputs,
// one pass over the area) into a 1,000 x 300 32-bit DIB section, against
// the floor measured in the same run: plain TextOutA of the same label on
// the same DIB, which leaves alpha 0 where it writes.
//
// Goal: at most 3 times the floor per label.
#include "bench/support/Labels.h"
#include "bench/support/RatioReporter.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/text/AlphaTextRenderer.h"
#include "graphics/text/SharedFont.h"

#include <memory>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 300;
constexpr int kColumns = 8;
constexpr int kRowHeight = 14;

Pollux::Core::C2DPoint LabelPosition(int i) {
  return Pollux::Core::C2DPoint((i % kColumns) * (kWidth / kColumns), (i / kColumns % (kHeight / kRowHeight)) * kRowHeight);
}

// Draws every label per iteration through draw(surface, label, position),
// white on the picture with a transparent background, as a skin's labels.
template <class Draw>
void DrawLabels(benchmark::State& state, Draw draw) {
  Pollux::Graphics::CDIBBitmap bitmap(Pollux::Core::C2DSize(kWidth, kHeight), 32);
  std::unique_ptr<Pollux::Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
  auto* target = dynamic_cast<Pollux::Graphics::CDrawSurface*>(surface.get());
  if (target == nullptr) {
    state.SkipWithError("no bitmap surface");
    return;
  }
  Pollux::Graphics::CSharedFont font(Pollux::Graphics::GetFontManager(), Bench::LabelFont());
  target->SetFont(font);
  target->SetColor(Pollux::Graphics::CRGBColor(240, 240, 240));
  target->SetTextBackgroundTransparent(true);
  const std::vector<std::string>& labels = Bench::Labels();
  for (auto _ : state) {
    for (int i = 0; i < Bench::kLabelCount; ++i) draw(*target, labels[i].c_str(), LabelPosition(i));
  }
  Bench::SetItemsPerIteration(state, Bench::kLabelCount);
}

void BM_AlphaText(benchmark::State& state) {
  DrawLabels(state, [](Pollux::Graphics::CDrawSurface& surface, const char* label, Pollux::Core::C2DPoint at) {
    Pollux::Graphics::CAlphaTextRenderer renderer(surface);
    renderer.DrawText(label, at);
  });
}

void BM_TextOut(benchmark::State& state) {
  DrawLabels(state, [](Pollux::Graphics::CDrawSurface& surface, const char* label, Pollux::Core::C2DPoint at) {
    TextOutA(surface.GetHandle(), at.x, at.y, label, 20);
  });
}

}  // namespace

BENCHMARK(BM_AlphaText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextOut)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_AlphaText", "BM_TextOut"}}, "label");
}
