// Stand-ins for the plug-in side of a connections table: vectors over
// objects the test owns, a MIDI controller with plain settings and a last
// message the test fires.
#pragma once

#include <memory>
#include <vector>

#include "core/containers/Vector.h"
#include "core/events/EventProvider.h"
#include "datamodel/midi/MIDIController.h"

namespace Tests {

// A vector over pointers the test keeps alive; counts the indexed reads.
template <class I>
class TPointerVector : public virtual Pollux::Containers::IVector<I> {
 public:
  void Add(I* element) { m_elements.push_back(element); }
  int GetCount() const override { return static_cast<int>(m_elements.size()); }
  const I* GetAt(int index) const override {
    ++reads;
    return m_elements.at(index);
  }
  I* GetAt(int index) override {
    ++reads;
    return m_elements.at(index);
  }
  mutable int reads = 0;

 private:
  std::vector<I*> m_elements;
};

class CFakeMIDIMessage : public Pollux::Audio::Plugin::IConstMIDICCMessage {
 public:
  int GetChannel() const override { return channel; }
  int GetNumber() const override { return number; }
  int GetValue() const override { return value; }
  Pollux::Core::IEventProvider& GetChangedEvent() const override { return changed; }
  Pollux::Core::IEventProvider& GetReceivedEvent() const override { return received; }
  // One received control change; the changed event only when a field moved.
  void Receive(int newChannel, int newNumber, int newValue) {
    const bool moved = newChannel != channel || newNumber != number || newValue != value;
    channel = newChannel;
    number = newNumber;
    value = newValue;
    received.Notify();
    if (moved) changed.Notify();
  }

  int channel = 1;
  int number = 0;
  int value = 0;
  mutable Pollux::Core::CEventProvider changed;
  mutable Pollux::Core::CEventProvider received;
};

// Settings are made by the caller (any IMIDICCSetting) and owned here.
class CFakeMIDIController : public Pollux::Audio::Plugin::IMIDIController {
 public:
  void AddInput(Pollux::Audio::Plugin::IMIDICCSetting* setting) {
    m_owned.emplace_back(setting);
    inputs.Add(setting);
  }
  void AddOutput(Pollux::Audio::Plugin::IMIDICCSetting* setting) {
    m_owned.emplace_back(setting);
    outputs.Add(setting);
  }
  Pollux::Containers::IVector<Pollux::Audio::Plugin::IMIDICCSetting>& GetInputSettings() override { return inputs; }
  Pollux::Containers::IVector<Pollux::Audio::Plugin::IMIDICCSetting>& GetOutputSettings() override { return outputs; }
  const Pollux::Audio::Plugin::IConstMIDICCMessage& GetLastMessage() const override { return message; }

  TPointerVector<Pollux::Audio::Plugin::IMIDICCSetting> inputs;
  TPointerVector<Pollux::Audio::Plugin::IMIDICCSetting> outputs;
  CFakeMIDIMessage message;

 private:
  std::vector<std::unique_ptr<Pollux::Audio::Plugin::IMIDICCSetting>> m_owned;
};

}  // namespace Tests
