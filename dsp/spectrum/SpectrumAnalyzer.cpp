/*
 * Measures the spectrum of one or more audio channels and publishes two curves for each, the
 * current levels and the held maxima. OnInputParamsChanged converts parameter values into settings
 * for the analysers, one per channel, and OnProcess feeds them samples. OnUpdateOutputs then
 * refreshes their tables and flags the channels with new data, and SyncOutputs copies the flagged
 * tables into the published curves. Between syncs the published curves stay as they are while the
 * analysers work on. The curves of channel c sit at 2c and 2c + 1 in the descriptions, pointers
 * and dirty list alike.
 */
#include "dsp/spectrum/SpectrumAnalyzer.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/containers/Collection.h"
#include "core/system/Random.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Filters {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace {

typedef CoreUtilities::TCollection<CParamInfo, IConstParamInfo> CParamsTable;

const char* const kNone = "";

// Rows are looked up by the parameter constants, so their order must match those constants.
const CParamsTable& ParamsInfo() {
  static const CParamsTable s_params = [] {
    const CParamInfo params[CSpectrumAnalyzer::kParamCount] = {
        CParamInfo(1, 1, 10, 7, "Precision", kNone, "Precision of the audio to frequencies transform.", nullptr,
                   nullptr),
        CParamInfo(2, 0, 200, 100, "Speed", "%", kNone, nullptr, nullptr),
        CParamInfo(2, 0, 5000, 0, "Attack", "ms", kNone, nullptr, nullptr),
        CParamInfo(2, 0, 5000, 300, "Release", "ms", kNone, nullptr, nullptr),
        CParamInfo(2, 0, 60, 0, "Peak Reset", "dB/s", kNone, nullptr, nullptr),
        CParamInfo(2, -120, 0, -120, "Abs Threshold", "dB", kNone, nullptr, nullptr),
        CParamInfo(2, 0, 100, 0, "Rel Threshold", "%", kNone, nullptr, nullptr),
    };
    return CParamsTable(CSpectrumAnalyzer::kParamCount, params);
  }();
  return s_params;
}

// Parameter i of the values, held to its range; NaN (or a missing value)
// gives the default.
double ParamValue(const Containers::IConstValueVector<double>& values, int i) {
  const IConstParamInfo& info = *ParamsInfo().GetAt(i);
  if (i >= values.GetCount()) return info.GetDefault();
  const double v = values.GetValue(i);
  // Tested before the range because comparisons with NaN are false: it would slip through the
  // clamp below unchanged.
  if (std::isnan(v)) return info.GetDefault();
  return v < info.GetMin() ? info.GetMin() : v > info.GetMax() ? info.GetMax() : v;
}

CParamInfo Axis(const char* name, const char* unit, double min, double max) {
  return CParamInfo(2, min, max, min, name, unit, kNone, nullptr, nullptr);
}

}  // namespace

// A channel count below 1 counts as 1, in the process info as well as in the stored configuration.
// The per-channel vectors get their size before Bind, which keeps addresses of their elements;
// resizing the curve vectors later would leave those pointers dangling.
CSpectrumAnalyzer::CSpectrumAnalyzer(const CConfiguration& configuration)
    : m_processInfo(configuration.channelCount > 0 ? configuration.channelCount : 1, 0, nullptr, nullptr),
      m_configuration(configuration) {
  if (m_configuration.channelCount < 1) m_configuration.channelCount = 1;
  const int channels = m_configuration.channelCount;
  m_analyzers.resize(std::size_t(channels));
  m_curves.SetPointerCount(2 * channels);
  m_curvesDirty.SetCount(2 * channels);
  m_instantCurves.resize(std::size_t(channels));
  m_maxCurves.resize(std::size_t(channels));
  m_newData.assign(std::size_t(channels), 0);
  AddInputParamsInfo(ParamsInfo());
  BuildCurvesInfo();
  Bind();
}

// The curve pointers are not copied, since they would lead to the other object's curves. The list
// is made at the right size and Bind fills it with this object's own.
CSpectrumAnalyzer::CSpectrumAnalyzer(const CSpectrumAnalyzer& other)
    : IFilter(),
      CBaseCoreDSPFilter(other),
      m_processInfo(other.m_processInfo),
      m_analyzers(other.m_analyzers),
      m_curves(2 * other.GetChannelCount()),
      m_curvesDirty(other.m_curvesDirty),
      m_instantCurves(other.m_instantCurves),
      m_maxCurves(other.m_maxCurves),
      m_newData(other.m_newData),
      m_configuration(other.m_configuration) {
  Bind();
}

CSpectrumAnalyzer::~CSpectrumAnalyzer() {}

void CSpectrumAnalyzer::BuildCurvesInfo() {
  const CConfiguration& c = m_configuration;
  const CCurveInfo templates[2] = {
      CCurveInfo("Instant Spectrum", kNone, Axis("Frequency", "Hz", c.minFrequency, c.maxFrequency),
                 Axis("Gain", "dB", c.minGain, 0), nullptr),
      CCurveInfo("Max Spectrum", kNone, Axis("Frequency", "Hz", 10, 22000), Axis("Gain", "dB", c.minGain, 0),
                 nullptr),
  };
  const int channels = c.channelCount;
  CCurvesInfo curves(2 * channels);
  for (int channel = 0; channel < channels; ++channel) {
    for (int kind = 0; kind < 2; ++kind) {
      CCurveInfo& curve = curves.GetItem(2 * channel + kind);
      curve = templates[kind];
      if (channels > 1) {
        // Two channels give "Instant Spectrum(0)", "Max Spectrum(0)", "Instant Spectrum(1)", "Max
        // Spectrum(1)"; a single channel keeps the plain names.
        const std::string name = std::string(templates[kind].GetName()) + "(" + std::to_string(channel) + ")";
        curve.SetName(name.c_str());
      }
    }
  }
  AddOutputCurvesInfo(curves);
}

void CSpectrumAnalyzer::Bind() {
  const int channels = GetChannelCount();
  for (int channel = 0; channel < channels; ++channel) {
    m_curves.SetPointer(2 * channel, &m_instantCurves[std::size_t(channel)]);
    m_curves.SetPointer(2 * channel + 1, &m_maxCurves[std::size_t(channel)]);
  }
  CoreUtilities::SeedRandomGenerator();
  // One offset serves all channels of this object, so their frames are delayed alike. It takes
  // effect at the analyser's next Reset; until then a copied object continues from the frame
  // positions it took over.
  const double offset = CoreUtilities::RandomFloat(0.0f, 1.0f);
  for (CAnalyzer& analyzer : m_analyzers) {
    analyzer.shrinkBuffers = false;
    if (analyzer.floorLevel != kFloor) {
      analyzer.floorLevel = kFloor;
      analyzer.needsUpdate = true;
    }
    analyzer.startOffset = offset;
  }
}

IFilter* CSpectrumAnalyzer::Clone() const { return new CSpectrumAnalyzer(*this); }

const IConstFilterProductInfo& CSpectrumAnalyzer::GetProductInfo() const {
  static const CFilterProductInfo s_info("Tessaly Audio", "Spectrum Analyzer", "1.0", kNone, "Spectrum Analyzer", 7,
                                         kNone);
  return s_info;
}

void CSpectrumAnalyzer::Initialize(double sampleRate, const CFilterSetup& setup) {
  CBaseCoreDSPFilter::Initialize(sampleRate, setup);
  for (int channel = 0; channel < GetChannelCount(); ++channel) {
    // Bin counts are read after the base call, and room for them is reserved in the published
    // tables before SyncOutputs first copies into them.
    const int bins = m_analyzers[std::size_t(channel)].instantTable.GetTable().GetCount();
    m_instantCurves[std::size_t(channel)].GetTable().Reserve(bins);
    m_maxCurves[std::size_t(channel)].GetTable().Reserve(bins);
  }
}

// All analysers receive the same settings, so the first one's tail holds for every channel.
int CSpectrumAnalyzer::GetTailLength() const { return m_analyzers.empty() ? 0 : m_analyzers[0].GetTailLength(); }

// Precision p asks for 2^(p + 4) samples at 44100 Hz, scaled to the actual rate so that a frame
// lasts about as long. Precision 7 at 48000 Hz: 2048 * 48000 / 44100 rounds to 2229, and the
// nearest power of two is 2048.
int CSpectrumAnalyzer::FFTSizeFor(double precision, double sampleRate) {
  const int shift = (int(std::trunc(precision)) + 4) % 32;
  const double nearest = std::ldexp(1.0, shift) * sampleRate * (1.0 / 44100.0) + 0.5;
  // The negated comparison also catches NaN and infinity, before the conversion to an integer
  // could go out of range.
  if (!(nearest < double(kLargestFFT))) return kLargestFFT;
  const std::int64_t g = nearest > 0.0 ? std::int64_t(nearest) : 0;
  // The power of two nearest g.
  std::int64_t b = 1;
  // A power of two is taken as it is; otherwise the loop ends at the first power above g.
  if (g >= 2 && (g & (g - 1)) == 0)
    b = g;
  else
    while (b <= g) b <<= 1;
  // (b + b / 2) / 2 is the midpoint between b / 2 and b, and g must exceed it to get b. For g =
  // 2229, b is 4096 and the midpoint 3072, so the result is 2048.
  const std::int64_t n = (b + b / 2) / 2 < g ? b : b / 2;
  return n < kSmallestFFT ? kSmallestFFT : int(n);
}

void CSpectrumAnalyzer::OnInputParamsChanged(const Containers::IConstValueVector<double>& values) {
  const double rate = m_sampleRate;
  // The settings below are scaled by the rate or divided by it, so nothing is configured without a
  // positive one; the negated test stops NaN too.
  if (!(rate > 0.0)) return;

  const int n = FFTSizeFor(ParamValue(values, kPrecisionParam), rate);
  // Milliseconds to samples: 300 ms at 48000 Hz is 14400.
  const double release = ParamValue(values, kReleaseParam) * rate * 0.001;
  const double attack = ParamValue(values, kAttackParam) * rate * 0.001;
  // Speed sets a target of 1 (at 0 %) to 20 (at 200 %) transforms per second, and the overlap is
  // the number of frames that reaches it. At 100 % the target is 10.5: with n = 16384 at 48000 Hz
  // that is 3.58, rounded to 4 frames. Short transforms come out below 1 and are held to one
  // frame, which already runs faster than the target.
  const double frames = n / (rate / (ParamValue(values, kSpeedParam) * 0.095 + 1.0));
  const int m = int((frames > 1.0 ? frames : 1.0) + 0.5);
  const double decay = ParamValue(values, kPeakResetParam) / rate;
  // The analyser compares powers, hence the factor 2 on the amplitude exponent: -60 dB becomes
  // 1e-6.
  const double absolute = std::pow(10.0, 2.0 * ParamValue(values, kAbsThresholdParam) * 0.05);
  const double relative = ParamValue(values, kRelThresholdParam) * 0.01;

  for (CAnalyzer& analyzer : m_analyzers) {
    analyzer.Configure(rate, n, attack, release, m, kHighestFrequency);
    // Update does nothing unless needsUpdate is set. Flagging a real change redraws the levels
    // even when no new frame has completed, and an unchanged value costs no recalculation.
    if (analyzer.absoluteThreshold != absolute) {
      analyzer.absoluteThreshold = absolute;
      analyzer.needsUpdate = true;
    }
    if (!analyzer.absoluteThresholdOn) {
      analyzer.absoluteThresholdOn = true;
      analyzer.needsUpdate = true;
    }
    if (analyzer.relativeThreshold != relative) {
      analyzer.relativeThreshold = relative;
      analyzer.needsUpdate = true;
    }
    // Leaving this on at 0 % does no harm to the levels: the relative threshold then works out to
    // the floor power, which is the lower limit anyway.
    if (!analyzer.relativeThresholdOn) {
      analyzer.relativeThresholdOn = true;
      analyzer.needsUpdate = true;
    }
    // Sets no update flag: the new rate counts from the next update, for all samples since the
    // previous one.
    analyzer.peakDecay = decay;
  }
}

void CSpectrumAnalyzer::OnProcess(const Containers::IConstVector<IAudioStream>& inputs,
                                  Containers::IVector<IAudioStream>&, int sampleCount,
                                  const IConstFilterPropertiesVariations* variations) {
  const int channels = GetChannelCount();
  // With too few inputs the whole block is passed over, its property changes included.
  if (inputs.GetCount() < channels) return;
  // The start properties go in before the samples and the end properties after them, so nothing is
  // interpolated within the block.
  if (variations != nullptr) UpdateInputs(variations->GetStartProperties());
  for (int channel = 0; channel < channels; ++channel) {
    const IAudioStream* input = inputs.GetAt(channel);
    const float* samples = input != nullptr ? input->GetData() : nullptr;
    // A channel without data is skipped and its analyser stands still, while the others advance.
    if (samples == nullptr) continue;
    m_analyzers[std::size_t(channel)].PushSamples(samples, input->GetStride(), sampleCount);
  }
  if (variations != nullptr) UpdateInputs(variations->GetEndProperties());
}

void CSpectrumAnalyzer::OnUpdateOutputs() {
  const int channels = GetChannelCount();
  // The flag is set here and not cleared when Update has nothing new, so a result waiting for
  // SyncOutputs is not lost.
  for (int channel = 0; channel < channels; ++channel)
    if (m_analyzers[std::size_t(channel)].Update()) m_newData[std::size_t(channel)] = 1;
}

void CSpectrumAnalyzer::SyncOutputs() {
  const int channels = GetChannelCount();
  for (int channel = 0; channel < channels; ++channel) {
    if (!m_newData[std::size_t(channel)]) continue;
    m_newData[std::size_t(channel)] = 0;
    const CAnalyzer& analyzer = m_analyzers[std::size_t(channel)];
    // Copies the samples instead of sharing the tables, so that the analyser can overwrite its own
    // during the next update.
    m_instantCurves[std::size_t(channel)].GetTable().Assign(analyzer.instantTable.GetTable(), false);
    m_maxCurves[std::size_t(channel)].GetTable().Assign(analyzer.maxTable.GetTable(), false);
    m_curvesDirty.GetItem(2 * channel).SetDirty();
    m_curvesDirty.GetItem(2 * channel + 1).SetDirty();
  }
}

void CSpectrumAnalyzer::OnReset() {
  // Published curves keep their values until the next update and sync. If that update comes before
  // new samples, current levels read the floor while held maxima stay, because Reset also zeroes
  // the sample count that drives their fall.
  for (CAnalyzer& analyzer : m_analyzers) analyzer.Reset();
}

}  // namespace Filters
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
