// The scope engine: a one-channel filter that captures its input into a
// one-second display table and an amplitude histogram and publishes both, at
// the output refresh rate, as the curves "Waveform" and "Histogram". It
// produces no audio output.
//
// Each input sample goes through a delay line of up to 0.3 s ("Delay"), then
// into the display table (a spline ring, see CFloatCircularLUTFunction) and
// the histogram (151 bins over [-1, 1], counting the last second). How the
// display table is read depends on "View Mode":
//   Flow     a scrolling picture, the newest sample at x = 0;
//   Loop     a fixed picture overwritten from left to right;
//   Trigger  the picture ends at the latest crossing of "Trigger Value" in
//            "Trigger Direction" (Flow when the last second holds none).
// Toggling "Sync" clears the whole capture state.
//
// Per audio block the owner calls Process or ProcessSilentInput; when the
// output data sync is ready, UpdateOutputs (window and normalisation) and
// then SyncOutputs (copy into the published curves, dirty flags set).
// Readers on other threads only ever see the published curves.
//
// The tables are sized by Initialize; until then, and after an
// initialisation at a rate too low to give a sample per second, nothing is
// captured. The delay is kept in milliseconds and turned into samples at the
// rate in force, also when the rate changes later. Nothing on the audio path
// allocates.
#pragma once

#include "dsp/filters/BaseCoreDSPFilter.h"
#include "dsp/filters/OutputDataSync.h"
#include "core/containers/DynamicCollection.h"
#include "core/containers/PointersValueVector.h"
#include "math/tables/CircularBuffer.h"
#include "math/tables/CircularLUTFunction.h"
#include "math/functions/ConstantFunction.h"
#include "math/functions/FunctionsOperation.h"
#include "math/tables/Histogram.h"

namespace PluginsFilters {

class COscilloscope final : public Pollux::Audio::DSP::CBaseCoreDSPFilter {
 public:
  typedef Pollux::Math::CFloatCircularLUTFunction CDisplayTable;
  typedef Pollux::Math::CHistogram CHistogram;
  typedef Pollux::Core::TCircularBuffer<float> CDelayRing;

  enum EViewMode { kFlow = 0, kLoop = 1, kTrigger = 2 };
  enum ETriggerDirection { kTriggerUp = 0, kTriggerDown = 1 };

  static constexpr int kHistogramBins = 151;
  // Longest delay, in seconds; the delay ring holds this much input.
  static constexpr double kMaxDelaySeconds = 0.3;
  // Initialize refuses rates outside (0, kMaxSampleRate].
  static constexpr double kMaxSampleRate = 16777216.0;

  COscilloscope();
  // Copies the descriptions, the settings, the display table and the
  // histogram with their contents; the copy gets a new output data sync, an
  // empty delay line and empty published curves, and must be initialised
  // before it processes audio.
  COscilloscope(const COscilloscope& other);
  COscilloscope& operator=(const COscilloscope&) = delete;
  ~COscilloscope() override;

  IFilter* Clone() const override;
  const Pollux::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
  // One input channel ("In"), no output.
  const Pollux::Audio::DSP::IProcessInfo* GetProcessInfo() const override;
  // A sample rate that is not a number, not above 0 or above kMaxSampleRate
  // is refused: nothing changes.
  void Initialize(double sampleRate, const Pollux::Audio::DSP::CFilterSetup& setup) override;
  // One second of samples: the display table's length.
  int GetTailLength() const override;
  Pollux::Audio::DSP::IOutputDataSync* GetOutputDataSync() override { return &m_outputDataSync; }
  // Publishes the outputs that the last update prepared; nothing when no
  // update happened since the previous publication.
  void SyncOutputs() override;
  const ICurvesValues& GetOutputCurvesValues() const override { return m_outputCurves; }
  IDirtyFlags& GetOutputCurvesDirty() override { return m_outputCurvesDirty; }

  // The settings in force.
  int GetViewMode() const { return m_viewMode; }
  bool GetSync() const { return m_sync; }
  double GetDelayMilliseconds() const { return m_delayMilliseconds; }
  int GetDelay() const { return m_delay; }
  float GetTriggerValue() const { return m_triggerValue; }
  int GetTriggerDirection() const { return m_triggerDirection; }

  // The working state, read on the audio thread only.
  const CDisplayTable& GetDisplayTable() const { return m_display; }
  const CHistogram& GetHistogram() const { return m_histogram; }
  const CDelayRing& GetDelayRing() const { return m_delayRing; }
  bool IsOutputReady() const { return m_outputReady; }

 protected:
  void OnInputParamsChanged(const Pollux::Containers::IConstValueVector<double>& values) override;
  void ProcessSilence(int sampleCount) override;
  void OnUpdateOutputs() override;
  void OnInitialize(const Pollux::Audio::DSP::CFilterSetup& setup) override;
  void OnReset() override;
  void OnProcess(const Pollux::Containers::IConstVector<Pollux::Audio::DSP::IAudioStream>& inputs,
                 Pollux::Containers::IVector<Pollux::Audio::DSP::IAudioStream>& outputs, int sampleCount,
                 const Pollux::Audio::DSP::IConstFilterPropertiesVariations* variations) override;

 private:
  typedef Pollux::Containers::TPointersValueVector<Pollux::Math::IFunction> COutputCurves;
  typedef Pollux::CoreUtilities::TDynamicCollection<Pollux::Core::CDirty, Pollux::Core::IDirty> CDirtyFlags;

  void LinkPublishedCurves();
  void UpdateDelay();
  // Copies the display table into the published one: whole after a reset
  // or a resize, otherwise only the places written since the last time.
  void PublishDisplay();
  void CountWrittenPlaces(int places) {
    const int count = m_display.GetCount();
    m_unpublishedPlaces = places >= count - m_unpublishedPlaces ? count : m_unpublishedPlaces + places;
  }
  // Whether the display ring is sized and its write position lies in it.
  bool CanCapture() const;
  // Only sizing and clearing change that: each sets m_capturing anew.
  void UpdateCapturing() { m_capturing = CanCapture(); }
  // The samples a capture takes through each of its stages at a time.
  static constexpr int kCapturePart = 256;
  void Capture(const float* samples, int stride, int sampleCount);

  bool m_newData = false;
  bool m_paramsChanged = false;
  int m_delay = 0;
  double m_delayMilliseconds = 0.0;
  Pollux::Audio::DSP::COutputDataSync m_outputDataSync;
  CDisplayTable m_display;
  CHistogram m_histogram;
  CDelayRing m_delayRing;
  int m_viewMode = kFlow;
  bool m_sync = false;
  float m_triggerValue = 0.0f;
  int m_triggerDirection = kTriggerUp;

  COutputCurves m_outputCurves;
  CDirtyFlags m_outputCurvesDirty;
  CDisplayTable m_publishedDisplay;
  CHistogram::CBinsFunction m_publishedBins;
  Pollux::Math::CConstantFunction m_publishedScale;
  Pollux::Math::CFunctionsProduct m_publishedHistogram;
  bool m_outputReady = false;
  // CanCapture() as of the last sizing or clearing.
  bool m_capturing = false;
  // What the published display table lacks: everything, or the places
  // written since the last publication.
  bool m_publishWholeDisplay = true;
  int m_unpublishedPlaces = 0;
};

}  // namespace PluginsFilters
