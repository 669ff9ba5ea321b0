#pragma once

// The plug-in's MIDI control-change mapping as the data model sees it: one
// setting per input and output parameter, and the last received message.
// The plug-in instance implements these.

#include "core/containers/Vector.h"
#include "core/events/EventProvider.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// The control-change mapping of one parameter. The setters notify the
// changed event only when the field changes.
class IMIDICCSetting {
 public:
  virtual void SetMIDIEnabled(bool enabled) = 0;
  virtual bool IsMIDIEnabled() const = 0;
  virtual int GetType() const = 0;
  virtual void SetType(int type) = 0;
  // 0 any channel, else 1 to 16.
  virtual int GetChannel() const = 0;
  virtual void SetChannel(int channel) = 0;
  // Controller number, 0 to 127.
  virtual int GetNumber() const = 0;
  virtual void SetNumber(int number) = 0;
  virtual void SetAutomationEnabled(bool enabled) = 0;
  virtual bool IsAutomationEnabled() const = 0;
  // A value-curve code, 0 to 12.
  virtual int GetCurve() const = 0;
  virtual void SetCurve(int curve) = 0;
  // In the parameter's units.
  virtual double GetMin() const = 0;
  virtual void SetMin(double min) = 0;
  virtual double GetMax() const = 0;
  virtual void SetMax(double max) = 0;
  // Notified when a field changes; thread-safe for the plug-in's settings.
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual ~IMIDICCSetting() = default;
};

// The last received control-change message. Both events may be raised on
// the audio thread.
class IConstMIDICCMessage {
 public:
  virtual int GetChannel() const = 0;
  virtual int GetNumber() const = 0;
  virtual int GetValue() const = 0;
  // A field of the last message changed.
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  // Every received message.
  virtual Core::IEventProvider& GetReceivedEvent() const = 0;
  virtual ~IConstMIDICCMessage() = default;
};

class IMIDIController {
 public:
  // One setting per input (output) parameter, in parameter order; the
  // collections never change size.
  virtual Containers::IVector<IMIDICCSetting>& GetInputSettings() = 0;
  virtual Containers::IVector<IMIDICCSetting>& GetOutputSettings() = 0;
  // Lives as long as the controller.
  virtual const IConstMIDICCMessage& GetLastMessage() const = 0;
  virtual ~IMIDIController() = default;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
