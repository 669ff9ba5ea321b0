// Graduations: a 1,000-pixel RULER on a continuous axis (one position per
// pixel, so a label at nearly every pixel: the worst case), 1,000 labels
// drawn onto a 1,000 x 20 32-bit DIB section, against the floor measured in
// the same run: the same 1,000 label texts already formatted, drawn by the
// same transparent text drawer with the same font at the same points. The
// difference is the walk and formatting each value through the parameter
// text viewer. Goal: at most 1.3 times the floor per label.
// For information: a continuous 1,000 x 300 GRID (a main line on every
// column and every row), per line drawn: 1,302 lines, the two origin lines
// and column 0 and row 299 once more (the first step beyond each rounds
// onto them).
#include "bench/support/DibTarget.h"
#include "bench/support/Labels.h"
#include "bench/support/RatioReporter.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/capture/CaptureText.h"
#include "datamodel/controls/ParamTextViewer.h"
#include "datamodel/controls/ParamViewerConfig.h"
#include "graphics/drawers/TextDrawer.h"
#include "graphics/text/SharedFont.h"
#include "gui/skinwidgets/displays/Grid.h"
#include "gui/skinwidgets/displays/Ruler.h"

#include <string>
#include <vector>

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::DataModel::Objects::CParamInfo;

constexpr int kWidth = 1000;
constexpr int kHeight = 20;

// The axis of the ruler: a real parameter 0 ... 2,000 ms whose default is 0.
CParamInfo RulerAxis() { return CParamInfo(2, 0, 2000, 0, "Delay", "ms", "", nullptr, nullptr); }

void BM_Ruler(benchmark::State& state) {
  const CParamInfo info = RulerAxis();
  Pollux::DataModel::Controls::CParamViewerConfig axis(info);
  Pollux::DataModel::GUIWidgets::CGUIRulerGraphics ruler(axis);
  const Pollux::Graphics::CSharedFont font(Pollux::Graphics::GetFontManager(), Bench::LabelFont());
  ruler.SetFont(font);
  ruler.SetTextColor(Pollux::Graphics::CRGBColor(240, 240, 240));
  ruler.SetSize(C2DSize(kWidth, kHeight));
  Bench::CDibTarget target(kWidth, kHeight);
  for (auto _ : state) {
    // As the light widget does around its graphics.
    target.surface->SaveState();
    ruler.Draw(*target.surface, nullptr);
    target.surface->RestoreState();
  }
  Bench::SetItemsPerIteration(state, kWidth);
}

// The ruler's labels: text and top-left corner, in drawing order (the
// origin's label at position 0, then positions k / 999 rightwards).
struct CLabel {
  std::string text;
  C2DPoint corner;
};

std::vector<CLabel> RulerLabels(const Pollux::Graphics::IFont& font) {
  Pollux::DataModel::Objects::CCaptureParam value;
  value.GetParamInfo().CopyFrom(RulerAxis());
  Pollux::DataModel::Controls::CParamTextViewer text(value);
  Pollux::Graphics::CTextDrawer drawer(text);
  drawer.SetFont(font);
  const CParamInfo info = RulerAxis();
  Pollux::DataModel::Controls::CParamViewerConfig axis(info);
  std::vector<CLabel> labels;
  for (int k = 0; k < kWidth; ++k) {
    const double w = double(k) / (kWidth - 1);
    value.SetValue(axis.PositionToValue(w));
    const int x = int(w * (kWidth - 1) + 0.5) - drawer.GetSize().width / 2;
    labels.push_back({text.GetValue(), C2DPoint(x, 0)});
  }
  return labels;
}

void BM_PreformattedLabels(benchmark::State& state) {
  const Pollux::Graphics::CSharedFont font(Pollux::Graphics::GetFontManager(), Bench::LabelFont());
  const std::vector<CLabel> labels = RulerLabels(font);
  Pollux::DataModel::CCaptureText text;
  Pollux::Graphics::CTextDrawer drawer(text);
  drawer.SetTransparent(true);
  drawer.SetFont(font);
  drawer.SetTextColor(Pollux::Graphics::CRGBColor(240, 240, 240));
  Bench::CDibTarget target(kWidth, kHeight);
  for (auto _ : state) {
    target.surface->SaveState();
    C2DPoint at(0, 0);
    for (const CLabel& label : labels) {
      text.SetValue(label.text.c_str());
      target.surface->OffsetOrigin(C2DVector(label.corner.x - at.x, label.corner.y - at.y));
      at = label.corner;
      drawer.Draw(*target.surface, nullptr);
    }
    target.surface->RestoreState();
  }
  Bench::SetItemsPerIteration(state, kWidth);
}

void BM_ContinuousGrid(benchmark::State& state) {
  const CParamInfo info(2, 0, 1, 0, "axis", "", "", nullptr, nullptr);
  Pollux::DataModel::Controls::CParamViewerConfig xAxis(info), yAxis(info);
  Pollux::DataModel::GUIWidgets::CGridGraphics grid(xAxis, yAxis);
  grid.SetColor(Pollux::Graphics::CRGBColor(60, 60, 60));
  grid.SetOriginColor(Pollux::Graphics::CRGBColor(200, 200, 200));
  grid.SetSize(C2DSize(kWidth, 300));
  Bench::CDibTarget target(kWidth, 300);
  for (auto _ : state) grid.Draw(*target.surface, nullptr);
  Bench::SetItemsPerIteration(state, 1302);
}

}  // namespace

BENCHMARK(BM_Ruler)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreformattedLabels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContinuousGrid)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_Ruler", "BM_PreformattedLabels"}}, "label");
}
