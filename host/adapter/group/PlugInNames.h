// What the process group tells the host about the product: its names in the
// host's widths, its plug-in category and the stem formats of its channel
// layouts.
#pragma once

#include <cstdint>

#include "core/text/CharString.h"
#include "dsp/descriptions/FilterProductInfo.h"

namespace PolluxExt {
namespace RTASPlugin {

// Five name variants, longest first, separated by "\n": the product name
// (channel-layout suffixes cleaned, " M" for mono) in 31 characters, then
// the cleaned short name in 16, 12, 8 and 4 characters.
Pollux::Core::CCharString MakePlugInNames(const Pollux::Audio::DSP::IConstFilterProductInfo& product);

// The name without its stereo and mono suffixes; a dual suffix becomes " Dual".
Pollux::Core::CCharString CleanShortName(const char* name);

// The host's stem-format code of a channel count; -1 outside 1..8.
int32_t StemFormatFromChannelCount(int channels);

// The host's plug-in category bits of a product kind number; 0 for kinds
// the host has no category for.
uint32_t PlugInCategoryFromKind(int kind);

}  // namespace RTASPlugin
}  // namespace PolluxExt
