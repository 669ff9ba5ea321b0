/*
 * Joins a multiband core, a global mixer channel and a spectrum analyzer into one filter chain.
 * The three are embedded members that the chain reaches by pointer, and both constructors run
 * Configure to register them. The order of the calls in Configure fixes the public positions of
 * inputs, outputs and curves, which the enum in the header repeats as constants for the last four
 * inputs.
 */
#include "dsp/multiband/StereoMBMixer.h"

#include "dsp/descriptions/ParamInfo.h"

namespace PluginsFilters {

using namespace Pollux::Audio::DSP;

namespace {

// Room in the member list: the three members never move it.
const int kMemberCapacity = 4;

const IConstFilterProductInfo& ProductInfo() {
  static const CFilterProductInfo s_info("Tessaly Audio", "Varnholm", "1.0",
                                         "Copyright (c) Tessaly Audio. All rights reserved.", "Spectrum Shaper", 7,
                                         "");
  return s_info;
}

}  // namespace

CMultibandCoreSetup CStereoMBMixer::CoreSetup() {
  CMultibandCoreSetup setup;
  setup.perBandCurves = {CStereoMixerChannel::kGainCurve};
  setup.globalCurves = {CStereoMixerChannel::kLeftGainCurve, CStereoMixerChannel::kRightGainCurve};
  setup.multiband.minFrequency = 20.0;
  setup.multiband.maxFrequency = 22000.0;
  setup.multiband.maxSlope = 16;
  setup.multiband.defaultSlope = 4;
  // 7 bands with 4 parameters and 3 switches take 7 * 9 - 1 = 62 input rows, which is why
  // kGainParam is 62; another count would shift the positions in that enum.
  setup.multiband.bandCount = 7;
  return setup;
}

Filters::CSpectrumAnalyzer::CConfiguration CStereoMBMixer::AnalyzerConfiguration() {
  Filters::CSpectrumAnalyzer::CConfiguration configuration;
  configuration.channelCount = 2;
  configuration.minFrequency = 20.0;
  configuration.maxFrequency = 22000.0;
  configuration.minGain = -120.0;
  return configuration;
}

CStereoMBMixer::CStereoMBMixer()
    : CFilterChain(kMemberCapacity), m_core(CoreSetup()), m_analyzer(AnalyzerConfiguration()) {
  Configure();
}

// The chain starts empty instead of being copied, because its pointers must lead to this object's
// members and not to those of other. IFilter is a virtual base, so the most derived class has to
// construct it.
CStereoMBMixer::CStereoMBMixer(const CStereoMBMixer& other)
    : IFilter(),
      CFilterChain(kMemberCapacity),
      m_core(other.m_core),
      m_channel(other.m_channel),
      m_analyzer(other.m_analyzer) {
  Configure();
}

CStereoMBMixer::~CStereoMBMixer() {}

void CStereoMBMixer::Configure() {
  SetProductInfo(ProductInfo());

  AddFilter(&m_core, false);
  // The Map calls name no member and apply to the one added last, so they have to follow its
  // AddFilter.
  MapAllInputParams();
  MapAllOutputParams();
  MapAllOutputCurves();

  AddFilter(&m_channel, false);
  MapInputParam(CStereoMixerChannel::kGainParam);
  // Global spread narrows only.
  const Pollux::DataModel::Objects::CParamInfo spread(2, -100.0, 0.0, 0.0, "Spread", "%", "", nullptr, nullptr);
  MapInputParam(CStereoMixerChannel::kSpreadParam, &spread);
  MapInputParam(CStereoMixerChannel::kResetMaxParam);
  MapAllOutputParams();

  AddFilter(&m_analyzer, false);
  AddBypassParam("Analysis", true);
  MapOutputCurve(0);  // "Instant Spectrum(0)"
  MapOutputCurve(2);  // "Instant Spectrum(1)"
}

int CStereoMBMixer::GetTailLength() const {
  int longest = 0;
  for (int m = 0; m < GetMemberCount(); ++m) {
    const IFilter* filter = GetMember(m).GetFilter();
    if (filter != nullptr && filter->GetTailLength() > longest) longest = filter->GetTailLength();
  }
  return longest;
}

}  // namespace PluginsFilters
