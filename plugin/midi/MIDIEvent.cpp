/*
 * Reads and writes the parts of a MIDI message in place, in the event's own bytes. Each function
 * first checks that the byte it needs exists; without it, readers answer -1 or the "other" kind
 * and writers do nothing.
 */
#include "plugin/midi/MIDIEvent.h"

namespace Pollux {
namespace Audio {
namespace MIDI {

namespace {

const unsigned char* Bytes(const IConstMIDIEvent& event) {
  return static_cast<const unsigned char*>(event.GetConstData());
}
unsigned char* Bytes(IMIDIEvent& event) { return static_cast<unsigned char*>(event.GetData()); }
bool Holds(const IConstMIDIEvent& event, int count) {
  return event.GetSize() >= count && event.GetConstData() != nullptr;
}

// Indexed by EMIDIMessageKind from 0 to 3, for reading and writing alike, so both orders must stay
// the same.
const unsigned char kStatusOfKind[] = {0x80, 0x90, 0xB0, 0xC0};

}  // namespace

int GetMIDIMessageType(const IConstMIDIEvent& event) {
  if (!Holds(event, 1)) return kMIDIOtherMessage;
  // The low four bits hold the channel and are masked off: 0x93 becomes 0x90, found at index 1, a
  // note-on.
  const unsigned char status = Bytes(event)[0] & 0xF0;
  for (int kind = 0; kind < 4; ++kind) {
    if (status == kStatusOfKind[kind]) return kind;
  }
  return kMIDIOtherMessage;
}

void SetMIDIMessageType(IMIDIEvent& event, int type) {
  if (type < 0 || type > 3 || !Holds(event, 1)) return;
  unsigned char& status = Bytes(event)[0];
  // Setting type 2 on 0x93 gives 0xB0 | 0x03 = 0xB3, still channel 3.
  status = static_cast<unsigned char>(kStatusOfKind[type] | (status & 0x0F));
}

int GetMIDIMessageChannel(const IConstMIDIEvent& event) { return Holds(event, 1) ? Bytes(event)[0] & 0x0F : -1; }

void SetMIDIMessageChannel(IMIDIEvent& event, int channel) {
  if (!Holds(event, 1)) return;
  unsigned char& status = Bytes(event)[0];
  // The mask keeps a large channel out of the kind bits: 16 wraps to 0.
  status = static_cast<unsigned char>((status & 0xF0) | (channel & 0x0F));
}

int GetMIDIControllerNumber(const IConstMIDIEvent& event) { return Holds(event, 2) ? Bytes(event)[1] & 0x7F : -1; }

void SetMIDIControllerNumber(IMIDIEvent& event, int number) {
  if (Holds(event, 2)) Bytes(event)[1] = static_cast<unsigned char>(number & 0x7F);
}

int GetMIDIControllerValue(const IConstMIDIEvent& event) { return Holds(event, 3) ? Bytes(event)[2] & 0x7F : -1; }

void SetMIDIControllerValue(IMIDIEvent& event, int value) {
  if (Holds(event, 3)) Bytes(event)[2] = static_cast<unsigned char>(value & 0x7F);
}

}  // namespace MIDI
}  // namespace Audio
}  // namespace Pollux
