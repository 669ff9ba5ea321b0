#include "dsp/scope/Oscilloscope.h"

#include <cmath>
#include <cstring>

#include "dsp/descriptions/ChannelInfo.h"
#include "dsp/descriptions/ProcessInfo.h"
#include "dsp/scope/ScopeTables.h"

namespace PluginsFilters {

using namespace Pollux;
using namespace Pollux::Audio::DSP;

namespace {

// One second of samples at the rate: the display table's length.
int SecondLength(double sampleRate) { return int(sampleRate + 0.5); }

// A delay in milliseconds as whole samples at the rate.
int DelaySamples(double milliseconds, double sampleRate) { return int(milliseconds * sampleRate * 0.001); }

// The samples into two places at once, eight at a time where it can, so
// that the compiler copies them side by side.
void CopyTwice(const float* __restrict from, float* __restrict first, float* __restrict second, int n) {
  constexpr int kGroup = 8;
  int i = 0;
  for (; i + kGroup <= n; i += kGroup) {
    for (int k = 0; k < kGroup; ++k) {
      first[i + k] = from[i + k];
      second[i + k] = from[i + k];
    }
  }
  for (; i < n; ++i) first[i] = second[i] = from[i];
}

// The samples into one place, inline: a block's part is a few tens of
// samples, for which a call to the library's copy costs as much as the copy.
void CopyOnce(const float* __restrict from, float* __restrict to, int n) {
  constexpr int kGroup = 8;
  int i = 0;
  for (; i + kGroup <= n; i += kGroup) {
    for (int k = 0; k < kGroup; ++k) to[i + k] = from[i + k];
  }
  for (; i < n; ++i) to[i] = from[i];
}

}  // namespace

COscilloscope::COscilloscope()
    : m_outputCurves(kOscilloscopeCurveCount),
      m_outputCurvesDirty(kOscilloscopeCurveCount),
      m_publishedBins(kHistogramBins, nullptr, -1.0f, 1.0f),
      m_publishedHistogram(2, false) {
  AddInputParamsInfo(GetOscilloscopeParamsInfo());
  AddOutputCurvesInfo(GetOscilloscopeCurvesInfo());
  LinkPublishedCurves();

  m_display.GetTable().SetMin(-1.0f);
  m_display.GetTable().SetMax(0.0f);
  m_histogram.GetBinsTable().SetMin(-1.0f);
  m_histogram.GetBinsTable().SetMax(1.0f);
  m_histogram.SetCount(kHistogramBins);
}

COscilloscope::COscilloscope(const COscilloscope& other)
    : IFilter(),
      CBaseCoreDSPFilter(other),
      m_newData(other.m_newData),
      m_paramsChanged(other.m_paramsChanged),
      m_delay(other.m_delay),
      m_delayMilliseconds(other.m_delayMilliseconds),
      m_display(other.m_display),
      m_histogram(other.m_histogram),
      m_viewMode(other.m_viewMode),
      m_sync(other.m_sync),
      m_triggerValue(other.m_triggerValue),
      m_triggerDirection(other.m_triggerDirection),
      m_outputCurves(kOscilloscopeCurveCount),
      m_outputCurvesDirty(kOscilloscopeCurveCount),
      m_publishedBins(kHistogramBins, nullptr, -1.0f, 1.0f),
      m_publishedHistogram(2, false),
      m_outputReady(other.m_outputReady) {
  LinkPublishedCurves();
  UpdateCapturing();
}

COscilloscope::~COscilloscope() {
  m_publishedHistogram.SetFunction(0, nullptr);
  m_publishedHistogram.SetFunction(1, nullptr);
}

void COscilloscope::LinkPublishedCurves() {
  // The published histogram multiplies the published scale by the published
  // bins, as the histogram's own curve does.
  m_publishedHistogram.SetFunction(0, &m_publishedScale);
  m_publishedHistogram.SetFunction(1, &m_publishedBins);
  m_outputCurves.SetPointer(kWaveformCurve, &m_publishedDisplay);
  m_outputCurves.SetPointer(kHistogramCurve, &m_publishedHistogram);
}

IFilter* COscilloscope::Clone() const { return new COscilloscope(*this); }

const IConstFilterProductInfo& COscilloscope::GetProductInfo() const {
  static const CFilterProductInfo s_info("Tessaly Audio", "Oscilloscope", "2.0",
                                         "Copyright (c) Tessaly Audio. All rights reserved.", "Audio Oscilloscope", 7,
                                         "");
  return s_info;
}

const IProcessInfo* COscilloscope::GetProcessInfo() const {
  static const CInputInfo s_input;
  static const CProcessInfo s_info(1, 0, &s_input, nullptr);
  return &s_info;
}

void COscilloscope::Initialize(double sampleRate, const CFilterSetup& setup) {
  if (!(sampleRate > 0.0) || sampleRate > kMaxSampleRate) return;
  CBaseCoreDSPFilter::Initialize(sampleRate, setup);
}

bool COscilloscope::CanCapture() const {
  const int count = m_display.GetCount();
  const int current = m_display.GetCurrentIndex();
  return count > 0 && count <= m_display.GetTable().GetCount() && current >= 0 && current < count &&
         m_histogram.GetCount() > 0;
}

int COscilloscope::GetTailLength() const { return m_display.GetCount(); }

void COscilloscope::OnInputParamsChanged(const Containers::IConstValueVector<double>& values) {
  if (values.GetCount() < kOscilloscopeParamCount) return;
  m_paramsChanged = true;

  const double viewMode = values.GetValue(kViewModeParam);
  m_viewMode = viewMode <= 0.5 ? kFlow : viewMode <= 1.5 ? kLoop : kTrigger;

  const bool sync = values.GetValue(kSyncParam) > 0.5;
  if (sync != m_sync) {
    m_sync = sync;
    OnReset();
  }

  // Held to the parameter's range, so that no delay reaches past the ring.
  const double delay = values.GetValue(kDelayParam);
  const double longest = kMaxDelaySeconds * 1000.0;
  m_delayMilliseconds = delay > 0.0 ? (delay < longest ? delay : longest) : 0.0;
  UpdateDelay();

  m_triggerValue = float(values.GetValue(kTriggerValueParam));
  m_triggerDirection = values.GetValue(kTriggerDirectionParam) > 0.5 ? kTriggerDown : kTriggerUp;
}

void COscilloscope::UpdateDelay() { m_delay = DelaySamples(m_delayMilliseconds, m_sampleRate); }

void COscilloscope::OnInitialize(const CFilterSetup&) {
  const double rate = m_sampleRate;
  const int second = SecondLength(rate);
  m_display.SetCount(second);
  // Sized now, so that publishing copies without allocating.
  m_publishedDisplay.SetCount(second);
  m_publishWholeDisplay = true;
  m_outputDataSync.SetSampleRate(rate);
  m_histogram.ConfigureWindow(second);
  // The ring holds 0.3 s of input, and always more than the longest delay:
  // a delay equal to its size would wrap through the mask to no delay at all.
  const int longestDelay = DelaySamples(kMaxDelaySeconds * 1000.0, rate);
  const int ringSize = int(kMaxDelaySeconds * rate + 0.5);
  m_delayRing.SetCount(ringSize > longestDelay ? ringSize : longestDelay + 1);
  UpdateDelay();
  UpdateCapturing();
}

void COscilloscope::OnReset() {
  m_display.Clear();
  m_publishWholeDisplay = true;
  m_newData = false;
  m_outputDataSync.Reset();
  m_histogram.ClearCounts();
  m_delayRing.PushZeros(m_delayRing.GetCount());
  UpdateCapturing();
}

void COscilloscope::OnProcess(const Containers::IConstVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>&,
                              int sampleCount, const IConstFilterPropertiesVariations* variations) {
  if (inputs.GetCount() < 1) return;
  if (variations != nullptr) UpdateInputs(variations->GetStartProperties());

  const IAudioStream& input = *inputs.GetAt(0);
  const float* samples = input.GetData();
  if (samples != nullptr && sampleCount > 0 && m_capturing) Capture(samples, input.GetStride(), sampleCount);
  m_outputDataSync.Advance(sampleCount);
  m_newData = sampleCount != 0;

  if (variations != nullptr) UpdateInputs(variations->GetEndProperties());
}

void COscilloscope::Capture(const float* samples, int stride, int sampleCount) {
  // Part by part, each stage over a whole part: into the delay ring, the
  // delayed samples out of it, into the display ring and the histogram. A
  // part never reaches back in the delay ring to a place it overwrites
  // itself, so the result is that of taking the samples one at a time.
  float input[kCapturePart];
  float delayed[kCapturePart];
  const int ringSize = m_delayRing.GetCount();
  const int delay = m_delay & m_delayRing.GetMask();
  const int longest = ringSize - delay < kCapturePart ? ringSize - delay : kCapturePart;

  for (int start = 0; start < sampleCount;) {
    const int n = sampleCount - start < longest ? sampleCount - start : longest;
    const float* part = samples + long(start) * stride;
    if (stride != 1) {
      for (int i = 0; i < n; ++i) input[i] = part[long(i) * stride];
      part = input;
    }
    // Without a delay the samples shown are the part itself: where both
    // rings take it in one piece, one pass writes it into both.
    float* toRing = m_delayRing.GetRun(n);
    float* toDisplay = delay == 0 && toRing != nullptr ? m_display.GetRun(n) : nullptr;
    if (toDisplay != nullptr) {
      CopyTwice(part, toRing, toDisplay, n);
      m_delayRing.Skip(n);
      m_display.Skip(n);
      m_histogram.AddValues(part, n);
    } else {
      // With a delay the part goes into the ring, and the delayed samples
      // come out of it; in one piece (the usual case) both go straight
      // between the rings, without copies on the way.
      if (toRing != nullptr) {
        CopyOnce(part, toRing, n);
        m_delayRing.Skip(n);
      } else {
        m_delayRing.Push(part, n);
      }
      const float* shown =
          delay == 0 ? part : m_delayRing.Read(m_delayRing.GetIndex() - (n - 1) - delay, delayed, n);
      float* run = m_display.GetRun(n);
      if (run != nullptr) {
        CopyOnce(shown, run, n);
        m_display.Skip(n);
      } else {
        m_display.Write(shown, n);
      }
      m_histogram.AddValues(shown, n);
    }
    start += n;
  }
  CountWrittenPlaces(sampleCount);
}

void COscilloscope::ProcessSilence(int sampleCount) {
  m_outputDataSync.Advance(sampleCount);
  if (!m_capturing) return;
  for (int i = 0; i < sampleCount; ++i) m_display.Write(0.0f);
  CountWrittenPlaces(sampleCount);
}

void COscilloscope::OnUpdateOutputs() {
  if (!m_newData && !m_paramsChanged) return;
  m_newData = false;
  m_paramsChanged = false;
  m_outputReady = true;

  const int current = m_display.GetCurrentIndex();
  switch (m_viewMode) {
    case kLoop:
      m_display.SetOffset(0);
      m_display.SetLimit(current);
      break;
    case kTrigger:
      m_display.FindTrigger(m_triggerValue, m_triggerDirection);
      break;
    default:
      m_display.SetOffset(current);
      m_display.SetLimit(current);
      break;
  }
  m_histogram.Normalize();
}

void COscilloscope::PublishDisplay() {
  const int count = m_display.GetCount();
  if (m_publishWholeDisplay || m_unpublishedPlaces >= count || m_publishedDisplay.GetCount() != count ||
      m_publishedDisplay.GetTable().GetEntriesCount() != m_display.GetTable().GetEntriesCount()) {
    m_publishedDisplay = m_display;
  } else {
    // Only the places written since the last publication differ, and the
    // guards: copy those and the window.
    const float* from = m_display.GetTable().GetEntries();
    float* to = m_publishedDisplay.GetTable().GetEntries();
    const int current = m_display.GetCurrentIndex();
    const int first = current - m_unpublishedPlaces;
    if (first >= 0) {
      std::memcpy(to + 1 + first, from + 1 + first, sizeof(float) * std::size_t(m_unpublishedPlaces));
    } else {
      std::memcpy(to + 1 + first + count, from + 1 + first + count, sizeof(float) * std::size_t(-first));
      std::memcpy(to + 1, from + 1, sizeof(float) * std::size_t(current));
    }
    to[0] = from[0];
    to[count + 1] = from[count + 1];
    to[count + 2] = from[count + 2];
    m_publishedDisplay.SetOffset(m_display.GetOffset());
    m_publishedDisplay.SetCurrentIndex(m_display.GetCurrentIndex());
    m_publishedDisplay.SetLimit(m_display.GetLimit());
  }
  m_publishWholeDisplay = false;
  m_unpublishedPlaces = 0;
}

void COscilloscope::SyncOutputs() {
  if (!m_outputReady) return;
  m_outputReady = false;
  PublishDisplay();
  m_publishedBins.GetTable().Assign(m_histogram.GetBinsTable());
  m_publishedScale.SetValue(m_histogram.GetScale().GetValue());
  m_outputCurvesDirty.GetItem(kWaveformCurve).SetDirty();
  m_outputCurvesDirty.GetItem(kHistogramCurve).SetDirty();
}

}  // namespace PluginsFilters
