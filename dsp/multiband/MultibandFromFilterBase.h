// A filter that splits its input into frequency bands with Linkwitz-Riley
// crossovers, runs one band filter per band and sums the bands back with
// all-pass phase alignment: with every band filter at unity the output is
// an all-pass of the input (its magnitude unchanged at every frequency).
//
// Signal path of a block with A active bands (band 0 the lowest):
//   band i  = the low part of what is left after bands 0 ... i - 1 (the
//             last band takes all that is left), through its bypass manager
//             (band filter or dry) and its mute fader;
//   output  = band(A-1) + band(A-2) + AP(A-2)(band(A-3) + ... + AP(1)(band 0))
// where AP(k) is the all-pass of crossover k; the banks (one per input
// channel) hold all-pass k - 1 with crossover k's coefficients.
//
// Parameters (see CMultibandParamsBuilder; P = the band filter's parameter
// count): 0 "Bands"; band b's switches at b (P + 5) + 1, 2, 3 (bypass,
// mute, solo), its filter's parameters from b (P + 5) + 4; crossover k's
// "Freq" at k (P + 5) + P + 4 and "Slope" at (k + 1)(P + 5). The values are
// held to what the banks can do: "Bands" truncated and held to 1 ... n (NaN:
// its default); a slope choice, the Butterworth order of the crossover's
// low-passes (band edges of 12 dB/oct per choice), held to 1 ... maxSlope; a
// frequency to its row's range and below 0.49 times the sample rate, also
// while it ramps (NaN: its default).
// Mute wins over solo: a band is silenced when muted, or when another band
// is soloed and it is not. A silenced band is bypassed at once (it plays its
// dry crossover output) and faded out in 10 ms; bypass alone switches at
// once, the band filter having no latency. Bands above "Bands" are not run
// and keep their state and outputs.
//
// A "Freq" ramp inside a block redesigns the crossover every second sample,
// on the first bank only; the other banks copy its coefficients.
//
// Silent input: while the output may still ring, the split runs on silence
// and a band whose input stays within 0.01 takes its filter's silent path;
// once every band's silent path reports silence, the outputs are cleared
// and later silent blocks cost only the bands' silent paths.
//
// Until its first parameter change (at Initialize when the setup asks for
// the defaults) the crossovers are not designed and the output is silent; a
// copy starts the same way. Initialize sizes every working buffer for the
// setup's largest block; from then on Process, ProcessSilentInput,
// UpdateInputs (with ramps), UpdateOutputs and SyncOutputs allocate nothing
// unless a block is longer than any before. Clone is the derived class's.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "core/containers/DynamicCollection.h"
#include "core/containers/PointersValueVector.h"
#include "core/containers/ValueVector.h"
#include "dsp/algorithms/ButterworthCrossover.h"
#include "dsp/algorithms/CrossFader.h"
#include "dsp/algorithms/CrossoverBandResponses.h"
#include "dsp/algorithms/Denormals.h"
#include "dsp/filters/BaseCoreDSPFilter.h"
#include "dsp/filters/DynamicParamsValues.h"
#include "dsp/filters/FilterBypassManager.h"
#include "dsp/filters/FilterPropertiesAdapter.h"
#include "dsp/filters/FilterPropertiesVariationsAdapter.h"
#include "dsp/multiband/MultibandParamsBuilder.h"
#include "dsp/streams/AudioStreamFunctions.h"
#include "dsp/streams/EmptyStreams.h"

namespace Pollux {
namespace Audio {
namespace DSP {

struct CMultibandSetup {
  // Range of the crossover frequencies, Hz.
  double minFrequency = 20.0;
  double maxFrequency = 22000.0;
  // Number of slope choices, also the highest Butterworth order the banks
  // are built for.
  int maxSlope = 10;
  int defaultSlope = 4;
  int bandCount = 5;
};

// Shared by every multiband: an empty list of change flags and an empty list
// of legacy presets.
IFilter::IDirtyFlags& MultibandNoDirtyFlags();
const ILegacyPresets& MultibandNoLegacyPresets();

template <class BandFilter>
class TMultibandFromFilterBase : public virtual IFilter {
 public:
  typedef Algorithm::TButterworthCrossoverBank<float> CBank;
  typedef Algorithm::TButterworthCrossover<float> CSection;
  typedef CBaseCoreDSPFilter::CParamsInfo CParamsInfo;
  typedef CBaseCoreDSPFilter::CStringsInfo CStringsInfo;
  typedef CBaseCoreDSPFilter::CCurvesInfo CCurvesInfo;
  typedef CBaseCoreDSPFilter::CSurfacesInfo CSurfacesInfo;
  typedef CBaseCoreDSPFilter::CCustomPropertiesInfo CCustomPropertiesInfo;

  // Fade time of the mute faders, ms.
  static constexpr double kFadeTime = 10.0;
  // A band whose input stays within this takes its silent path.
  static constexpr float kSilentBandLevel = 0.01f;
  // Crossovers stay below this fraction of the sample rate.
  static constexpr double kHighestCrossover = 0.49;
  // Orders of a ramp: the value and two orders of differences.
  static constexpr int kRampOrders = 3;

  explicit TMultibandFromFilterBase(const CMultibandSetup& setup);
  // Copies the band filters, switches, faders, descriptions and state; the
  // copy's crossovers are new and undesigned until its next parameter
  // change.
  TMultibandFromFilterBase(const TMultibandFromFilterBase& other);
  TMultibandFromFilterBase& operator=(const TMultibandFromFilterBase&) = delete;
  ~TMultibandFromFilterBase() override {}

  const IConstFilterProductInfo& GetProductInfo() const override { return m_bands[0].GetProductInfo(); }
  void Initialize(double sampleRate, const CFilterSetup& setup) override;
  // Releases the working buffers, then every band filter's.
  void Uninitialize() override;

  const IParamsInfo& GetInputParamsInfo() const override { return m_inputParams; }
  const IStringsInfo& GetInputStringsInfo() const override { return m_inputStrings; }
  const ICurvesInfo& GetInputCurvesInfo() const override { return m_inputCurves; }
  const ISurfacesInfo& GetInputSurfacesInfo() const override { return m_inputSurfaces; }
  const ICustomPropertiesInfo& GetInputCustomPropertiesInfo() const override { return m_inputCustomProperties; }
  // Each band filter its slice, then the switches, band count and
  // crossovers.
  void UpdateInputs(const IConstFilterProperties& properties) override;

  const IProcessInfo* GetProcessInfo() const override { return m_bands[0].GetProcessInfo(); }
  const IIOConfiguration* GetCurrentIOConfiguration() const override { return m_bands[0].GetCurrentIOConfiguration(); }
  int GetTailLength() const override { return LargestOverBands(&IFilter::GetTailLength); }
  int GetLatency() const override { return LargestOverBands(&IFilter::GetLatency); }

  // With fewer streams than the configuration asks for, the output streams
  // that are there are cleared (and the block's end values applied).
  void Process(const CProcessBlock& block) override;
  bool ProcessSilentInput(const CProcessBlock& block) override;
  // Band filters, switches, faders and every crossover's state.
  void Reset() override;

  IOutputDataSync* GetOutputDataSync() override { return m_bands[0].GetOutputDataSync(); }
  // Every band filter's outputs, gathered band after band.
  void UpdateOutputs() override;
  void SyncOutputs() override;

  const IParamsInfo& GetOutputParamsInfo() const override { return m_outputParams; }
  const IParamsValues& GetOutputParamsValues() const override { return m_outputParamsValues; }
  const IParamsInfo& GetPrivateOutputParamsInfo() const override { return m_privateOutputParams; }
  const IParamsValues& GetPrivateOutputParamsValues() const override { return m_privateOutputParamsValues; }
  const IStringsInfo& GetOutputStringsInfo() const override { return m_outputStrings; }
  const IStringsValues& GetOutputStringsValues() const override { return m_outputStringsValues; }
  IDirtyFlags& GetOutputStringsDirty() override { return MultibandNoDirtyFlags(); }
  const ICurvesInfo& GetOutputCurvesInfo() const override { return m_outputCurves; }
  const ICurvesValues& GetOutputCurvesValues() const override { return m_outputCurvesValues; }
  IDirtyFlags& GetOutputCurvesDirty() override { return MultibandNoDirtyFlags(); }
  const ISurfacesInfo& GetOutputSurfacesInfo() const override { return m_outputSurfaces; }
  const ISurfacesValues& GetOutputSurfacesValues() const override { return m_outputSurfacesValues; }
  IDirtyFlags& GetOutputSurfacesDirty() override { return MultibandNoDirtyFlags(); }
  const ICustomPropertiesInfo& GetOutputCustomPropertiesInfo() const override { return m_outputCustomProperties; }
  const ICustomPropertiesValues& GetOutputCustomPropertiesValues() const override {
    return m_outputCustomPropertiesValues;
  }
  IDirtyFlags& GetOutputCustomPropertiesDirty() override { return MultibandNoDirtyFlags(); }
  const ILegacyPresets& GetLegacyPresets() const override { return MultibandNoLegacyPresets(); }

  // State, for owners and tests.
  int GetBandCount() const { return m_bandCount; }
  int GetActiveBands() const { return m_activeBands; }
  // Whether the output may still carry signal.
  bool IsActive() const { return m_active; }
  const CMultibandSetup& GetSetup() const { return m_setup; }
  int GetBandParamCount() const { return m_bandParamCount; }
  double GetSampleRate() const { return m_sampleRate; }
  BandFilter& GetBand(int b) { return m_bands[std::size_t(b)]; }
  const BandFilter& GetBand(int b) const { return m_bands[std::size_t(b)]; }
  const CFilterBypassManager& GetBypassManager(int b) const { return m_bypassManagers[std::size_t(b)]; }
  const CCrossFader& GetFader(int b) const { return m_faders[std::size_t(b)]; }
  // One bank per input channel.
  int GetBankCount() const { return int(m_banks.size()); }
  const CBank& GetBank(int channel) const { return *m_banks[std::size_t(channel)]; }
  // Crossover k's angular frequency (order 0) or its ramp's differences.
  double GetOmega(int order, int crossover) const { return m_omega[order][std::size_t(crossover)]; }
  const Algorithm::CCrossoverBandResponses& GetResponses() const { return m_responses; }
  bool AreResponsesDirty() const { return m_responsesDirty; }

 protected:
  // Working buffers, banks and band responses for the counts, and the output
  // values gathered from the band filters as they are.
  void PrepareBands();
  void BuildParameterTables();
  // Switches, band count, slopes and crossover designs from the values, when
  // any parameter is flagged as changed.
  void ApplyBandControls(const IConstFilterProperties& properties);
  void LoadCrossoverFrequencies(const Containers::IConstValueVector<double>& values);
  // 1 + the highest order j < count with a non-zero omega[j][k], 0 when
  // there is none; a ramp runs from 2.
  int GetRampOrder(int crossover, int count) const;
  // remaining -> bandInput (low) and remaining (high) through crossover k.
  void SplitBand(int crossover, int sampleCount, const IConstFilterPropertiesVariations* variations);
  // outputs = bandOutput + outputs, the latter through all-pass band - 1.
  void SumBand(int band, Containers::IVector<IAudioStream>& outputs, int sampleCount,
               const IConstFilterPropertiesVariations* variations);
  // Band b's share of the variations (null without).
  const IConstFilterPropertiesVariations* GetBandVariations(int band,
                                                           const IConstFilterPropertiesVariations* variations);
  static void ResetBank(CBank& bank);

  // Value positions.
  int SwitchIndex(int band, int which) const { return band * (m_bandParamCount + 5) + 1 + which; }
  int BandParamsIndex(int band) const { return band * (m_bandParamCount + 5) + 4; }
  int FreqIndex(int crossover) const { return crossover * (m_bandParamCount + 5) + m_bandParamCount + 4; }
  int SlopeIndex(int crossover) const { return (crossover + 1) * (m_bandParamCount + 5); }

  const int m_bandCount;
  std::vector<BandFilter> m_bands;
  int m_inputs = 0;
  int m_outputs = 0;
  std::vector<std::unique_ptr<CBank>> m_banks;
  std::vector<CFilterBypassManager> m_bypassManagers;
  std::vector<CCrossFader> m_faders;
  Algorithm::CCrossoverBandResponses m_responses;

  CParamsInfo m_inputParams;
  CStringsInfo m_inputStrings;
  CCurvesInfo m_inputCurves;
  CSurfacesInfo m_inputSurfaces;
  CCustomPropertiesInfo m_inputCustomProperties;
  CParamsInfo m_outputParams;
  CParamsInfo m_privateOutputParams;
  CStringsInfo m_outputStrings;
  CCurvesInfo m_outputCurves;
  CSurfacesInfo m_outputSurfaces;
  CCustomPropertiesInfo m_outputCustomProperties;

  CDynamicParamsValues m_outputParamsValues;
  CDynamicParamsValues m_privateOutputParamsValues;
  Containers::ValueVector<const char*> m_outputStringsValues;
  Containers::TPointersValueVector<const Math::IFunction> m_outputCurvesValues;
  Containers::TPointersValueVector<const Math::IBinaryFunction> m_outputSurfacesValues;
  Containers::TPointersValueVector<const DataModel::Objects::IDynamicPropertyValue> m_outputCustomPropertiesValues;

  std::vector<double> m_omega[kRampOrders];
  bool m_responsesDirty = true;
  int m_activeBands;
  bool m_active = false;

  CDynamicAudioStreams m_remaining;
  CDynamicAudioStreams m_bandInput;
  CDynamicAudioStreams m_bandOutput;
  CFilterPropertiesAdapter m_bandProperties;
  CFilterPropertiesVariationsAdapter m_bandVariations;
  // Positions of the sum, one entry per output channel.
  std::vector<float*> m_sumData;
  std::vector<int> m_sumStrides;
  std::vector<const float*> m_sumBands;
  std::vector<Algorithm::TButterworthFilter<float>*> m_sumAllPasses;

  double m_angularFactor = 0.0;
  double m_sampleRate = 0.0;
  int m_bandParamCount = 0;
  const CMultibandSetup m_setup;

 private:
  // The values in force: "Bands", a band's switch, a crossover's order and
  // frequency (Hz), each held to what the banks can do.
  int ActiveBandsValue(const Containers::IConstValueVector<double>& values) const;
  bool SwitchValue(const Containers::IConstValueVector<double>& values, int band, int which) const;
  int SlopeValue(const Containers::IConstValueVector<double>& values, int crossover) const;
  double CrossoverHz(int crossover, double hz) const;
  // An angular frequency held to crossover k's bounds.
  double BoundOmega(int crossover, double omega) const;
  double ParamDefault(int index) const;
  // The largest answer of the band filters (0 for none).
  int LargestOverBands(int (IFilter::*get)() const) const;
  // Loads crossover k's frequency and ramp from the variations: the ramp
  // order (0 without variations).
  int LoadRamp(int crossover, const IConstFilterPropertiesVariations* variations);
  void StepRamp(int crossover, int order);
  // Designs crossover k's section on the first bank; the others copy it.
  void DesignSection(int crossover);
  // Designs all-pass k - 1 (crossover k's) on the first bank; the others
  // copy it.
  void DesignAllPass(int crossover);
  // The band filters' output values (parameters and private ones) and
  // strings into the own lists, band after band.
  void GatherBandOutputs();
  void GatherBandStrings();
  // Sizes the working buffers for n samples (growing only).
  void SizeBuffers(int n);
  void ClearOutputs(Containers::IVector<IAudioStream>* outputs);
  CProcessBlock BandBlock(int band, int n, const IConstFilterPropertiesVariations* variations, void* reserved);
  // One band: split (or the remainder), bypass manager, fader and sum. With
  // silentPath the band takes its silent path when its input stays within
  // kSilentBandLevel; returns whether it ran or reported output.
  bool RunBand(int band, Containers::IVector<IAudioStream>& outputs, int n,
               const IConstFilterPropertiesVariations* variations, void* reserved, bool silentPath);
};

// Counts a property set holds for a group: its values and flags, whichever
// are fewer.
int MultibandGroupSize(const IConstFilterProperties& properties, int group);
// The slice (offset, count) of a group, cut to the size available.
void MultibandSliceRange(int offset, int count, int available, int& first, int& length);

// Definitions.

template <class BandFilter>
TMultibandFromFilterBase<BandFilter>::TMultibandFromFilterBase(const CMultibandSetup& setup)
    : m_bandCount(setup.bandCount > 1 ? setup.bandCount : 1),
      m_bands(std::size_t(m_bandCount)),
      m_bypassManagers(std::size_t(m_bandCount)),
      m_faders(std::size_t(m_bandCount)),
      m_activeBands(m_bandCount),
      m_setup(setup) {
  const IIOConfiguration* configuration = m_bands[0].GetCurrentIOConfiguration();
  m_inputs = configuration != nullptr ? configuration->GetInputs().GetCount() : 0;
  m_outputs = configuration != nullptr ? configuration->GetOutputs().GetCount() : 0;
  m_banks.resize(std::size_t(m_inputs));
  m_bandParamCount = m_bands[0].GetInputParamsInfo().GetCount();
  m_outputParamsValues.SetCount(m_bandCount * m_bands[0].GetOutputParamsInfo().GetCount());
  m_privateOutputParamsValues.SetCount(m_bandCount * m_bands[0].GetPrivateOutputParamsInfo().GetCount());
  m_outputStringsValues.SetCount(m_bandCount * m_bands[0].GetOutputStringsInfo().GetCount());
  BuildParameterTables();
  PrepareBands();
}

template <class BandFilter>
TMultibandFromFilterBase<BandFilter>::TMultibandFromFilterBase(const TMultibandFromFilterBase& other)
    : IFilter(),
      m_bandCount(other.m_bandCount),
      m_bands(other.m_bands),
      m_inputs(other.m_inputs),
      m_outputs(other.m_outputs),
      m_bypassManagers(other.m_bypassManagers),
      m_faders(other.m_faders),
      m_inputParams(other.m_inputParams),
      m_inputStrings(other.m_inputStrings),
      m_inputCurves(other.m_inputCurves),
      m_inputSurfaces(other.m_inputSurfaces),
      m_inputCustomProperties(other.m_inputCustomProperties),
      m_outputParams(other.m_outputParams),
      m_privateOutputParams(other.m_privateOutputParams),
      m_outputStrings(other.m_outputStrings),
      m_outputCurves(other.m_outputCurves),
      m_outputSurfaces(other.m_outputSurfaces),
      m_outputCustomProperties(other.m_outputCustomProperties),
      m_outputParamsValues(other.m_outputParamsValues.GetCount()),
      m_privateOutputParamsValues(other.m_privateOutputParamsValues.GetCount()),
      m_outputStringsValues(other.m_outputStringsValues.GetCount()),
      m_outputCurvesValues(other.m_outputCurvesValues.GetCount()),
      m_outputSurfacesValues(other.m_outputSurfacesValues.GetCount()),
      m_outputCustomPropertiesValues(other.m_outputCustomPropertiesValues.GetCount()),
      m_responsesDirty(other.m_responsesDirty),
      m_activeBands(other.m_activeBands),
      m_active(other.m_active),
      m_angularFactor(other.m_angularFactor),
      m_sampleRate(other.m_sampleRate),
      m_bandParamCount(other.m_bandParamCount),
      m_setup(other.m_setup) {
  m_banks.resize(std::size_t(m_inputs));
  // The copied managers still point at the other's band filters.
  for (int b = 0; b < m_bandCount; ++b) {
    CFilterBypassManager& manager = m_bypassManagers[std::size_t(b)];
    if (manager.GetFilter() == nullptr) continue;
    manager.Initialize(&m_bands[std::size_t(b)], manager.GetSampleRate(), manager.GetBlockCapacity());
    manager.SetFadeTime(kFadeTime);
  }
  PrepareBands();
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::BuildParameterTables() {
  CMultibandParamsBuilder builder;
  builder.minFrequency = m_setup.minFrequency;
  builder.maxFrequency = m_setup.maxFrequency;
  builder.defaultDigits = 2;
  builder.slopeCount = m_setup.maxSlope > 1 ? m_setup.maxSlope : 1;
  builder.defaultSlope = m_setup.defaultSlope;
  const BandFilter& band = m_bands[0];
  builder.BuildInputParams(m_inputParams, band.GetInputParamsInfo(), m_bandCount);
  builder.BuildOutputParams(m_outputParams, band.GetOutputParamsInfo(), m_bandCount);
  builder.BuildOutputParams(m_privateOutputParams, band.GetPrivateOutputParamsInfo(), m_bandCount);
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::PrepareBands() {
  m_remaining.SetCount(m_inputs);
  m_bandInput.SetCount(m_inputs);
  m_bandOutput.SetCount(m_outputs);
  m_sumData.assign(std::size_t(m_outputs), nullptr);
  m_sumStrides.assign(std::size_t(m_outputs), 0);
  m_sumBands.assign(std::size_t(m_outputs), nullptr);
  m_sumAllPasses.assign(std::size_t(m_outputs), nullptr);
  for (std::vector<double>& orders : m_omega) orders.assign(std::size_t(m_bandCount), 0.0);
  const int maxSlope = m_setup.maxSlope > 1 ? m_setup.maxSlope : 1;
  for (std::unique_ptr<CBank>& bank : m_banks) bank.reset(new CBank(maxSlope, m_bandCount));
  // Built while every filter is at the highest order, so that rebuilding
  // never needs more room.
  if (!m_banks.empty()) m_responses.Build(*m_banks[0], m_sampleRate);
  m_responsesDirty = true;

  GatherBandOutputs();
  GatherBandStrings();
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::GatherBandOutputs() {
  int values = 0, privateValues = 0;
  for (const BandFilter& band : m_bands) {
    const IParamsValues& outputs = band.GetOutputParamsValues();
    for (int j = 0; j < outputs.GetCount() && values < m_outputParamsValues.GetCount(); ++j)
      m_outputParamsValues.SetValue(values++, outputs.GetValue(j));
    const IParamsValues& privateOutputs = band.GetPrivateOutputParamsValues();
    for (int j = 0; j < privateOutputs.GetCount() && privateValues < m_privateOutputParamsValues.GetCount(); ++j)
      m_privateOutputParamsValues.SetValue(privateValues++, privateOutputs.GetValue(j));
  }
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::GatherBandStrings() {
  int strings = 0;
  for (const BandFilter& band : m_bands) {
    const IStringsValues& texts = band.GetOutputStringsValues();
    for (int j = 0; j < texts.GetCount() && strings < m_outputStringsValues.GetCount(); ++j)
      m_outputStringsValues.SetValue(strings++, texts.GetValue(j));
  }
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::Initialize(double sampleRate, const CFilterSetup& setup) {
  m_sampleRate = sampleRate;
  m_active = false;
  m_angularFactor = sampleRate > 0.0 ? 2.0 * M_PI / sampleRate : 0.0;
  for (BandFilter& band : m_bands) band.Initialize(sampleRate, setup);
  m_bandParamCount = m_bands[0].GetInputParamsInfo().GetCount();
  for (int b = 0; b < m_bandCount; ++b) {
    CFilterBypassManager& manager = m_bypassManagers[std::size_t(b)];
    manager.Initialize(&m_bands[std::size_t(b)], sampleRate, setup.maxBlockSize);
    manager.SetFadeTime(kFadeTime);
    CCrossFader& fader = m_faders[std::size_t(b)];
    fader.SetSampleRate(sampleRate);
    fader.SetFadeTime(kFadeTime);
  }
  if (setup.maxBlockSize > 0) {
    const int capacity = setup.maxBlockSize < CFilterBypassManagerBase::kMaxBlockCapacity
                             ? setup.maxBlockSize
                             : CFilterBypassManagerBase::kMaxBlockCapacity;
    SizeBuffers(capacity);
  }
  if (setup.applyDefaults) {
    CFilterProperties defaults;
    CopyFilterProperties(defaults, *this);
    ApplyBandControls(defaults);
  }
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::Uninitialize() {
  for (CDynamicAudioStreams* streams : {&m_remaining, &m_bandInput, &m_bandOutput}) {
    for (int c = 0; c < streams->GetCount(); ++c) streams->GetItem(c).SetLength(0, true);
  }
  for (BandFilter& band : m_bands) band.Uninitialize();
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::UpdateInputs(const IConstFilterProperties& properties) {
  m_bandProperties.Attach(&properties);
  int available[kFilterPropertiesGroupCount];
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group)
    available[group] = MultibandGroupSize(properties, group);
  for (int b = 0; b < m_bandCount; ++b) {
    BandFilter& band = m_bands[std::size_t(b)];
    int first, length;
    MultibandSliceRange(BandParamsIndex(b), m_bandParamCount, available[kParamsGroup], first, length);
    m_bandProperties.SetRange(kParamsGroup, first, length);
    for (int group = kStringsGroup; group < kFilterPropertiesGroupCount; ++group) {
      const int count = GetInputCount(band, group);
      MultibandSliceRange(b * count, count, available[group], first, length);
      m_bandProperties.SetRange(group, first, length);
    }
    band.UpdateInputs(m_bandProperties);
  }
  ApplyBandControls(properties);
}

template <class BandFilter>
double TMultibandFromFilterBase<BandFilter>::ParamDefault(int index) const {
  return index >= 0 && index < m_inputParams.GetCount() ? m_inputParams.GetItem(index).GetDefault() : 0.0;
}

template <class BandFilter>
int TMultibandFromFilterBase<BandFilter>::ActiveBandsValue(const Containers::IConstValueVector<double>& values) const {
  double v = values.GetCount() > 0 ? values.GetValue(0) : ParamDefault(0);
  if (std::isnan(v)) v = ParamDefault(0);
  if (!(v < double(m_bandCount))) return m_bandCount;
  return v < 1.0 ? 1 : int(v);
}

template <class BandFilter>
bool TMultibandFromFilterBase<BandFilter>::SwitchValue(const Containers::IConstValueVector<double>& values, int band,
                                                       int which) const {
  const int index = SwitchIndex(band, which);
  return index < values.GetCount() && values.GetValue(index) > 0.5;
}

template <class BandFilter>
int TMultibandFromFilterBase<BandFilter>::SlopeValue(const Containers::IConstValueVector<double>& values,
                                                     int crossover) const {
  const int index = SlopeIndex(crossover);
  double v = index < values.GetCount() ? values.GetValue(index) : ParamDefault(index);
  if (std::isnan(v)) v = ParamDefault(index);
  const int highest = m_setup.maxSlope > 1 ? m_setup.maxSlope : 1;
  if (!(v + 0.5 < double(highest))) return highest;
  return v + 0.5 < 1.0 ? 1 : int(v + 0.5);
}

template <class BandFilter>
double TMultibandFromFilterBase<BandFilter>::CrossoverHz(int crossover, double hz) const {
  if (std::isnan(hz)) hz = ParamDefault(FreqIndex(crossover));
  if (hz > m_setup.maxFrequency) hz = m_setup.maxFrequency;
  if (hz < m_setup.minFrequency) hz = m_setup.minFrequency;
  const double highest = kHighestCrossover * m_sampleRate;
  if (hz > highest) hz = highest;
  return hz;
}

template <class BandFilter>
double TMultibandFromFilterBase<BandFilter>::BoundOmega(int crossover, double omega) const {
  if (m_angularFactor == 0.0) return 0.0;
  return CrossoverHz(crossover, omega / m_angularFactor) * m_angularFactor;
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::LoadCrossoverFrequencies(
    const Containers::IConstValueVector<double>& values) {
  for (int k = 0; k + 1 < m_bandCount; ++k) {
    const int index = FreqIndex(k);
    const double hz = index < values.GetCount() ? values.GetValue(index) : ParamDefault(index);
    m_omega[0][std::size_t(k)] = CrossoverHz(k, hz) * m_angularFactor;
  }
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::DesignSection(int crossover) {
  CSection& source = m_banks[0]->GetSection(crossover);
  source.Design(BoundOmega(crossover, m_omega[0][std::size_t(crossover)]));
  for (std::size_t c = 1; c < m_banks.size(); ++c) {
    CSection& target = m_banks[c]->GetSection(crossover);
    target.GetLowPass().CopyCoefficients(source.GetLowPass());
    target.GetLowPassCopy().CopyCoefficients(source.GetLowPassCopy());
    target.GetAllPass().CopyCoefficients(source.GetAllPass());
  }
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::DesignAllPass(int crossover) {
  Algorithm::TButterworthFilter<float>& source = m_banks[0]->GetAllPass(crossover - 1);
  source.DesignAllPass(BoundOmega(crossover, m_omega[0][std::size_t(crossover)]));
  for (std::size_t c = 1; c < m_banks.size(); ++c) m_banks[c]->GetAllPass(crossover - 1).CopyCoefficients(source);
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::ApplyBandControls(const IConstFilterProperties& properties) {
  if (!properties.HasChanges(kParamsGroup)) return;
  const Containers::IConstValueVector<double>& values = properties.GetParamsValues();

  bool anySolo = false;
  for (int b = 0; b < m_bandCount; ++b) anySolo = anySolo || SwitchValue(values, b, 2);
  for (int b = 0; b < m_bandCount; ++b) {
    const bool bypass = SwitchValue(values, b, 0);
    const bool mute = SwitchValue(values, b, 1);
    const bool solo = SwitchValue(values, b, 2);
    const bool silenced = mute || (anySolo && !solo);
    m_bypassManagers[std::size_t(b)].SetBypass(bypass || silenced);
    m_faders[std::size_t(b)].SetState(silenced);
  }

  LoadCrossoverFrequencies(values);
  m_activeBands = ActiveBandsValue(values);

  for (std::unique_ptr<CBank>& bank : m_banks) {
    bank->SetActiveSections(m_activeBands - 1);
    bank->SetActiveAllPasses(m_activeBands - 2);
  }
  for (int k = 0; k + 1 < m_activeBands; ++k) {
    const int order = SlopeValue(values, k);
    for (std::unique_ptr<CBank>& bank : m_banks) {
      CSection& section = bank->GetSection(k);
      section.GetLowPass().SetOrder(order);
      section.GetLowPassCopy().SetOrder(order);
      section.GetAllPass().SetOrder(order);
      if (k > 0) bank->GetAllPass(k - 1).SetOrder(order);
    }
    if (m_banks.empty()) continue;
    DesignSection(k);
    if (k == 0) continue;
    for (std::unique_ptr<CBank>& bank : m_banks) bank->GetAllPass(k - 1).CopyCoefficients(bank->GetSection(k).GetAllPass());
  }
  m_responsesDirty = true;
}

template <class BandFilter>
int TMultibandFromFilterBase<BandFilter>::GetRampOrder(int crossover, int count) const {
  if (count > kRampOrders) count = kRampOrders;
  for (int j = count - 1; j >= 0; --j) {
    if (m_omega[j][std::size_t(crossover)] != 0.0) return j + 1;
  }
  return 0;
}

template <class BandFilter>
int TMultibandFromFilterBase<BandFilter>::LoadRamp(int crossover, const IConstFilterPropertiesVariations* variations) {
  if (variations == nullptr) return 0;
  const std::size_t k = std::size_t(crossover);
  const int index = FreqIndex(crossover);
  const Containers::IConstValueVector<double>& start = variations->GetStartProperties().GetParamsValues();
  m_omega[0][k] = CrossoverHz(crossover, index < start.GetCount() ? start.GetValue(index) : ParamDefault(index)) *
                  m_angularFactor;
  const IConstFilterPropertiesVariations::IChangeList& changes = variations->GetChanges(kParamsGroup);
  const int q = changes.GetCount() < kRampOrders - 1 ? changes.GetCount() : kRampOrders - 1;
  for (int j = 1; j <= q; ++j) {
    const Containers::IConstValueVector<double>* change = changes.GetAt(j - 1);
    const double delta = change != nullptr && index < change->GetCount() ? change->GetValue(index) : 0.0;
    m_omega[j][k] = delta * m_angularFactor;
  }
  return GetRampOrder(crossover, q + 1);
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::StepRamp(int crossover, int order) {
  const std::size_t k = std::size_t(crossover);
  for (int j = order - 2; j >= 0; --j) m_omega[j][k] += m_omega[j + 1][k];
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::SplitBand(int crossover, int sampleCount,
                                                     const IConstFilterPropertiesVariations* variations) {
  const int order = LoadRamp(crossover, variations);
  if (order < 2) {
    // A section that stays put splits each channel's block in one pass, its
    // filters' state held in locals (the same samples as one at a time).
    for (std::size_t c = 0; c < m_banks.size(); ++c) {
      float* remaining = m_remaining.GetItem(int(c)).GetData();
      m_banks[c]->GetSection(crossover).Split(remaining, m_bandInput.GetItem(int(c)).GetData(), remaining,
                                              sampleCount);
    }
    return;
  }
  if (m_banks.size() == 2) {
    // Stereo: the two channels' recursions interleaved, sample by sample.
    CSection& left = m_banks[0]->GetSection(crossover);
    CSection& right = m_banks[1]->GetSection(crossover);
    float* remaining[2] = {m_remaining.GetItem(0).GetData(), m_remaining.GetItem(1).GetData()};
    float* low[2] = {m_bandInput.GetItem(0).GetData(), m_bandInput.GetItem(1).GetData()};
    for (int i = 0; i < sampleCount; ++i) {
      const Algorithm::TCrossoverBands<float> l = left.Split(remaining[0][i]);
      const Algorithm::TCrossoverBands<float> r = right.Split(remaining[1][i]);
      low[0][i] = l.low;
      remaining[0][i] = l.high;
      low[1][i] = r.low;
      remaining[1][i] = r.high;
      if (order < 2) continue;
      StepRamp(crossover, order);
      if ((i & 1) != 0) DesignSection(crossover);
    }
    return;
  }
  const int channels = int(m_banks.size());
  for (int i = 0; i < sampleCount; ++i) {
    for (int c = 0; c < channels; ++c) {
      float& remaining = m_remaining.GetItem(c).GetData()[i];
      const Algorithm::TCrossoverBands<float> bands = m_banks[std::size_t(c)]->GetSection(crossover).Split(remaining);
      m_bandInput.GetItem(c).GetData()[i] = bands.low;
      remaining = bands.high;
    }
    if (order < 2) continue;
    StepRamp(crossover, order);
    if ((i & 1) != 0) DesignSection(crossover);
  }
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::SumBand(int band, Containers::IVector<IAudioStream>& outputs,
                                                   int sampleCount,
                                                   const IConstFilterPropertiesVariations* variations) {
  const int crossover = band - 1;
  const int order = LoadRamp(crossover, variations);
  const int channels = m_outputs;
  // Per channel: the band, the sum so far (the output), and the all-pass
  // the sum goes through (none past the active ones).
  float** sums = m_sumData.data();
  int* strides = m_sumStrides.data();
  const float** bands = m_sumBands.data();
  Algorithm::TButterworthFilter<float>** allPasses = m_sumAllPasses.data();
  int count = 0;
  for (int c = 0; c < channels; ++c) {
    IAudioStream& stream = *outputs.GetAt(c);
    if (stream.GetData() == nullptr) continue;
    sums[count] = stream.GetData();
    strides[count] = stream.GetStride();
    bands[count] = m_bandOutput.GetItem(c).GetData();
    CBank* bank = c < int(m_banks.size()) ? m_banks[std::size_t(c)].get() : nullptr;
    allPasses[count] = bank != nullptr && crossover < bank->GetActiveAllPasses() ? &bank->GetAllPass(crossover) : nullptr;
    ++count;
  }
  if (order < 2) {
    // An all-pass that stays put runs over each channel's block in one pass
    // (the same samples as one at a time), then the band is added.
    bool done = true;
    for (int c = 0; c < count; ++c) done = done && strides[c] == 1;
    if (done) {
      for (int c = 0; c < count; ++c) {
        float* sum = sums[c];
        if (allPasses[c] != nullptr) allPasses[c]->Process(sum, sum, sampleCount);
        const float* bandSamples = bands[c];
        for (int i = 0; i < sampleCount; ++i) sum[i] = Algorithm::FlushDenormal(bandSamples[i] + sum[i]);
      }
      return;
    }
  }
  for (int i = 0; i < sampleCount; ++i) {
    for (int c = 0; c < count; ++c) {
      float& sum = sums[c][std::ptrdiff_t(i) * strides[c]];
      const float through = allPasses[c] != nullptr ? allPasses[c]->Process(sum) : sum;
      sum = Algorithm::FlushDenormal(bands[c][i] + through);
    }
    if (order < 2) continue;
    StepRamp(crossover, order);
    if ((i & 1) != 0 && crossover > 0 && !m_banks.empty()) DesignAllPass(crossover);
  }
}

template <class BandFilter>
const IConstFilterPropertiesVariations* TMultibandFromFilterBase<BandFilter>::GetBandVariations(
    int band, const IConstFilterPropertiesVariations* variations) {
  if (variations == nullptr) return nullptr;
  m_bandVariations.Attach(variations);
  const IConstFilterProperties& start = variations->GetStartProperties();
  const BandFilter& filter = m_bands[std::size_t(band)];
  int first, length;
  MultibandSliceRange(BandParamsIndex(band), m_bandParamCount, MultibandGroupSize(start, kParamsGroup), first,
                      length);
  m_bandVariations.SetRange(kParamsGroup, first, length);
  for (int group = kStringsGroup; group < kFilterPropertiesGroupCount; ++group) {
    const int count = GetInputCount(filter, group);
    MultibandSliceRange(band * count, count, MultibandGroupSize(start, group), first, length);
    m_bandVariations.SetRange(group, first, length);
  }
  return &m_bandVariations;
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::ResetBank(CBank& bank) {
  for (int i = 0; i < bank.GetSectionCapacity(); ++i) {
    CSection& section = bank.GetSection(i);
    section.GetLowPass().Reset();
    section.GetLowPassCopy().Reset();
    section.GetAllPass().Reset();
  }
  for (int i = 0; i < bank.GetAllPassCapacity(); ++i) bank.GetAllPass(i).Reset();
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::SizeBuffers(int n) {
  for (int c = 0; c < m_inputs; ++c) {
    m_remaining.GetItem(c).SetLength(n, false);
    m_bandInput.GetItem(c).SetLength(n, false);
  }
  for (int c = 0; c < m_outputs; ++c) m_bandOutput.GetItem(c).SetLength(n, false);
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::ClearOutputs(Containers::IVector<IAudioStream>* outputs) {
  if (outputs != nullptr) ClearStreams(*outputs);
}

template <class BandFilter>
CProcessBlock TMultibandFromFilterBase<BandFilter>::BandBlock(int band, int n,
                                                             const IConstFilterPropertiesVariations* variations,
                                                             void* reserved) {
  CProcessBlock block;
  block.inputs = &m_bandInput;
  block.outputs = &m_bandOutput;
  block.sampleCount = n;
  block.variations = GetBandVariations(band, variations);
  block.reserved = reserved;
  return block;
}

template <class BandFilter>
bool TMultibandFromFilterBase<BandFilter>::RunBand(int band, Containers::IVector<IAudioStream>& outputs, int n,
                                                   const IConstFilterPropertiesVariations* variations, void* reserved,
                                                   bool silentPath) {
  if (band < m_activeBands - 1) {
    SplitBand(band, n, variations);
  } else {
    CopyStreams(m_remaining, m_bandInput, n);
  }
  const CProcessBlock block = BandBlock(band, n, variations, reserved);
  CFilterBypassManager& manager = m_bypassManagers[std::size_t(band)];
  bool sounding = true;
  if (silentPath && StreamsBelowThreshold(m_bandInput, kSilentBandLevel)) {
    sounding = manager.ProcessSilentInput(block);
  } else {
    manager.Process(block);
  }
  const CEmptyStreams silence(m_outputs, n);
  m_faders[std::size_t(band)].Process(m_bandOutput, silence, m_bandOutput, n);
  if (band == 0) {
    CopyStreams(m_bandOutput, outputs, n);
  } else {
    SumBand(band, outputs, n, variations);
  }
  return sounding;
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::Process(const CProcessBlock& block) {
  const IConstFilterPropertiesVariations* variations = block.variations;
  if (block.inputs == nullptr || block.outputs == nullptr || block.inputs->GetCount() < m_inputs ||
      block.outputs->GetCount() < m_outputs) {
    ClearOutputs(block.outputs);
    if (variations != nullptr) UpdateInputs(variations->GetEndProperties());
    return;
  }
  const int n = block.sampleCount > 0 ? block.sampleCount : 0;
  m_active = true;
  SizeBuffers(n);
  CopyStreams(*block.inputs, m_remaining, n);
  if (variations != nullptr) ApplyBandControls(variations->GetStartProperties());
  for (int i = 0; i < m_activeBands; ++i) RunBand(i, *block.outputs, n, variations, block.reserved, false);
  if (variations != nullptr) ApplyBandControls(variations->GetEndProperties());
}

template <class BandFilter>
bool TMultibandFromFilterBase<BandFilter>::ProcessSilentInput(const CProcessBlock& block) {
  const IConstFilterPropertiesVariations* variations = block.variations;
  const int n = block.sampleCount > 0 ? block.sampleCount : 0;
  if (variations != nullptr) ApplyBandControls(variations->GetStartProperties());
  bool result = false;
  if (m_active) {
    if (block.outputs == nullptr || block.outputs->GetCount() < m_outputs) {
      ClearOutputs(block.outputs);
    } else {
      SizeBuffers(n);
      for (int c = 0; c < m_inputs; ++c) ClearStream(m_remaining.GetItem(c));
      for (int i = 0; i < m_activeBands; ++i) {
        if (RunBand(i, *block.outputs, n, variations, block.reserved, true)) result = true;
      }
      m_active = result;
      if (!result) ClearOutputs(block.outputs);
    }
  } else {
    for (int i = 0; i < m_activeBands; ++i) {
      CProcessBlock silent;
      silent.outputs = block.outputs;
      silent.sampleCount = n;
      silent.variations = GetBandVariations(i, variations);
      silent.reserved = block.reserved;
      m_bypassManagers[std::size_t(i)].ProcessSilentInput(silent);
    }
    ClearOutputs(block.outputs);
  }
  if (variations != nullptr) ApplyBandControls(variations->GetEndProperties());
  return result;
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::Reset() {
  for (BandFilter& band : m_bands) band.Reset();
  for (CFilterBypassManager& manager : m_bypassManagers) manager.ResetFade();
  for (CCrossFader& fader : m_faders) fader.Reset();
  for (std::unique_ptr<CBank>& bank : m_banks) ResetBank(*bank);
}

template <class BandFilter>
int TMultibandFromFilterBase<BandFilter>::LargestOverBands(int (IFilter::*get)() const) const {
  int largest = 0;
  for (const BandFilter& band : m_bands) {
    const int value = (band.*get)();
    if (value > largest) largest = value;
  }
  return largest;
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::UpdateOutputs() {
  for (BandFilter& band : m_bands) band.UpdateOutputs();
  GatherBandOutputs();
}

template <class BandFilter>
void TMultibandFromFilterBase<BandFilter>::SyncOutputs() {
  if (m_responsesDirty && !m_banks.empty()) {
    m_responses.Build(*m_banks[0], m_sampleRate);
    m_responsesDirty = false;
  }
  for (BandFilter& band : m_bands) band.SyncOutputs();
  GatherBandStrings();
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
