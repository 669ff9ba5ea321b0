// The scope's "Waveform" curve as the display benchmarks draw it: one second
// of a 220 Hz sine at 48 kHz in the display ring, read from the oldest
// sample to the newest, on the scope's axes (x -1..0 s, y -1..1).
#pragma once

#include "datamodel/capture/CaptureFunction.h"
#include "math/tables/CircularLUTFunction.h"

#include <cmath>

namespace Bench {

constexpr int kWaveformSamples = 48000;

struct CWaveformCurve {
  CWaveformCurve() : table(kWaveformSamples) {
    table.GetTable().SetMin(-1.0f);
    table.GetTable().SetMax(0.0f);
    for (int t = 0; t < kWaveformSamples; ++t)
      table.Write(float(0.8 * std::sin(2.0 * M_PI * 220.0 * t / kWaveformSamples)));
    table.SetOffset(table.GetCurrentIndex());
    table.SetLimit(table.GetCurrentIndex());
    using Pollux::DataModel::Objects::CParamInfo;
    curve.GetCurveInfo().SetXInfo(CParamInfo(2, -1, 0, 0, "Time", "s", "", nullptr, nullptr));
    curve.GetCurveInfo().SetYInfo(CParamInfo(2, -1, 1, 0, "Value", "", "", nullptr, nullptr));
  }
  Pollux::Math::CFloatCircularLUTFunction table;
  Pollux::DataModel::Objects::CConstCaptureCurve curve{&table, false};
};

}  // namespace Bench
