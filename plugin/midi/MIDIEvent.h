// One MIDI message as bytes with a time stamp, and the reading and writing of
// its status, channel, controller number and value.
#pragma once

#include <cstdint>

#include "core/containers/Buffer.h"

namespace Pollux {
namespace Audio {
namespace MIDI {

class IConstMIDIEvent : public virtual Core::IConstBuffer {
 public:
  // In samples from the start of the block.
  virtual std::int32_t GetTime() const = 0;
};

class IMIDIEvent : public virtual IConstMIDIEvent, public virtual Core::IBuffer {
 public:
  virtual void SetTime(std::int32_t time) = 0;
};

// Byte 0 is the status byte.
class CMIDIEvent : public virtual IMIDIEvent {
 public:
  // No bytes, time 0.
  CMIDIEvent() = default;
  // A copy of the source's bytes and time.
  explicit CMIDIEvent(const IConstMIDIEvent& source) : m_bytes(source), m_time(source.GetTime()) {}
  CMIDIEvent(const CMIDIEvent& source) : m_bytes(source.m_bytes), m_time(source.m_time) {}
  CMIDIEvent& operator=(const CMIDIEvent& source) {
    m_bytes = source.m_bytes;
    m_time = source.m_time;
    return *this;
  }

  const void* GetConstData() const override { return m_bytes.GetConstData(); }
  int GetSize() const override { return m_bytes.GetSize(); }
  void* GetData() override { return m_bytes.GetData(); }
  // Copies size bytes in.
  void Assign(const void* data, int size) { m_bytes.Assign(data, size); }
  std::int32_t GetTime() const override { return m_time; }
  void SetTime(std::int32_t time) override { m_time = time; }

 private:
  Core::CBuffer m_bytes;
  std::int32_t m_time = 0;
};

enum EMIDIMessageKind {
  kMIDINoteOff = 0,
  kMIDINoteOn = 1,
  kMIDIControlChange = 2,
  kMIDIProgramChange = 3,
  kMIDIOtherMessage = 4,
};

// The kind by the status byte's high bits; kMIDIOtherMessage for any other
// status, a data byte in its place or no bytes.
int GetMIDIMessageType(const IConstMIDIEvent& event);
// Sets the status kind of kinds 0 to 3, keeping the channel; others change
// nothing.
void SetMIDIMessageType(IMIDIEvent& event, int type);
// 0 to 15; -1 without bytes.
int GetMIDIMessageChannel(const IConstMIDIEvent& event);
// Keeps the low four bits of channel.
void SetMIDIMessageChannel(IMIDIEvent& event, int channel);
// 0 to 127; -1 when the message is too short.
int GetMIDIControllerNumber(const IConstMIDIEvent& event);
void SetMIDIControllerNumber(IMIDIEvent& event, int number);
int GetMIDIControllerValue(const IConstMIDIEvent& event);
void SetMIDIControllerValue(IMIDIEvent& event, int value);

}  // namespace MIDI
}  // namespace Audio
}  // namespace Pollux
