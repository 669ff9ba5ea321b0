#pragma once

// The "PLUGIN_" constants a skin refers to like any other variable: the
// plug-in's audio input and output counts, product texts, data folder and
// parameter counts.

#include "core/objects/NamedAttributes.h"
#include "plugin/connections/PluginGUIConnections.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// Sets the constants into constants, replacing texts already there. A
// constant whose source the connections do not offer is not set (the data
// folder always is). Counts are decimal texts.
void DefinePluginConstants(const IPluginGUIConnections& connections, Containers::INamedAttributes& constants);

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
