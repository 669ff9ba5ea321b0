// The former name of the instance body, kept for code written against it: the
// exchange, the MIDI mapping and the presets are now part of the internals.
#pragma once

#include "plugin/instance/AudioPluginInternals.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

typedef CAudioPluginInternalsBase CAudioPluginInstance;

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
