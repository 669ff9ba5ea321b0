// A curve display's sampling: the curve viewer's GetYPositionAt at 1,000
// pixel columns of the scope's "Waveform" curve (one second of 48 kHz
// samples in the display ring, axes -1..0 s and -1..1), with plain axes and
// with the x axis zoomed twice and a "log" response curve on the y axis.
// The floor, measured in the same loop, is the curve's own Evaluate at the
// same 1,000 abscissas; "ratio" is the viewer's time over the floor's (goal
// 1.5).
// Beside it, for information, the time of one ValueToPosition with the
// linear range, the log scale and the parameter's own position mapper.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/support/WaveformCurve.h"
#include "datamodel/controls/CurveViewer.h"
#include "datamodel/params/ParamValueCurve.h"

namespace {

using namespace Pollux;
using DataModel::Controls::CCurveViewer;
using DataModel::Controls::CParamViewerConfig;
using DataModel::Objects::CParamInfo;

const int kColumns = 1000;

// 0 plain axes; 1 x zoomed twice (at the middle), y with the "log" curve.
void Configure(CCurveViewer& viewer, int variant) {
  if (variant == 0) return;
  viewer.GetXAxis().SetZoom(2);
  viewer.GetXAxis().SetOffset(0.5);
  viewer.GetYAxis().SetResponseCurve(DataModel::Objects::kParamValueCurveLog);
}

void BM_CurveColumnsAgainstEvaluate(benchmark::State& state) {
  typedef std::chrono::steady_clock Clock;
  Bench::CWaveformCurve waveform;
  CCurveViewer viewer(waveform.curve);
  Configure(viewer, int(state.range(0)));
  std::vector<double> positions(kColumns), abscissas(kColumns);
  for (int i = 0; i < kColumns; ++i) {
    positions[i] = i / double(kColumns - 1);
    abscissas[i] = viewer.GetXAxis().PositionToValue(positions[i]);
  }
  const Math::IFunction& function = waveform.curve.GetValue();

  Clock::duration viewerTime{}, floorTime{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    double sum = 0.0;
    for (double x : positions) sum += viewer.GetYPositionAt(x, true);
    benchmark::DoNotOptimize(sum);
    const Clock::time_point middle = Clock::now();
    double floor = 0.0;
    for (double x : abscissas) floor += function.Evaluate(x);
    benchmark::DoNotOptimize(floor);
    floorTime += Clock::now() - middle;
    viewerTime += middle - start;
  }
  const double calls = double(state.iterations()) * kColumns;
  const double viewerNs = std::chrono::duration<double, std::nano>(viewerTime).count() / calls;
  const double floorNs = std::chrono::duration<double, std::nano>(floorTime).count() / calls;
  state.counters["viewer_ns"] = viewerNs;
  state.counters["evaluate_ns"] = floorNs;
  state.counters["ratio"] = floorNs > 0 ? viewerNs / floorNs : 0.0;
  state.SetLabel(state.range(0) == 0 ? "linear" : "x zoom 2, y log curve");
}
BENCHMARK(BM_CurveColumnsAgainstEvaluate)->Arg(0)->Arg(1);

// 0 linear range, 1 log scale, 2 the parameter's own (linear) mapper.
void BM_ValueToPosition(benchmark::State& state) {
  const int variant = int(state.range(0));
  CParamInfo info(2, 20, 20000, 20, "Frequency", "Hz", "", nullptr, nullptr);
  CParamViewerConfig mapping(info);
  mapping.SetUseParameterCurve(variant == 2);
  mapping.SetLogScale(variant == 1);
  std::vector<double> values(kColumns);
  for (int i = 0; i < kColumns; ++i) values[i] = 20.0 + 19980.0 * i / (kColumns - 1);
  for (auto _ : state) {
    double sum = 0.0;
    for (double v : values) sum += mapping.ValueToPosition(v, true);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["time/call"] = benchmark::Counter(double(state.iterations()) * kColumns,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(variant == 0 ? "linear" : variant == 1 ? "log scale" : "parameter curve");
}
BENCHMARK(BM_ValueToPosition)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
