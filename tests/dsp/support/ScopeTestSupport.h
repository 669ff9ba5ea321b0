// Helpers for tests that drive filters with audio and parameter changes:
// channel buffers seen as streams, the input values of a filter, and the
// variations of one block.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "dsp/streams/AudioStreams.h"
#include "dsp/streams/EmptyStreams.h"
#include "dsp/filters/Filter.h"
#include "dsp/filters/FilterProperties.h"
#include "dsp/filters/FilterPropertiesVariations.h"

namespace TestSupport {

// Channel buffers of a fixed length seen as a vector of streams.
class CChannelBuffers {
 public:
  CChannelBuffers(int channels, int length, float value = 0.0f)
      : m_data(std::size_t(channels), std::vector<float>(std::size_t(length), value)) {
    for (auto& channel : m_data) m_pointers.push_back(channel.data());
    m_streams = std::make_unique<Pollux::Audio::DSP::CAudioStreams>(m_pointers.data(), channels);
    m_streams->SetStreamChannels(m_pointers.data(), length);
  }
  Pollux::Audio::DSP::CAudioStreams& Streams() { return *m_streams; }
  std::vector<float>& Channel(int channel) { return m_data[std::size_t(channel)]; }
  float& At(int channel, int i) { return m_data[std::size_t(channel)][std::size_t(i)]; }
  void Fill(float value) {
    for (auto& channel : m_data) std::fill(channel.begin(), channel.end(), value);
  }
  int Length() const { return m_data.empty() ? 0 : int(m_data[0].size()); }

 private:
  std::vector<std::vector<float>> m_data;
  std::vector<float*> m_pointers;
  std::unique_ptr<Pollux::Audio::DSP::CAudioStreams> m_streams;
};

// A block over the given streams; outputs default to an empty list, so that
// filters without outputs still run.
inline Pollux::Audio::DSP::CProcessBlock MakeBlock(
    const Pollux::Containers::IConstVector<Pollux::Audio::DSP::IAudioStream>* inputs,
    Pollux::Containers::IVector<Pollux::Audio::DSP::IAudioStream>* outputs, int n,
    const Pollux::Audio::DSP::IConstFilterPropertiesVariations* variations = nullptr) {
  static Pollux::Audio::DSP::CEmptyStreams s_noOutputs(0, 0);
  Pollux::Audio::DSP::CProcessBlock block;
  block.inputs = inputs;
  block.outputs = outputs;
  if (outputs == nullptr) block.outputs = &s_noOutputs;
  block.sampleCount = n;
  block.variations = variations;
  return block;
}

// Initialize with a largest block at 44100 Hz.
inline void InitializeFilter(Pollux::Audio::DSP::IFilter& filter, int maxBlock = 64) {
  Pollux::Audio::DSP::CFilterSetup setup;
  setup.maxBlockSize = maxBlock;
  filter.Initialize(44100.0, setup);
}

// Hands the filter all its input values at their defaults, every flag set
// or none.
inline void UpdateInputsWithDefaults(Pollux::Audio::DSP::IFilter& filter, bool flagged) {
  Pollux::Audio::DSP::CFilterProperties values;
  Pollux::Audio::DSP::CopyFilterProperties(values, filter);
  if (!flagged) values.ClearChanges();
  filter.UpdateInputs(values);
}

// One block of 8 samples of a constant on one channel; the last sample of
// output channel 0.
inline float RunConstantBlock(Pollux::Audio::DSP::IFilter& filter, float input,
                              const Pollux::Audio::DSP::IConstFilterPropertiesVariations* variations = nullptr) {
  CChannelBuffers in(1, 8, input), out(1, 8, -7.0f);
  filter.Process(MakeBlock(&in.Streams(), &out.Streams(), 8, variations));
  return out.At(0, 7);
}

// The positions of the filter's output curves whose change flags are set;
// the flags are cleared.
inline std::set<int> TakeDirtyCurves(Pollux::Audio::DSP::IFilter& filter) {
  std::set<int> flagged;
  Pollux::Audio::DSP::IFilter::IDirtyFlags& flags = filter.GetOutputCurvesDirty();
  for (int i = 0; i < flags.GetCount(); ++i) {
    if (!flags.GetAt(i)->IsDirty()) continue;
    flagged.insert(i);
    flags.GetAt(i)->ClearDirty();
  }
  return flagged;
}

// Blocks of a stereo tone at 44100 Hz (the right channel a quarter period
// behind the left), run through a filter with the phase carried from block
// to block.
class CStereoTone {
 public:
  explicit CStereoTone(int blockSize) : block(blockSize) {}

  // One block through the filter; its output, whose buffers start at -3 so
  // that unwritten samples show.
  CChannelBuffers& Run(Pollux::Audio::DSP::IFilter& filter, double hz, double amplitude) {
    in = std::make_unique<CChannelBuffers>(2, block);
    out = std::make_unique<CChannelBuffers>(2, block, -3.0f);
    for (int i = 0; i < block; ++i, ++t) {
      const double phase = 2.0 * M_PI * hz * double(t) / 44100.0;
      in->At(0, i) = float(amplitude * std::sin(phase));
      in->At(1, i) = float(amplitude * std::cos(phase));
    }
    filter.Process(MakeBlock(&in->Streams(), &out->Streams(), block));
    return *out;
  }

  int block;
  std::unique_ptr<CChannelBuffers> in, out;
  long t = 0;
};

// The input values of a filter, starting at its defaults; Set changes one
// parameter and hands the whole set (only that flag set) to the filter.
class CInputValues {
 public:
  explicit CInputValues(Pollux::Audio::DSP::IFilter& filter) : m_filter(filter) {
    Pollux::Audio::DSP::CopyFilterProperties(m_values, filter);
    m_values.ClearChanges();
  }
  void Set(int index, double value) {
    m_values.GetParamsValues().SetValue(index, value);
    m_values.GetChanges(Pollux::Audio::DSP::kParamsGroup).GetAt(index)->SetDirty();
    m_filter.UpdateInputs(m_values);
    m_values.ClearChanges();
  }

 private:
  Pollux::Audio::DSP::IFilter& m_filter;
  Pollux::Audio::DSP::CFilterProperties m_values;
};

// The variations of one block: start values at the filter's defaults, then
// Change sets an end value; Prepare computes the ramps for n samples.
class CBlockVariations {
 public:
  explicit CBlockVariations(const Pollux::Audio::DSP::IFilter& filter) {
    m_variations.SizeForFilter(filter, 2);
    Pollux::Audio::DSP::CFilterProperties defaults;
    Pollux::Audio::DSP::CopyFilterProperties(defaults, filter);
    defaults.ClearChanges();
    m_variations.GetStart().CopyFrom(defaults);
    m_variations.GetEnd().CopyFrom(defaults);
  }
  void SetStart(int index, double value) {
    m_variations.GetStart().GetParamsValues().SetValue(index, value);
    m_variations.GetEnd().GetParamsValues().SetValue(index, value);
  }
  void Change(int index, double endValue) {
    m_variations.GetEnd().GetParamsValues().SetValue(index, endValue);
    m_variations.GetEnd().GetChanges(Pollux::Audio::DSP::kParamsGroup).GetAt(index)->SetDirty();
  }
  const Pollux::Audio::DSP::CFilterPropertiesVariations& Prepare(int n) {
    m_variations.PrepareRamps(n);
    return m_variations;
  }
  void Flip() { m_variations.Flip(); }

 private:
  Pollux::Audio::DSP::CFilterPropertiesVariations m_variations;
};

}  // namespace TestSupport
