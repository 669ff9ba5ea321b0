// A stereo channel of a mixer: gain, stereo spread (width) and pan applied
// frame by frame, with per-sample ramps when a block carries parameter
// changes; the result is metered per side (peak, peak hold and maximum, in
// dB) and the channel publishes three flat response curves of its gain.
//
// Inputs: "Gain" (-60 ... 60 dB), "Spread" and "Pan" (-100 ... 100 %),
// "Reset Max" (two-state). With s the spread, p the pan and g the gain, both
// as fractions and g linear:
//   L1 = L - s R,  R1 = R - s L
//   L' = (1 - p) n L1,  R' = (1 + p) n R1,  n = g / ((1 + |p|)(1 + |s|))
// so spread -100 % gives the mono average on both sides, +100 % the half
// difference, and pan +-100 % leaves one side about 159 dB down and the
// other at the gain; the louder side never exceeds the gain.
//
// Outputs: "Peak(L)", "Peak Hold(L)", "Max Peak(L)", then the same for R.
// The peak level falls 20 dB per 0.6 s; the peak-hold level holds 1.5 s and
// then falls 20 dB per 0.8 s; the maximum stays until "Reset Max" changes
// state (either way). Peak and hold read -60 ... 0 dB, the maximum -60 ...
// +10 dB. Curves "Frequency Response (Gain)", "... 1" and "... 2": the
// linear gain, and the left and right gains after pan (spread ignored),
// each set and flagged by SyncOutputs only when it changed.
//
// Until the first parameter update after Initialize the channel passes its
// input unchanged (gain 1, spread and pan 0); updates before Initialize
// change nothing. A copy carries the meters, their maxima and the output
// values, and starts again from the neutral settings. Process, the silent
// path, UpdateOutputs and SyncOutputs never allocate.
#pragma once

#include "core/containers/DynamicCollection.h"
#include "core/containers/PointersValueVector.h"
#include "dsp/algorithms/PeakEnvelopeFollower.h"
#include "dsp/filters/BaseCoreDSPFilter.h"
#include "dsp/filters/DynamicParamsValues.h"
#include "dsp/filters/FrameProcessor.h"
#include "math/functions/ConstantFunction.h"

namespace PluginsFilters {

class CStereoMixerChannel : public Pollux::Audio::DSP::CBaseCoreDSPFilter {
 public:
  typedef Pollux::Audio::DSP::Algorithm::TPeakEnvelopeFollower<float> CFollower;
  typedef Pollux::Audio::DSP::Algorithm::TMemPeakEnvelopeFollower<float, CFollower> CMemFollower;

  enum EParam { kGainParam = 0, kSpreadParam = 1, kPanParam = 2, kResetMaxParam = 3, kParamCount = 4 };
  enum EOutput {
    kPeakLeft = 0,
    kPeakHoldLeft = 1,
    kMaxPeakLeft = 2,
    kPeakRight = 3,
    kPeakHoldRight = 4,
    kMaxPeakRight = 5,
    kOutputCount = 6
  };
  enum ECurve { kGainCurve = 0, kLeftGainCurve = 1, kRightGainCurve = 2, kCurveCount = 3 };

  // The current values (order 0) or their per-sample differences (orders 1
  // and 2; the gain's is a ratio).
  struct CRampEntry {
    double gain;
    double spread;
    double pan;
  };

  CStereoMixerChannel();
  CStereoMixerChannel(const CStereoMixerChannel& other);
  CStereoMixerChannel& operator=(const CStereoMixerChannel&) = delete;
  ~CStereoMixerChannel() override;

  IFilter* Clone() const override;
  const Pollux::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
  const Pollux::Audio::DSP::IProcessInfo* GetProcessInfo() const override;
  // The longer of the two followers' hold plus a 70 dB fall; 189630 samples
  // at 44.1 kHz.
  int GetTailLength() const override;
  void SyncOutputs() override;
  const IParamsValues& GetOutputParamsValues() const override { return m_outputValues; }
  const ICurvesValues& GetOutputCurvesValues() const override { return m_curveValues; }
  IDirtyFlags& GetOutputCurvesDirty() override { return m_curveChanged; }

  // Frame-processor side (see TFrameProcessor).
  // Reads gain, spread and pan into ramp entry k, only from exactly four
  // values.
  void ReadParams(const Pollux::Containers::IConstValueVector<double>& values, int k);
  void UpdateNormalizedGain();
  // Inline: it runs once per frame.
  void ProcessFrame(float* frame) {
    const double s = m_ramp[0].spread;
    const double p = m_ramp[0].pan;
    const double g = m_normalizedGain;
    const double left = frame[0];
    const double right = frame[1];
    const float left1 = float(left - s * right);
    const float right1 = float(right - s * left);
    frame[0] = float((1.0 - p) * g * left1);
    frame[1] = float((1.0 + p) * g * right1);

    m_peakFollower.Process(frame);
    float* levels = m_peakFollower.envelopes.GetData();
    float* maxima = m_peakFollower.maxima.GetData();
    for (int i = 0; i < 2; ++i) maxima[i] = levels[i] > maxima[i] ? levels[i] : maxima[i];
    m_holdFollower.Process(levels);
  }
  void StepRamps(int orders);

  const CRampEntry& GetRamp(int k) const { return m_ramp[k]; }
  float GetNormalizedGain() const { return m_normalizedGain; }
  const CMemFollower& GetPeakFollower() const { return m_peakFollower; }
  const CFollower& GetHoldFollower() const { return m_holdFollower; }
  bool GetResetMaxState() const { return m_resetMaxState; }
  const Pollux::Math::CConstantFunction& GetResponse(int curve) const { return m_responses[curve]; }

 protected:
  void OnInitialize(const Pollux::Audio::DSP::CFilterSetup& setup) override;
  void OnInputParamsChanged(const Pollux::Containers::IConstValueVector<double>& values) override;
  void OnReset() override;
  void OnUpdateOutputs() override;
  void OnProcess(const Pollux::Containers::IConstVector<Pollux::Audio::DSP::IAudioStream>& inputs,
                 Pollux::Containers::IVector<Pollux::Audio::DSP::IAudioStream>& outputs, int sampleCount,
                 const Pollux::Audio::DSP::IConstFilterPropertiesVariations* variations) override;

 private:
  typedef Pollux::CoreUtilities::TDynamicCollection<Pollux::Core::CDirty, Pollux::Core::IDirty> CDirtyFlags;

  void ResetRamps();
  void WireCurves();

  Pollux::Audio::DSP::TFrameProcessor<CStereoMixerChannel> m_frameProcessor;
  CRampEntry m_ramp[3];
  CMemFollower m_peakFollower;
  CFollower m_holdFollower;
  bool m_resetMaxState = false;
  float m_normalizedGain = 1.0f;
  Pollux::Math::CConstantFunction m_responses[kCurveCount];
  Pollux::Containers::TPointersValueVector<Pollux::Math::IFunction> m_curveValues;
  CDirtyFlags m_curveChanged;
  Pollux::Audio::DSP::CDynamicParamsValues m_outputValues;
};

}  // namespace PluginsFilters
