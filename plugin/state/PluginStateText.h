// The instance state as the text the host's chunk and preset files hold.
#pragma once

#include "plugin/instance/AudioPluginInternals.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// The chunk form of the state (an empty "Preset" document when state saving
// is off), as a new[] text for the caller to free; null when writing failed.
char* SavePluginStateText(const CAudioPluginInternalsBase& instance);

// Parses text first and reads it only when it parses: a text that does not
// parse leaves the instance as it was and answers false.
bool LoadPluginStateText(CAudioPluginInternalsBase& instance, const char* text);

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
