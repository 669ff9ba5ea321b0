// The channel configurations of the product's DSP object, learnt once per
// library load from a temporary DSP object initialised at 44100 Hz.
#pragma once

#include "dsp/descriptions/ProcessInfo.h"

namespace PolluxExt {
namespace RTASPlugin {

// The first call makes the DSP object through the plug-in description, asks
// it and keeps a copy until the library is unloaded; later calls answer that
// copy. Throws CDAEError -9006 when the description gives no DSP object (and
// tries again at the next call). A DSP object without process info counts as
// one without channels.
const Pollux::Audio::DSP::IProcessInfo& GetDefaultProcessInfo();

}  // namespace RTASPlugin
}  // namespace PolluxExt
