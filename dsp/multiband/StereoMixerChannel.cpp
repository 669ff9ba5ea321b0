/*
 * Applies gain, pan and spread to a stereo signal and meters its peaks. Changed parameters are
 * turned into linear factors in m_ramp[0], the current setting, from which the normalized gain and
 * the three response curves are derived. Processing is handed to the frame processor together with
 * this object. Two followers hold the meter state, which OnUpdateOutputs converts to dB values.
 * Parameters are ignored until a sample rate is set, so initialization has to come before the
 * first change that should count.
 */
#include "dsp/multiband/StereoMixerChannel.h"

#include <cmath>

#include "core/containers/Collection.h"
#include "dsp/descriptions/CurveInfo.h"
#include "dsp/descriptions/ParamInfo.h"
#include "dsp/descriptions/ProcessInfo.h"
#include "dsp/multiband/MeterLevels.h"
#include "math/functions/FunctionsLibrary.h"

namespace PluginsFilters {

using namespace Pollux;
using namespace Pollux::Audio::DSP;
using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;
using Math::FunctionsLibrary::FromdB;

namespace {

typedef CoreUtilities::TCollection<CParamInfo, IConstParamInfo> CParamsTable;
typedef CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo> CCurvesTable;

const char* const kNone = "";

// Percent to a fraction, with the single-precision factor.
const double kPercent = double(0.01f);

CParamValueToText* Formatter() { return new CParamValueToText("%+.1f", false, "{value}"); }

const CParamsTable& InputParams() {
  // Built once, on the first call, and then shared by all instances. The order of the entries must
  // match the k...Param indices used to read the values.
  static const CParamsTable s_params = [] {
    const CParamInfo params[CStereoMixerChannel::kParamCount] = {
        CParamInfo(2, -60, 60, 0, "Gain", "dB", kNone, Formatter(), nullptr),
        CParamInfo(2, -100, 100, 0, "Spread", "%", kNone, Formatter(), nullptr),
        CParamInfo(2, -100, 100, 0, "Pan", "%", kNone, Formatter(), nullptr),
        CParamInfo(3, 0, 1, 0, "Reset Max", kNone, kNone, nullptr, nullptr),
    };
    return CParamsTable(CStereoMixerChannel::kParamCount, params);
  }();
  return s_params;
}

const CParamsTable& OutputParams() {
  static const CParamsTable s_params = [] {
    auto meter = [](const char* name, double max) {
      return CParamInfo(2, -60, max, 0, name, "dB", kNone, Formatter(), nullptr);
    };
    // Three meters for the left side, then three for the right: OnUpdateOutputs relies on this
    // order when it writes to 3 * side + 0, 1 and 2.
    const CParamInfo params[CStereoMixerChannel::kOutputCount] = {
        meter("Peak(L)", 0), meter("Peak Hold(L)", 0), meter("Max Peak(L)", 10),
        meter("Peak(R)", 0), meter("Peak Hold(R)", 0), meter("Max Peak(R)", 10),
    };
    return CParamsTable(CStereoMixerChannel::kOutputCount, params);
  }();
  return s_params;
}

const CCurvesTable& OutputCurves() {
  static const CCurvesTable s_curves = [] {
    const CParamInfo x(2, 20, 22000, 20, "Frequency", "Hz", kNone, nullptr, nullptr);
    // The limits are converted from dB because SyncOutputs stores linear factors in the curves.
    const CParamInfo y(2, FromdB(-60), FromdB(60), FromdB(0), "Gain", "dB", kNone, nullptr, nullptr);
    const CCurveInfo curves[CStereoMixerChannel::kCurveCount] = {
        CCurveInfo("Frequency Response (Gain)", kNone, x, y, nullptr),
        CCurveInfo("Frequency Response (Gain) 1", kNone, x, y, nullptr),
        CCurveInfo("Frequency Response (Gain) 2", kNone, x, y, nullptr),
    };
    return CCurvesTable(CStereoMixerChannel::kCurveCount, curves);
  }();
  return s_curves;
}

// Hold plus a 70 dB fall, in samples; 0 for a follower without release.
int FollowerTail(const CStereoMixerChannel::CFollower& follower) {
  if (follower.releaseSamples == 0) return follower.holdSamples;
  // 70 * 0.05 makes the fall 3.5 times releaseSamples: a hold of 72000 and a release of 38400
  // samples give 72000 + 134400 = 206400.
  return follower.holdSamples + int(70.0 * follower.releaseSamples * 0.05);
}

}  // namespace

CStereoMixerChannel::CStereoMixerChannel()
    : m_frameProcessor(2, 2, 0),
      m_peakFollower(2),
      m_holdFollower(2),
      m_curveValues(kCurveCount),
      m_curveChanged(kCurveCount),
      m_outputValues(kOutputCount) {
  ResetRamps();
  AddInputParamsInfo(InputParams());
  AddOutputParamsInfo(OutputParams());
  AddOutputCurvesInfo(OutputCurves());
  WireCurves();
  // The meter tables exist before the first audio-thread reading.
  MeterLevelTodB(0.0);
  MeterOverLevelTodB(1.0);
}

// m_resetMaxState goes along, so that sending the copy the same switch value does not count as a
// change and clear its maxima. The curve containers are built anew because their pointers must
// lead to this object's m_responses.
CStereoMixerChannel::CStereoMixerChannel(const CStereoMixerChannel& other)
    : IFilter(),
      CBaseCoreDSPFilter(other),
      m_frameProcessor(other.m_frameProcessor),
      m_peakFollower(other.m_peakFollower),
      m_holdFollower(other.m_holdFollower),
      m_resetMaxState(other.m_resetMaxState),
      m_curveValues(kCurveCount),
      m_curveChanged(kCurveCount),
      m_outputValues(other.m_outputValues) {
  // The ramp is not copied: the copy starts from the neutral settings, and
  // its gain follows them rather than the other's.
  ResetRamps();
  UpdateNormalizedGain();
  WireCurves();
}

CStereoMixerChannel::~CStereoMixerChannel() {}

void CStereoMixerChannel::ResetRamps() {
  // 1 is neutral for the gain, which StepRamps multiplies, and 0 for pan and spread, which it
  // adds.
  m_ramp[0] = {1.0, 0.0, 0.0};
  m_ramp[1] = {1.0, 0.0, 0.0};
  m_ramp[2] = {1.0, 0.0, 0.0};
}

void CStereoMixerChannel::WireCurves() {
  // The container only points at m_responses, so values that SyncOutputs writes there show through
  // it without another copy.
  for (int i = 0; i < kCurveCount; ++i) m_curveValues.SetPointer(i, &m_responses[i]);
}

IFilter* CStereoMixerChannel::Clone() const { return new CStereoMixerChannel(*this); }

const IConstFilterProductInfo& CStereoMixerChannel::GetProductInfo() const {
  static const CFilterProductInfo s_info("Tessaly Audio", "Mixer Channel", "1",
                                         "Copyright (c) Tessaly Audio. All rights reserved.", kNone, 7, kNone);
  return s_info;
}

const IProcessInfo* CStereoMixerChannel::GetProcessInfo() const {
  static const CProcessInfo s_info(2, 2, nullptr, nullptr);
  return &s_info;
}

int CStereoMixerChannel::GetTailLength() const {
  // The meters alone determine the tail; the slower follower decides.
  const int hold = FollowerTail(m_holdFollower);
  const int peak = FollowerTail(m_peakFollower);
  return hold > peak ? hold : peak;
}

void CStereoMixerChannel::OnInitialize(const CFilterSetup&) {
  const double rate = GetSampleRate();
  // Times are scaled to samples, and adding 0.5 before the cast rounds to the nearest one. At
  // 48000 Hz the hold is 72000 samples.
  m_holdFollower.Setup(0.0, int(1.5 * rate + 0.5), 0.8 * rate);
  m_peakFollower.Setup(0.0, 0, 0.6 * rate);
}

void CStereoMixerChannel::OnInputParamsChanged(const Containers::IConstValueVector<double>& values) {
  if (GetSampleRate() == 0.0) return;
  ReadParams(values, 0);
  if (values.GetCount() > kResetMaxParam) {
    const bool on = values.GetValue(kResetMaxParam) > 0.5;
    // Either direction of the switch clears the maxima, while a repeated value leaves them alone.
    // Without the stored state, a change of gain would also wipe them whenever the switch is on.
    if (on != m_resetMaxState) {
      m_resetMaxState = on;
      for (int i = 0; i < m_peakFollower.channels; ++i) m_peakFollower.maxima[i] = 0.0f;
    }
  }
  UpdateNormalizedGain();
}

void CStereoMixerChannel::ReadParams(const Containers::IConstValueVector<double>& values, int k) {
  // Anything but a full set of values leaves the entry as it was.
  if (values.GetCount() != kParamCount) return;
  CRampEntry& entry = m_ramp[k];
  // Steps in dB add up, so as linear factors they multiply, which is how StepRamps applies them.
  entry.gain = FromdB(values.GetValue(kGainParam));
  // The single-precision factor is slightly below 0.01, so 100 % gives about 0.99999998 and not
  // exactly 1.
  entry.pan = values.GetValue(kPanParam) * kPercent;
  entry.spread = values.GetValue(kSpreadParam) * kPercent;
}

void CStereoMixerChannel::UpdateNormalizedGain() {
  const CRampEntry& current = m_ramp[0];
  // The divisors grow with the size of pan and spread, whatever their sign: pan 0.5 and spread -1
  // scale the gain by 1/1.5 * 1/2, a third.
  const float panFactor = float(1.0 / (std::fabs(current.pan) + 1.0));
  const float spreadFactor = float(1.0 / (std::fabs(current.spread) + 1.0));
  m_normalizedGain = float(panFactor * spreadFactor * current.gain);
}

void CStereoMixerChannel::StepRamps(int orders) {
  // The highest order goes first, so each entry takes in the step just updated above it: gains 1,
  // 2, 3 with orders 2 become 6, 6, 3. An orders value of 2 already reads m_ramp[2], the last
  // entry ResetRamps sets. m_normalizedGain is not refreshed here.
  for (int k = orders - 1; k >= 0; --k) {
    m_ramp[k].gain *= m_ramp[k + 1].gain;
    m_ramp[k].spread += m_ramp[k + 1].spread;
    m_ramp[k].pan += m_ramp[k + 1].pan;
  }
}

void CStereoMixerChannel::OnReset() {
  // The cast gives both list elements the same pointer type, which the loop's initializer list
  // needs. The maxima are not cleared, so they outlast a reset until "Reset Max" changes.
  for (CFollower* follower : {static_cast<CFollower*>(&m_peakFollower), &m_holdFollower}) {
    for (int i = 0; i < follower->channels; ++i) {
      follower->envelopes[i] = 0.0f;
      follower->holdCounters[i] = 0;
    }
  }
}

void CStereoMixerChannel::OnProcess(const Containers::IConstVector<IAudioStream>& inputs,
                                    Containers::IVector<IAudioStream>& outputs, int sampleCount,
                                    const IConstFilterPropertiesVariations* variations) {
  m_frameProcessor.Process(*this, &inputs, &outputs, sampleCount, variations);
}

void CStereoMixerChannel::OnUpdateOutputs() {
  for (int side = 0; side < 2; ++side) {
    const double maximum = m_peakFollower.maxima[side];
    m_outputValues.SetValue(3 * side + 0, MeterLevelTodB(m_peakFollower.envelopes[side]));
    m_outputValues.SetValue(3 * side + 1, MeterLevelTodB(m_holdFollower.envelopes[side]));
    // Maxima can pass full scale, so values above 1.0 go through the second conversion; exactly
    // 1.0 still uses the first.
    m_outputValues.SetValue(3 * side + 2, maximum <= 1.0 ? MeterLevelTodB(maximum) : MeterOverLevelTodB(maximum));
  }
}

void CStereoMixerChannel::SyncOutputs() {
  const double g = m_ramp[0].gain;
  const double p = m_ramp[0].pan;
  const double d = 1.0 / (std::fabs(p) + 1.0);
  // Dividing by 1 + |p| keeps the louder side at g and only lowers the other: p = 0.5 gives g/3 on
  // the left and g on the right. Spread does not enter the curves.
  const double values[kCurveCount] = {g, (1.0 - p) * g * d, (1.0 + p) * g * d};
  for (int i = 0; i < kCurveCount; ++i) {
    // Only a curve whose value really changed is marked dirty, so calling this repeatedly with
    // unchanged settings reports nothing new.
    if (m_responses[i].GetValue() == values[i]) continue;
    m_responses[i].SetValue(values[i]);
    m_curveChanged.GetItem(i).SetDirty();
  }
}

}  // namespace PluginsFilters
