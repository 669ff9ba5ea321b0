// Which effect types the process group registers for the DSP object's
// channel configurations: one per alternative configuration when it has
// any; else one for its default configuration and, when asked, a mono one
// beside it. Each pair of channel counts is normalised first (a missing
// side takes the other's count, none at all is stereo).
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/descriptions/ProcessInfo.h"

namespace PolluxExt {
namespace RTASPlugin {

struct SEffectTypePlan {
  int16_t typeId;
  uint32_t productId;
  uint32_t category;
  // Stem-format codes of the inputs and outputs (-1 when the host has none
  // for the channel count).
  int32_t inputStemFormat;
  int32_t outputStemFormat;
};

// The types in registration order, type identifiers from 0. addMonoType adds
// a mono-in/mono-out type after a default type that is not already one.
std::vector<SEffectTypePlan> PlanEffectTypes(const Pollux::Audio::DSP::IProcessInfo& processInfo, bool addMonoType,
                                             uint32_t productCode, int productKind);

}  // namespace RTASPlugin
}  // namespace PolluxExt
