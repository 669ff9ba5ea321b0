// The instance state as the text the host's chunk and preset files hold.
#pragma once

#include "core/serialization/XmlDataObject.h"
#include "plugin/instance/AudioPluginInternals.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// The root element of every state document, in a chunk or a preset file.
extern const char* const kStateDocumentRoot;

// Whether a loaded document is a state document: a document of another root
// is no state at all, and reading it would set every value to its default.
bool IsStateDocument(const Serialization::CXmlDataObject& document);

// The chunk form of the state (an empty "Preset" document when state saving
// is off), as a new[] text for the caller to free; null when writing failed.
char* SavePluginStateText(const CAudioPluginInternalsBase& instance);

// Parses text first and reads it only when it parses into a state document:
// any other text leaves the instance as it was and answers false.
bool LoadPluginStateText(CAudioPluginInternalsBase& instance, const char* text);

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
