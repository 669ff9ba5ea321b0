// The instance's MIDI control-change mapping: one setting per input parameter
// (the instance's numbering, "Bypass" first) and per output parameter, and
// the last control-change message received.
#pragma once

#include <atomic>

#include "core/containers/DynamicCollection.h"
#include "core/events/EventProvider.h"
#include "core/events/MTEventProvider.h"
#include "datamodel/midi/MIDIController.h"
#include "plugin/midi/MIDICCSetting.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// The fields are atomics: the audio thread sets them while others read. Each
// single setter notifies the changed event only when its field changes, then
// the received event always; both are raised on the setting thread.
class CMIDICCMessage : public virtual IConstMIDICCMessage {
 public:
  CMIDICCMessage() = default;
  CMIDICCMessage(const CMIDICCMessage&) = delete;
  CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;

  // Counted from 1.
  int GetChannel() const override { return m_channel.load(); }
  int GetNumber() const override { return m_number.load(); }
  int GetValue() const override { return m_value.load(); }
  Core::IEventProvider& GetChangedEvent() const override { return m_changed; }
  Core::IEventProvider& GetReceivedEvent() const override { return m_received; }

  void SetChannel(int channel);
  void SetNumber(int number);
  void SetValue(int value);
  // All three fields; the changed event when forced or when a field differs.
  void Set(const IConstMIDICCMessage& message, bool force);

 private:
  std::atomic<int> m_channel{0};
  std::atomic<int> m_number{0};
  std::atomic<int> m_value{0};
  mutable System::CMTEventProvider m_changed;
  mutable System::CMTEventProvider m_received;
};

class CMIDIController : public IMIDIController {
 public:
  typedef CoreUtilities::TDynamicCollection<CInputMIDICCSetting, IMIDICCSetting> InputSettings;
  typedef CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> OutputSettings;

  // Default settings: automation on for inputs, off for outputs.
  CMIDIController(int inputCount, int outputCount) : m_inputSettings(inputCount), m_outputSettings(outputCount) {}
  CMIDIController(const CMIDIController&) = delete;
  CMIDIController& operator=(const CMIDIController&) = delete;

  Containers::IVector<IMIDICCSetting>& GetInputSettings() override { return m_inputSettings; }
  Containers::IVector<IMIDICCSetting>& GetOutputSettings() override { return m_outputSettings; }
  const Containers::IConstVector<IMIDICCSetting>& GetInputSettings() const { return m_inputSettings; }
  const Containers::IConstVector<IMIDICCSetting>& GetOutputSettings() const { return m_outputSettings; }
  InputSettings& GetInputSettingItems() { return m_inputSettings; }
  OutputSettings& GetOutputSettingItems() { return m_outputSettings; }
  const IConstMIDICCMessage& GetLastMessage() const override { return m_lastMessage; }
  CMIDICCMessage& GetLastMessage() { return m_lastMessage; }
  Core::IEventProvider& GetEventProvider() { return m_event; }

 private:
  InputSettings m_inputSettings;
  OutputSettings m_outputSettings;
  CMIDICCMessage m_lastMessage;
  Core::CEventProvider m_event;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
