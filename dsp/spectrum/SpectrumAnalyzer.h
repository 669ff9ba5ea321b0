// A filter that measures the frequency content of one or more audio
// channels and publishes, per channel, the current spectrum ("Instant
// Spectrum") and a peak-hold spectrum ("Max Spectrum"), both in dB over
// frequency in Hz. It has one audio input per channel, no audio output, and
// never alters audio. With two or more channels the curves are named
// "Instant Spectrum(0)", "Max Spectrum(0)", "Instant Spectrum(1)", ... in
// that order.
//
// Each channel is analysed by its own TFFTAnalyzer, configured from the
// seven parameters whenever they change (at the sample rate of the last
// Initialize; nothing happens before a rate is known). Parameter values are
// held to their ranges first, NaN counting as the default:
//   Precision   N = the power of two nearest 2^(Precision + 4) sr/44100
//               (2048 at 44.1 and 48 kHz for 7), at least 16
//   Speed       frames m so that a spectrum comes at least
//               Speed 0.095 + 1 times a second
//   Attack, Release   smoothing times in ms
//   Peak Reset  fall of the max curve in dB/s
//   Abs Threshold, Rel Threshold   gates (switched on by the first update)
// Levels of gated bins read -200 dB.
//
// UpdateOutputs turns new analysis into tables; SyncOutputs copies them into
// the published curves and sets their dirty flags. The two must not run at
// the same time; readers only ever see the published curves. Processing,
// updating, syncing and resetting allocate nothing; a parameter change
// allocates only when it needs larger buffers than any used before (buffers
// keep their capacity when the FFT shrinks).
//
// Each construction (and copy) reseeds the process-wide C random generator
// and draws one start offset for its analysers, so that separate instances
// complete their frames at different samples.
#pragma once

#include <vector>

#include "core/containers/DynamicCollection.h"
#include "core/containers/LookupTable.h"
#include "core/containers/PointersValueVector.h"
#include "dsp/filters/BaseCoreDSPFilter.h"
#include "dsp/spectrum/FFTAnalyzer.h"
#include "math/tables/LUTFunction.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Filters {

class CSpectrumAnalyzer : public CBaseCoreDSPFilter {
 public:
  typedef Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>> CTable;
  typedef Algorithm::TFFTAnalyzer<float, double, CTable> CAnalyzer;
  typedef Math::TLUTFunction<CTable> CCurve;

  enum EParam {
    kPrecisionParam = 0,     // 1 to 10, whole numbers
    kSpeedParam = 1,         // 0 to 200 %
    kAttackParam = 2,        // 0 to 5000 ms
    kReleaseParam = 3,       // 0 to 5000 ms
    kPeakResetParam = 4,     // 0 to 60 dB/s
    kAbsThresholdParam = 5,  // -120 to 0 dB
    kRelThresholdParam = 6,  // 0 to 100 %
    kParamCount = 7
  };

  // The level of gated bins, in dB.
  static constexpr double kFloor = -200.0;
  // Bins reach the one nearest this frequency, in Hz.
  static constexpr double kHighestFrequency = 22000.0;
  static constexpr int kSmallestFFT = 16;
  static constexpr int kLargestFFT = 1 << 24;

  struct CConfiguration {
    // At least 1: audio inputs and analysers.
    int channelCount = 1;
    // The "Instant Spectrum" frequency axis, in Hz.
    double minFrequency = 20.0;
    double maxFrequency = 22000.0;
    // The low end of both curves' gain axis, in dB.
    double minGain = -120.0;
  };

  explicit CSpectrumAnalyzer(const CConfiguration& configuration);
  // Copies every analyser with its state, the published curves and flags;
  // the copy draws its own start offset.
  CSpectrumAnalyzer(const CSpectrumAnalyzer& other);
  CSpectrumAnalyzer& operator=(const CSpectrumAnalyzer&) = delete;
  ~CSpectrumAnalyzer() override;

  IFilter* Clone() const override;
  const IConstFilterProductInfo& GetProductInfo() const override;
  // The base's initialisation; then the published curves get room for the
  // bins the analysers were configured with, so that publishing them does
  // not allocate until a later setting needs more bins.
  void Initialize(double sampleRate, const CFilterSetup& setup) override;
  const IProcessInfo* GetProcessInfo() const override { return &m_processInfo; }
  // The first analyser's tail: its release down to the floor or the max
  // curve's fall, whichever is longer, plus two frames.
  int GetTailLength() const override;
  void SyncOutputs() override;
  const ICurvesValues& GetOutputCurvesValues() const override { return m_curves; }
  IDirtyFlags& GetOutputCurvesDirty() override { return m_curvesDirty; }

  int GetChannelCount() const { return int(m_analyzers.size()); }
  CAnalyzer& GetAnalyzer(int channel) { return m_analyzers[std::size_t(channel)]; }
  const CAnalyzer& GetAnalyzer(int channel) const { return m_analyzers[std::size_t(channel)]; }
  const CConfiguration& GetConfiguration() const { return m_configuration; }

  // The FFT size for a Precision value at a sample rate (above 0).
  static int FFTSizeFor(double precision, double sampleRate);

 protected:
  void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
  void OnUpdateOutputs() override;
  void OnReset() override;
  void OnProcess(const Containers::IConstVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>& outputs,
                 int sampleCount, const IConstFilterPropertiesVariations* variations) override;

 private:
  typedef CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> CDirtyFlags;

  void BuildCurvesInfo();
  void Bind();

  CProcessInfo m_processInfo;
  std::vector<CAnalyzer> m_analyzers;
  // Instant and max curve of channel 0, of channel 1, ...
  Containers::TPointersValueVector<Math::IFunction> m_curves;
  CDirtyFlags m_curvesDirty;
  std::vector<CCurve> m_instantCurves;
  std::vector<CCurve> m_maxCurves;
  std::vector<unsigned char> m_newData;
  CConfiguration m_configuration;
};

}  // namespace Filters
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
