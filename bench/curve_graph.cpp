// The curve graph drawing one second of the scope's "Waveform" at 48 kHz
// (axes -1..0 s and -1..1, the curve of bench/support/WaveformCurve.h) on
// a 1,000 x 300 graph at sample rate 48, so 48,000 points, anti-aliased,
// into a 32-bit DIB section through the software renderer. The floor,
// measured in the same run on the same kind of surface, is the least such a
// draw can do: the curve's own Evaluate at the same 48,000 abscissas plus
// one float DrawPolyline of the same 48,000 points, computed beforehand.
// Goal: the graph at most 1.2 times the floor.
//
// For information, against the floor of the same point count: sample rate 1
// (1,000 points), integer drawing, anti-aliased bars (48,000 lines from the
// y default), and the offscreen path, taken for a surface without pixels
// (the GDI surface on the same kind of DIB section): a cleared offscreen,
// the curve drawn into it, the offscreen blended onto the surface.
#include "bench/support/DibTarget.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/WaveformCurve.h"
#include "datamodel/controls/CurveViewer.h"
#include "graphics/surfaces/GdiDrawSurface.h"
#include "gui/skinwidgets/displays/CurveGraph.h"

#include <memory>
#include <vector>

namespace {

using Pollux::Core::C2DFloatPoint;
using Pollux::Core::C2DSize;
using Pollux::DataModel::Controls::CCurveViewer;
using Pollux::DataModel::GUIWidgets::CCurveGraphics;

constexpr int kWidth = 1000;
constexpr int kHeight = 300;
const Pollux::Graphics::CRGBColor kColor(80, 220, 120);

enum EVariant { kAntiAliased48, kAntiAliased1, kInteger48, kBars48, kOffscreen48 };

const char* const kVariantNames[] = {"anti-aliased, rate 48", "anti-aliased, rate 1", "integer, rate 48",
                                     "anti-aliased bars, rate 48", "offscreen, rate 48"};

// The GDI surface on a 32-bit DIB section: its pixels are not reported, so
// the graph draws through its offscreen.
struct CSurfaceWithoutPixels {
  CSurfaceWithoutPixels() : bitmap(C2DSize(kWidth, kHeight), 32) {
    HDC dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, bitmap.GetHandle());
    surface.reset(new Pollux::Graphics::CDrawSurface(dc));
  }
  ~CSurfaceWithoutPixels() {
    SelectObject(surface->GetHandle(), previous);
    surface.reset();
  }
  Pollux::Graphics::CDIBBitmap bitmap;
  HGDIOBJ previous = nullptr;
  std::unique_ptr<Pollux::Graphics::IDrawSurface> surface;
};

void SetPoints(benchmark::State& state, int points) {
  Bench::SetItemsPerIteration(state, points);
  state.counters["points"] = points;
}

void BM_CurveGraph(benchmark::State& state) {
  const EVariant variant = static_cast<EVariant>(state.range(0));
  Bench::CWaveformCurve waveform;
  CCurveViewer viewer(waveform.curve);
  CCurveGraphics graphics(viewer);
  graphics.SetSize(C2DSize(kWidth, kHeight));
  graphics.SetColor(kColor);
  graphics.SetAntiAlias(variant != kInteger48);
  graphics.SetBarGraph(variant == kBars48);
  graphics.SetSampleRate(variant == kAntiAliased1 ? 1.0f : 48.0f);

  Bench::CDibTarget target(kWidth, kHeight);
  CSurfaceWithoutPixels withoutPixels;
  Pollux::Graphics::IDrawSurface& surface = variant == kOffscreen48 ? *withoutPixels.surface : *target.surface;
  for (auto _ : state) graphics.Draw(surface, nullptr);
  SetPoints(state, variant == kAntiAliased1 ? kWidth : Bench::kWaveformSamples);
  state.SetLabel(kVariantNames[variant]);
}
BENCHMARK(BM_CurveGraph)
    ->Arg(kAntiAliased48)
    ->Arg(kAntiAliased1)
    ->Arg(kInteger48)
    ->Arg(kBars48)
    ->Arg(kOffscreen48)
    ->Unit(benchmark::kMicrosecond);

// The curve's Evaluate at the graph's abscissas, then the graph's points
// (worked out beforehand) in one float polyline.
void BM_EvaluateAndPolyline(benchmark::State& state) {
  const int count = int(state.range(0));
  const float rate = float(count) / kWidth;
  Bench::CWaveformCurve waveform;
  CCurveViewer viewer(waveform.curve);
  const Pollux::Math::IFunction& function = waveform.curve.GetValue();
  std::vector<double> abscissas(count);
  std::vector<C2DFloatPoint> points(count);
  const double step = double(1.0f / rate);
  double q = 0.0;
  for (int k = 0; k < count; ++k, q += step) {
    const double u = q / (kWidth - 1);
    abscissas[k] = viewer.GetXAxis().PositionToValue(u);
    const double v = viewer.GetYPositionAt(u, false);
    points[k] = C2DFloatPoint(float(q), float((kHeight - 1) - v * (kHeight - 1)));
  }

  Bench::CDibTarget target(kWidth, kHeight);
  target.surface->SetColor(kColor);
  for (auto _ : state) {
    double sum = 0.0;
    for (double x : abscissas) sum += function.Evaluate(x);
    benchmark::DoNotOptimize(sum);
    target.surface->DrawPolyline(points.data(), count);
  }
  SetPoints(state, count);
}
BENCHMARK(BM_EvaluateAndPolyline)->Arg(Bench::kWaveformSamples)->Arg(kWidth)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_CurveGraph", "BM_EvaluateAndPolyline"}}, "point", "points");
}
