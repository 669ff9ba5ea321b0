// The host's automation position of a plug-in parameter: the sub-range
// between the parameter's MIDI CC setting minimum and maximum, measured with
// the parameter's position mapper and shaped by the setting's response curve.
// With the full range and the linear curve the host position is the
// parameter's own position.
#pragma once

#include "dsp/descriptions/ParamInfo.h"
#include "datamodel/midi/MIDIController.h"

namespace PolluxExt {
namespace RTASPlugin {

// The position 0..1 of value within the setting's range (clamped at both
// ends; a NaN, or a range whose ends share one position, gives 0 before the
// curve). Without a setting the parameter's whole range counts, linearly.
double ConvertValueToNormalized(const Pollux::DataModel::Objects::IConstParamInfo& info,
                                const Pollux::Audio::Plugin::IMIDICCSetting* setting, double value);

// The value at a position of the setting's range; not clamped.
double ConvertNormalizedToValue(const Pollux::DataModel::Objects::IConstParamInfo& info,
                                const Pollux::Audio::Plugin::IMIDICCSetting* setting, double position);

}  // namespace RTASPlugin
}  // namespace PolluxExt
