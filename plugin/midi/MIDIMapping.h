// Control-change messages to parameter values and back, through the MIDI
// settings of the instance's parameters.
#pragma once

#include "core/containers/Vector.h"
#include "core/events/EventProvider.h"
#include "datamodel/capture/CaptureValue.h"
#include "datamodel/midi/MIDIController.h"
#include "dsp/descriptions/ParamInfo.h"
#include "plugin/midi/MIDIEvent.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

typedef DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo> IMIDIMappedParam;

// A received control change as plain values, filled on the audio thread and
// handed to the controller's last message afterwards. Its events are never
// raised.
class CMIDICCRecord : public virtual IConstMIDICCMessage {
 public:
  int GetChannel() const override { return channel; }
  int GetNumber() const override { return number; }
  int GetValue() const override { return value; }
  Core::IEventProvider& GetChangedEvent() const override { return m_silent; }
  Core::IEventProvider& GetReceivedEvent() const override { return m_silent; }

  int channel = 0;  // counted from 1
  int number = 0;
  int value = 0;

 private:
  mutable Core::CEventProvider m_silent;
};

// A controller value (clamped to 0 to 127) as the parameter value at the
// position that the setting's curve gives between the positions of its
// minimum and maximum.
double MIDIValueToParamValue(const IMIDICCSetting& setting, const DataModel::Objects::IConstParamInfo& info, int value);
// A parameter value as a controller value 0 to 127, through the inverse
// curve; a NaN gives -1 (nothing to send).
int ParamValueToMIDIValue(const IMIDICCSetting& setting, const DataModel::Objects::IConstParamInfo& info, double value);

// When the event is a control change: fills the record and moves every
// parameter whose setting maps that channel and controller (a setting on
// channel 0 hears every channel), inside a capture gesture that a user's
// gesture already in progress keeps open. False when params is null or the
// event is no control change. Settings and params share the numbering.
bool ApplyMIDIInput(const Containers::IConstVector<IMIDICCSetting>& settings,
                    Containers::IVector<IMIDIMappedParam>* params, const MIDI::IConstMIDIEvent& event,
                    CMIDICCRecord& record);

// Fills event with the control change for an output value when its setting
// is MIDI-enabled and the controller value differs from lastValue (then
// updated). A setting on channel 0 sends on channel 1.
bool MakeMIDIOutputMessage(const IMIDICCSetting& setting, const DataModel::Objects::IConstParamInfo& info, double value,
                           int& lastValue, MIDI::CMIDIEvent& event);

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
