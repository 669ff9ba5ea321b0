// The spectrum analyzer filter on two channels, blocks of 512 samples, at
// Precision 7 and 10, Speed 100 and 200, 44.1 and 96 kHz (BM_Analyzer),
// against a floor in the same run (BM_Floor): a plain loop per channel doing
// the work the analysis requires: the windowed samples stored into every
// started frame, the package's RealDFT on every completed frame and the
// smoothing of its bins into the spectrum, with the same frame size, frame
// count and factors as the filter. Both report the time per stereo sample;
// the table at the end gives the ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "dsp/fft/FFT.h"
#include "dsp/spectrum/SpectrumAnalyzer.h"
#include "dsp/streams/AudioStreams.h"
#include "dsp/streams/EmptyStreams.h"

namespace {

using namespace Pollux::Audio::DSP;
using Filters::CSpectrumAnalyzer;

const int kBlock = 512;
const int kSignalLength = 1 << 16;

// Two channels of a test signal: a few sines and a little noise.
struct CSignal {
  CSignal() : left(kSignalLength), right(kSignalLength) {
    unsigned noise = 1;
    for (int t = 0; t < kSignalLength; ++t) {
      noise = noise * 1664525u + 1013904223u;
      const double n = (double(noise >> 8) / double(1 << 24) - 0.5) * 1e-3;
      left[std::size_t(t)] = float(0.5 * std::sin(0.031 * t) + 0.2 * std::sin(0.57 * t) + n);
      right[std::size_t(t)] = float(0.4 * std::sin(0.047 * t + 1.0) + 0.1 * std::sin(1.3 * t) - n);
    }
  }
  std::vector<float> left;
  std::vector<float> right;
};

const CSignal& Signal() {
  static const CSignal s_signal;
  return s_signal;
}

// A two-channel analyzer initialised at the rate with the case's settings.
struct CConfigured {
  CConfigured(double rate, double precision, double speed) : analyzer(Configuration()) {
    analyzer.Initialize(rate, CFilterSetup());
    CFilterProperties values;
    CopyFilterProperties(values, analyzer);
    values.GetParamsValues().SetValue(CSpectrumAnalyzer::kPrecisionParam, precision);
    values.GetParamsValues().SetValue(CSpectrumAnalyzer::kSpeedParam, speed);
    analyzer.UpdateInputs(values);
  }
  static CSpectrumAnalyzer::CConfiguration Configuration() {
    CSpectrumAnalyzer::CConfiguration configuration;
    configuration.channelCount = 2;
    return configuration;
  }
  CSpectrumAnalyzer analyzer;
};

void Report(benchmark::State& state) {
  state.counters["time/sample"] = benchmark::Counter(double(state.iterations()) * kBlock,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Bench::SetItemsPerIteration(state, kBlock);
}

void BM_Analyzer(benchmark::State& state) {
  CConfigured configured(double(state.range(2)), double(state.range(0)), double(state.range(1)));
  CSpectrumAnalyzer& analyzer = configured.analyzer;
  const CSignal& signal = Signal();
  float* channels[2] = {nullptr, nullptr};
  CAudioStreams inputs(channels, 2);
  CEmptyStreams outputs(0, 0);
  CProcessBlock block;
  block.inputs = &inputs;
  block.outputs = &outputs;
  block.sampleCount = kBlock;
  int position = 0;
  for (auto _ : state) {
    channels[0] = const_cast<float*>(signal.left.data()) + position;
    channels[1] = const_cast<float*>(signal.right.data()) + position;
    inputs.SetStreamChannels(channels, kBlock);
    analyzer.Process(block);
    position += kBlock;
    if (position + kBlock > kSignalLength) position = 0;
  }
  benchmark::DoNotOptimize(analyzer.GetAnalyzer(0).GetSpectrum().data);
  Report(state);
}

// The required work for one channel, written out plainly.
class CFloorChannel {
 public:
  CFloorChannel(const CSpectrumAnalyzer::CAnalyzer& settings)
      : m_n(settings.GetFFTSize()),
        m_window(std::size_t(m_n)),
        m_ip(std::size_t(std::sqrt(double(m_n))) + 2, 0),
        m_w(std::size_t(m_n)),
        m_spectrum(std::size_t(settings.GetSpectrum().size), 0.0f),
        m_attack(settings.GetAttackFactor()),
        m_release(settings.GetReleaseFactor()) {
    for (int i = 0; i < m_n; ++i) m_window[std::size_t(i)] = 0.5 - 0.5 * std::cos(i * 2.0 * M_PI / (m_n - 1));
    const int m = settings.GetFrameCount();
    for (int f = 0; f < m; ++f) {
      m_frames.emplace_back(std::size_t(m_n), 0.0);
      m_positions.push_back(-(m_n * f / m));
    }
  }

  void Run(const float* x, int count) {
    for (std::size_t f = 0; f < m_frames.size(); ++f) {
      double* frame = m_frames[f].data();
      int p = m_positions[f];
      for (int i = 0; i < count;) {
        if (p < 0) {
          const int wait = std::min(-p, count - i);
          p += wait;
          i += wait;
          continue;
        }
        const int run = std::min(m_n - p, count - i);
        for (int j = 0; j < run; ++j) frame[p + j] = double(x[i + j]) * m_window[std::size_t(p + j)];
        p += run;
        i += run;
        if (p == m_n) {
          Complete(frame);
          p = 0;
        }
      }
      m_positions[f] = p;
    }
  }

  const float* Spectrum() const { return m_spectrum.data(); }

 private:
  void Complete(double* a) {
    Pollux::Audio::DSP::Algorithm::RealDFT(m_n, 1, a, m_ip.data(), m_w.data());
    const int half = m_n / 2;
    const int bins = std::min(half + 1, int(m_spectrum.size()));
    const double scale = 4.0 / (double(m_n) * m_n);
    for (int k = 0; k < bins; ++k) {
      const double power = k == 0 ? a[0] * a[0] : k < half ? a[2 * k] * a[2 * k] + a[2 * k + 1] * a[2 * k + 1] : a[1] * a[1];
      const double u = double(float(power)) * scale;
      const float v = m_spectrum[std::size_t(k)];
      m_spectrum[std::size_t(k)] = float((v - u) * (v > u ? m_release : m_attack) + u);
    }
  }

  int m_n;
  std::vector<double> m_window;
  std::vector<int> m_ip;
  std::vector<double> m_w;
  std::vector<float> m_spectrum;
  float m_attack;
  float m_release;
  std::vector<std::vector<double>> m_frames;
  std::vector<int> m_positions;
};

void BM_Floor(benchmark::State& state) {
  CConfigured configured(double(state.range(2)), double(state.range(0)), double(state.range(1)));
  CFloorChannel left(configured.analyzer.GetAnalyzer(0)), right(configured.analyzer.GetAnalyzer(1));
  const CSignal& signal = Signal();
  int position = 0;
  for (auto _ : state) {
    left.Run(signal.left.data() + position, kBlock);
    right.Run(signal.right.data() + position, kBlock);
    position += kBlock;
    if (position + kBlock > kSignalLength) position = 0;
  }
  benchmark::DoNotOptimize(left.Spectrum());
  benchmark::DoNotOptimize(right.Spectrum());
  Report(state);
}

// A repetition lasts long enough to hold many whole frames on both sides
// (at Precision 10 a frame completes only every few blocks, so a repetition
// of a few milliseconds would be timed over more or fewer frames than its
// neighbours and the fastest one would be the one that finished the fewest).
constexpr double kRepetitionSeconds = 0.3;
constexpr int kRepetitions = 10;

// Each case on both sides, one after the other, so that a change in the
// machine's load between cases weighs on both alike.
void RegisterCases() {
  for (int precision : {7, 10})
    for (int speed : {100, 200})
      for (int rate : {44100, 96000})
        for (auto side : {std::make_pair("BM_Analyzer", &BM_Analyzer), std::make_pair("BM_Floor", &BM_Floor)})
          benchmark::RegisterBenchmark(side.first, side.second)
              ->Args({precision, speed, rate})
              ->ArgNames({"precision", "speed", "rate"})
              ->MinTime(kRepetitionSeconds)
              ->Repetitions(kRepetitions);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterCases();
  return Bench::RunWithRatios(argc, argv, {{"BM_Analyzer", "BM_Floor"}}, "stereo sample");
}
