// A seven-band stereo mixer filter: input -> multiband core (up to seven
// bands, each a mixer channel with bypass, mute and solo, crossovers with
// adjustable frequencies and slopes) -> a global mixer channel (gain and
// narrowing, meters) -> a two-channel spectrum analyzer of the result, run
// in series as a filter chain of three embedded members.
//
// Inputs: 0 ... 61 the core's table ("Bands", per band "Bn Bypass", "Mute",
// "Solo", "Gain", "Spread", "Pan", "Reset Max", between bands "Freq a-b" and
// "Slope a-b"); 62 "Gain"; 63 "Spread" (-100 ... 0 %: the global channel only
// narrows the image); 64 "Reset Max"; 65 "Analysis" ("Off;On", on by
// default), which takes the analyzer out through its bypass manager without
// touching the audio. The global pan and the analyzer's settings stay at
// their defaults.
// Outputs: 0 ... 41 the band meters, 42 ... 47 the global channel's meters.
// Curves: 0 and 1 the total left and right gain, 2 ... 8 the gain of bands
// 1 ... 7 (all in dB), 9 and 10 the analyzer's "Instant Spectrum" of the
// left and the right channel.
//
// Latency 0; the tail is the longest of the members' tails (they run side
// by side in time, so the chain's sum would overstate it).
#pragma once

#include "dsp/composite/FilterChain.h"
#include "dsp/multiband/StereoMixerMultiband.h"
#include "dsp/spectrum/SpectrumAnalyzer.h"

namespace PluginsFilters {

class CStereoMBMixer : public Pollux::Audio::DSP::CFilterChain {
 public:
  typedef TMBMixerCore<CStereoMixerChannel> CCore;

  // Input positions of the global channel and the analyzer's switch.
  enum { kGainParam = 62, kSpreadParam = 63, kResetMaxParam = 64, kAnalysisParam = 65 };

  CStereoMBMixer();
  // Copies of the members with their state, in a chain of their own.
  CStereoMBMixer(const CStereoMBMixer& other);
  CStereoMBMixer& operator=(const CStereoMBMixer&) = delete;
  ~CStereoMBMixer() override;

  IFilter* Clone() const override { return new CStereoMBMixer(*this); }
  int GetTailLength() const override;

  CCore& GetCore() { return m_core; }
  const CCore& GetCore() const { return m_core; }
  CStereoMixerChannel& GetChannel() { return m_channel; }
  const CStereoMixerChannel& GetChannel() const { return m_channel; }
  Pollux::Audio::DSP::Filters::CSpectrumAnalyzer& GetAnalyzer() { return m_analyzer; }
  const Pollux::Audio::DSP::Filters::CSpectrumAnalyzer& GetAnalyzer() const { return m_analyzer; }

  static Pollux::Audio::DSP::CMultibandCoreSetup CoreSetup();
  static Pollux::Audio::DSP::Filters::CSpectrumAnalyzer::CConfiguration AnalyzerConfiguration();

 private:
  // Adds the members and maps their parameters and outputs.
  void Configure();

  // Destroyed before the chain, which only points at them.
  CCore m_core;
  CStereoMixerChannel m_channel;
  Pollux::Audio::DSP::Filters::CSpectrumAnalyzer m_analyzer;
};

}  // namespace PluginsFilters
