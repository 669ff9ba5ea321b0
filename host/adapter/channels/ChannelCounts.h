// Channel-count pairs as the adapter compares them with the host's stem
// formats: a filter with one input and no output counts as one-in/one-out,
// one with no channels as two-in/two-out.
#pragma once

#include "dsp/descriptions/IOConfiguration.h"

namespace PolluxExt {
namespace RTASPlugin {

// A missing side takes the other's count; both missing makes both 2.
inline void NormalizeChannelCounts(int& in, int& out) {
  if (in == 0) in = out;
  if (out == 0) out = in;
  if (in == 0 && out == 0) in = out = 2;
}

// The configuration's input and output channel counts, normalised.
inline void GetIOConfigurationChannelCounts(const Pollux::Audio::DSP::IIOConfiguration& configuration, int& in,
                                            int& out) {
  in = configuration.GetInputs().GetCount();
  out = configuration.GetOutputs().GetCount();
  NormalizeChannelCounts(in, out);
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
