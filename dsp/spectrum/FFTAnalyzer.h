// The short-time spectrum of one channel of audio, as two sampled functions
// of frequency in Hz: the current levels in dB (instantTable) and the held
// maxima, which fall at a set rate (maxTable).
//
// Samples go into m overlapping frames of N samples (a power of two), one
// started every N/m samples, each sample weighted by a symmetric Hann window.
// Each completed frame is transformed (real DFT); its power per bin,
// 4 |X[k]|^2 / N^2, is smoothed into the spectrum with the attack factor
// when it rises and the release factor when it falls. Update turns the
// spectrum into levels: a bin below the threshold (the floor power, and the
// absolute and relative thresholds when switched on) reads the floor. Bin k
// lies at k sr/N Hz; bins reach the one nearest the highest analysed
// frequency.
//
// Calling order: Configure before the first PushSample that should produce
// data; PushSample per sample; Update after a block; Reset when the owner
// resets. Configure sizes every buffer; PushSample, Update and Reset
// allocate nothing. With shrinkBuffers cleared, buffers keep their capacity
// when they shrink, so that a later Configure back to a size used before
// allocates nothing either. Not thread-safe: one thread drives an analyser.
#pragma once

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/containers/DynamicVector.h"
#include "dsp/spectrum/RealFFT.h"
#include "math/tables/LUTFunction.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

template <class TSample, class TCompute, class TTable>
class TFFTAnalyzer {
 public:
  typedef Math::TLUTFunction<TTable> CTableFunction;

  // One frame: its windowed samples, and the position of the next one (a
  // negative position counts the samples still to wait before it starts).
  class CFFTLocalData {
   public:
    CFFTLocalData() = default;
    // The copy works on its own buffer.
    CFFTLocalData(const CFFTLocalData& other) : buffer(other.buffer), position(other.position), data(buffer.data) {}
    CFFTLocalData& operator=(const CFFTLocalData& other) {
      if (this != &other) {
        buffer = other.buffer;
        position = other.position;
        data = buffer.data;
      }
      return *this;
    }

    Core::TDynamicVector<TCompute> buffer;
    int position = 0;
    // The buffer's storage.
    TCompute* data = nullptr;
  };

  TFFTAnalyzer() = default;
  // Copies every field: frames with their samples and positions, tables,
  // window and transform.
  TFFTAnalyzer(const TFFTAnalyzer&) = default;
  TFFTAnalyzer& operator=(const TFFTAnalyzer&) = default;

  // sampleRate in Hz (above 0), fftSize N a power of two of at least 2,
  // attack and release times in samples (0: the new value at once), m frames
  // (0 counts as 1), bins up to the one nearest highestFrequency Hz.
  void Configure(double sampleRate, int fftSize, double attack, double release, int frameCount,
                 double highestFrequency) {
    assert(sampleRate > 0.0 && fftSize >= 2 && (fftSize & (fftSize - 1)) == 0);
    if (frameCount < 1) frameCount = 1;

    const bool sizeChanged = fftSize != m_fftSize;
    if (sizeChanged || frameCount != m_frames.size) {
      m_fftSize = fftSize;
      needsUpdate = true;
      m_frames.SetSize(frameCount, shrinkBuffers);
      for (int w = 0; w < frameCount; ++w) {
        CFFTLocalData& frame = m_frames.data[w];
        frame.buffer.SetSize(fftSize, shrinkBuffers);
        frame.data = frame.buffer.data;
        frame.position = -int(std::int64_t(fftSize) * w / frameCount);
      }
      m_transform.SetCount(fftSize);
      if (m_window.size != fftSize) {
        m_window.SetSize(fftSize, shrinkBuffers);
        m_windowNormalizer = 0.0;
        for (int i = 0; i < fftSize; ++i) {
          m_window.data[i] = 0.5 - 0.5 * std::cos(i * (2.0 * M_PI) / (fftSize - 1));
          m_windowNormalizer += 1.0;
        }
      }
    }

    const int bins = int(fftSize / sampleRate * highestFrequency + 0.5) + 1;
    if (bins != instantTable.GetTable().GetCount()) {
      needsUpdate = true;
      // Bin k at k sr/N Hz.
      const double top = (bins - 1) * sampleRate / fftSize;
      for (CTableFunction* table : {&instantTable, &maxTable}) {
        table->GetTable().Resize(bins, shrinkBuffers);
        table->GetTable().SetMin(0.0);
        table->GetTable().SetMax(top);
        FillTable(*table, floorLevel);
      }
      m_spectrum.SetSize(bins, shrinkBuffers);
      std::fill(m_spectrum.data, m_spectrum.data + bins, TSample(0));
    }

    // After r samples of steady input the gap between the held and the new
    // power has shrunk to 1 %: 10^(-2 hop/r) per frame, hop = N/m.
    m_releaseTime = release;
    m_releaseFactor = SmoothingFactor(release, fftSize, frameCount);
    m_attackFactor = SmoothingFactor(attack, fftSize, frameCount);

    if (sizeChanged) {
      Reset();
      const TTable& instant = instantTable.GetTable();
      TTable& held = maxTable.GetTable();
      for (int k = 0; k < instant.GetCount(); ++k) held.Sample(k) = instant.Sample(k);
      held.RebuildGuards();
      needsUpdate = true;
    }
  }

  void PushSample(TSample x) {
    ++m_samplesSinceUpdate;
    const int n = m_fftSize;
    const TCompute* window = m_window.data;
    for (int w = 0; w < m_frames.size; ++w) {
      CFFTLocalData& frame = m_frames.data[w];
      int p = frame.position;
      if (p >= 0) frame.data[p] = TCompute(x) * window[p];
      if (++p == n) {
        p = 0;
        CompleteFrame(frame.data);
      }
      frame.position = p;
    }
  }

  // PushSample for count samples read at the stride (0 repeats one sample),
  // with the same result; the samples up to the next completed frame go into
  // each frame in one run.
  void PushSamples(const TSample* x, std::ptrdiff_t stride, int count) {
    if (count <= 0) return;
    m_samplesSinceUpdate += count;
    const int n = m_fftSize;
    const int frames = m_frames.size;
    const TCompute* window = m_window.data;
    for (int done = 0; done < count;) {
      int run = count - done;
      for (int w = 0; w < frames; ++w) run = std::min(run, n - m_frames.data[w].position);
      const TSample* from = x + done * stride;
      for (int w = 0; w < frames; ++w) {
        CFFTLocalData& frame = m_frames.data[w];
        const int p = frame.position;
        const int skip = p < 0 ? std::min(-p, run) : 0;
        const int stored = run - skip;
        if (stored > 0) {
          TCompute* to = frame.data + (p + skip);
          const TCompute* weights = window + (p + skip);
          const TSample* source = from + skip * stride;
          if (stride == 1) {
            for (int j = 0; j < stored; ++j) to[j] = TCompute(source[j]) * weights[j];
          } else {
            for (int j = 0; j < stored; ++j) to[j] = TCompute(source[j * stride]) * weights[j];
          }
        }
        frame.position = p + run;
      }
      for (int w = 0; w < frames; ++w) {
        CFFTLocalData& frame = m_frames.data[w];
        if (frame.position != n) continue;
        frame.position = 0;
        CompleteFrame(frame.data);
      }
      done += run;
    }
  }

  // Turns the spectrum into the two tables when anything changed since the
  // last time; true when it did.
  bool Update() {
    if (!needsUpdate) return false;
    needsUpdate = false;

    const int bins = instantTable.GetTable().GetCount();
    const double floorPower = std::pow(10.0, 2.0 * floorLevel / 20.0);
    double threshold = floorPower;
    if (absoluteThresholdOn) threshold = std::max(absoluteThreshold, threshold);
    if (relativeThresholdOn) {
      // relativeThreshold of the way from the floor to the peak, in dB.
      TSample peak = TSample(floorPower);
      for (int k = 0; k < bins; ++k) peak = std::max(peak, m_spectrum.data[k]);
      const double relative =
          std::pow(10.0, ((20.0 * std::log10(double(peak)) - 2.0 * floorLevel) * relativeThreshold + 2.0 * floorLevel) /
                             20.0);
      threshold = std::max(threshold, relative);
    }
    // Compared at the spectrum's precision, so that a threshold at the peak
    // keeps the peak.
    const TSample gate = TSample(threshold);

    TTable& instant = instantTable.GetTable();
    TTable& held = maxTable.GetTable();
    const double fall = peakDecay * double(m_samplesSinceUpdate);
    for (int k = 0; k < bins; ++k) {
      const TSample power = m_spectrum.data[k];
      const double level = power >= gate ? 20.0 * std::log10(double(power)) * 0.5 : floorLevel;
      held.Sample(k) = std::max(held.Sample(k) - fall, level);
      instant.Sample(k) = level;
    }
    instant.RebuildGuards();
    held.RebuildGuards();
    m_samplesSinceUpdate = 0;
    return true;
  }

  // Clears the spectrum and restarts every frame, frame w after
  // N w/m + N startOffset samples. The tables keep their values.
  void Reset() {
    std::fill(m_spectrum.data, m_spectrum.data + m_spectrum.size, TSample(0));
    const int m = m_frames.size;
    for (int w = 0; w < m; ++w) {
      CFFTLocalData& frame = m_frames.data[w];
      const std::int64_t length = frame.buffer.size;
      frame.position = -int(length * w / m + std::int64_t(length * startOffset));
    }
    m_samplesSinceUpdate = 0;
    needsUpdate = true;
  }

  // Samples after which silent input no longer changes the tables: the
  // release down to the floor (20 dB per release time), the fall of the held
  // maxima by |floor| dB, and two frames.
  int GetTailLength() const {
    const double depth = std::fabs(floorLevel);
    const double release = m_releaseTime * depth * 0.05;
    const double fall = peakDecay > 1e-5 ? depth / peakDecay : 0.0;
    const double tail = std::trunc(std::max(release, fall)) + 2.0 * m_fftSize;
    return tail < double(INT_MAX) ? int(tail) : INT_MAX;
  }

  int GetFFTSize() const { return m_fftSize; }
  int GetFrameCount() const { return m_frames.size; }
  const CFFTLocalData& GetFrame(int w) const { return m_frames.data[w]; }
  const Core::TDynamicVector<TSample>& GetSpectrum() const { return m_spectrum; }
  const Core::TDynamicVector<TCompute>& GetWindow() const { return m_window; }
  double GetWindowNormalizer() const { return m_windowNormalizer; }
  const TFFT<TCompute>& GetTransform() const { return m_transform; }
  float GetAttackFactor() const { return m_attackFactor; }
  float GetReleaseFactor() const { return m_releaseFactor; }
  std::int64_t GetSamplesSinceUpdate() const { return m_samplesSinceUpdate; }

  // Set by the owner.
  bool shrinkBuffers = true;
  // Fraction of N by which Reset delays every frame further, 0 to 1.
  double startOffset = 0.0;
  CTableFunction instantTable;
  CTableFunction maxTable;
  // The level of gated bins, in dB.
  double floorLevel = -120.0;
  // A power; used once absoluteThresholdOn is set.
  double absoluteThreshold = 0.0;
  // 0 to 1; used once relativeThresholdOn is set.
  double relativeThreshold = 0.0;
  // dB per sample by which the held maxima fall.
  double peakDecay = 0.0;
  bool absoluteThresholdOn = false;
  bool relativeThresholdOn = false;
  // Set by new spectrum data or settings, cleared by Update.
  bool needsUpdate = true;

 private:
  static float SmoothingFactor(double time, int fftSize, int frameCount) {
    if (time == 0.0) return 0.0f;
    return float(std::exp(-std::log(10.0) * fftSize / (frameCount * time * 0.5)));
  }

  static void FillTable(CTableFunction& table, double value) {
    TTable& t = table.GetTable();
    std::fill(t.GetEntries(), t.GetEntries() + t.GetEntriesCount(), value);
  }

  // Transforms a completed frame and smooths its powers into the spectrum.
  void CompleteFrame(TCompute* a) {
    needsUpdate = true;
    const int n = m_fftSize;
    m_transform.Forward(a);
    const int half = n / 2;
    const int bins = std::min(half + 1, m_spectrum.size);
    const double scale = 4.0 / (m_windowNormalizer * m_windowNormalizer);
    const float attack = m_attackFactor, release = m_releaseFactor;
    TSample* spectrum = m_spectrum.data;
    for (int k = 0; k < bins; ++k) {
      double power;
      if (k == 0)
        power = float(a[0] * a[0]);
      else if (k < half)
        power = float(a[2 * k] * a[2 * k] + a[2 * k + 1] * a[2 * k + 1]);
      else
        power = a[1] * a[1];
      const double u = power * scale;
      const TSample v = spectrum[k];
      const double factor = v > u ? release : attack;
      spectrum[k] = FlushDenormal(TSample((v - u) * factor + u));
    }
  }

  static float FlushDenormal(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7F800000u) == 0 ? 0.0f : x;
  }

  Core::TDynamicVector<TSample> m_spectrum;
  float m_attackFactor = 0.0f;
  float m_releaseFactor = 0.0f;
  // In samples.
  double m_releaseTime = 0.0;
  int m_fftSize = 0;
  std::int64_t m_samplesSinceUpdate = 0;
  Core::TDynamicVector<CFFTLocalData> m_frames;
  TFFT<TCompute> m_transform;
  Core::TDynamicVector<TCompute> m_window;
  double m_windowNormalizer = 0.0;
};

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
