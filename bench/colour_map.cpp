// The surface colour map: a 400 x 300 SURFACE_COLORMAP_2DPLOT at one cell
// per pixel (120,000 surface evaluations through the surface viewer, each
// coloured by the HSV gradient into the map's cell bitmap, stretched onto a
// 400 x 300 32-bit DIB section), against the floor measured in the same run:
// the same 120,000 evaluations of the same surface at the same x and y
// values, their z positions on the same z axis turned into colours by the
// same gradient and written straight into a 32-bit DIB section, plus one
// stretched draw of it onto the same target. Goal: at most 1.3 times the
// floor per cell.
#include "bench/support/DibTarget.h"
#include "bench/support/RatioReporter.h"
#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/controls/SurfaceViewer.h"
#include "graphics/bitmaps/Bitmap.h"
#include "gui/skinwidgets/displays/HSVGradient.h"
#include "gui/skinwidgets/displays/SurfaceColorMap.h"

#include <cstdint>
#include <vector>

namespace {

using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::DataModel::Objects::CParamInfo;
using Pollux::Graphics::CRGBColor;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A saddle, z = 4 (x - 1/2)(y - 1/2), over x and y in 0 ... 1.
class CSaddle : public Pollux::Math::IBinaryFunction {
 public:
  double Evaluate(double x, double y) const override { return 4.0 * (x - 0.5) * (y - 0.5); }
  IBinaryFunction* Clone() const override { return new CSaddle(*this); }
  const char* GetClassId() const override { return "{bench-saddle}"; }
  bool Serialize(Pollux::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Pollux::Serialization::IReadDataStream&) override { return true; }
};

// The captured saddle, z over -1 ... 1, its colours blue to yellow.
struct CSaddleSurface {
  CSaddleSurface() {
    surface.GetSurfaceInfo().SetXInfo(CParamInfo(2, 0, 1, 0, "x", "", "", nullptr, nullptr));
    surface.GetSurfaceInfo().SetYInfo(CParamInfo(2, 0, 1, 0, "y", "", "", nullptr, nullptr));
    surface.GetSurfaceInfo().SetZInfo(CParamInfo(2, -1, 1, 0, "z", "", "", nullptr, nullptr));
  }

  static const CRGBColor kLow;
  static const CRGBColor kHigh;
  CSaddle function;
  Pollux::DataModel::Objects::CConstCaptureSurface surface{&function, false};
};

const CRGBColor CSaddleSurface::kLow(20, 40, 200);
const CRGBColor CSaddleSurface::kHigh(250, 220, 30);

void BM_ColourMap(benchmark::State& state) {
  CSaddleSurface saddle;
  Pollux::DataModel::Controls::CSurfaceViewer viewer(saddle.surface);
  Pollux::DataModel::GUIWidgets::CGUISurfaceColorMapDrawer map(viewer);
  map.SetLowColor(CSaddleSurface::kLow);
  map.SetHighColor(CSaddleSurface::kHigh);
  map.SetSize(C2DSize(kWidth, kHeight));
  Bench::CDibTarget target(kWidth, kHeight);
  for (auto _ : state) map.Draw(*target.surface, nullptr);
  Bench::SetItemsPerIteration(state, kWidth * kHeight);
}

void BM_ColourCellsFloor(benchmark::State& state) {
  CSaddleSurface saddle;
  Pollux::DataModel::Controls::CSurfaceViewer viewer(saddle.surface);
  Pollux::DataModel::GUIWidgets::CHSVGradient gradient;
  gradient.SetLowColor(CSaddleSurface::kLow);
  gradient.SetHighColor(CSaddleSurface::kHigh);
  // The x and y values the map asks for (positions by repeated addition).
  std::vector<double> xs, ys;
  double position = 0.0;
  for (int i = 0; i < kWidth; ++i, position += 1.0 / (kWidth - 1))
    xs.push_back(viewer.GetXAxis().PositionToValue(position));
  position = 0.0;
  for (int j = 0; j < kHeight; ++j, position += 1.0 / (kHeight - 1))
    ys.push_back(viewer.GetYAxis().PositionToValue(position));
  const Pollux::Math::IBinaryFunction& function = saddle.surface.GetValue();
  const Pollux::DataModel::Controls::IParamViewerConfig& zAxis = viewer.GetZAxis();
  Pollux::Graphics::CDIBBitmap cells(C2DSize(kWidth, kHeight), 32);
  auto* bits = static_cast<uint32_t*>(cells.GetBits());
  Bench::CDibTarget target(kWidth, kHeight);
  const C2DRectangle whole(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    // Bottom-up rows: memory row j is y value j.
    uint32_t* pixel = bits;
    CRGBColor color;
    for (int j = 0; j < kHeight; ++j) {
      for (int i = 0; i < kWidth; ++i) {
        gradient.GetColorAt(zAxis.ValueToPosition(function.Evaluate(xs[i], ys[j]), true), color);
        *pixel++ = 0xFF000000u | (uint32_t(color.red) << 16) | (uint32_t(color.green) << 8) | color.blue;
      }
    }
    target.surface->DrawBitmapScaled(cells, whole, whole);
  }
  Bench::SetItemsPerIteration(state, kWidth * kHeight);
}

}  // namespace

BENCHMARK(BM_ColourMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColourCellsFloor)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_ColourMap", "BM_ColourCellsFloor"}}, "cell");
}
