// Publishes a running plug-in's objects in a skin model under fixed ids:
// "dsp.sample_rate", "dsp.input%d", "dsp.output%d", "dsp.private_output%d",
// the input and output curves, strings, surfaces and custom properties
// ("dsp.input_curve%d" ... "dsp.output_property%d"), each with a
// ".paused" companion, and the MIDI part: "midi.last_message" (its refresh
// time), "midi.last_message.channel", "midi.last_message.cc" and the
// per-parameter control-change settings "midi.input%d.channel" / ".cc" /
// ".min" / ".max" / ".enabled" and the same under "midi.output%d".
//
// Every plug-in object is seen through a timer proxy refreshed on the skin
// model's timer, so no audio-side code ever runs skin code. With an
// exposure only the objects whose id (or companion id) the skin refers to
// are created; without one every object is published with its ".info" and
// ".default" companions. Everything created belongs to the skin model; the
// binding keeps no state and logs nothing.
//
// The connections table is the plug-in library's interface; only its
// virtual accessors are used here.
#pragma once

#include "core/events/Command.h"
#include "plugin/connections/PluginGUIConnections.h"
#include "skin/model/SkinModel.h"
#include "skin/model/SkinModelExposure.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// The listeners (each may be null, none owned, all must outlive the model's
// objects) are attached to the value-changed events of the writable
// objects: changeListener to all, nonTriggerChangeListener to all but
// momentary (type 3) input parameters, the MIDI setting listeners to the
// input or output settings.
void BindPluginObjects(const IPluginGUIConnections& connections, AppEngine::ISkinModel& model,
                       AppEngine::ISkinModelExposure* exposure, Core::ICommand* changeListener,
                       Core::ICommand* nonTriggerChangeListener, Core::ICommand* midiInputSettingListener,
                       Core::ICommand* midiOutputSettingListener);

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
