// Driving the engine's direct MIDI interface from tests and the host program:
// the highest version it accepts, its clients and their nodes, events injected
// into input nodes and the events the plug-in wrote to its output nodes.
#pragma once

#include "DAEMIDI.h"

#include <cstdint>
#include <string>
#include <vector>

namespace HostTestDriver {

// Registrations above this version are refused (7 at the start; 0 refuses
// every registration).
void SetDirectMIDIVersionCap(int32_t highest);
// Every version asked for, in order.
std::vector<int32_t> DirectMIDIRegistrationAttempts();
int DirectMIDIClientCount();

enum class MIDINodeKind { kBufferedInput, kDirectInput, kAllChannelBuffered, kAllChannelDirect, kOutput };
struct MIDINodeView {
  MIDINodeKind kind;
  int32_t slot;  // -1 for the all-channel nodes
  std::string name;
  uint32_t mask;
  bool enabled;
  int32_t nodeWord;
  int32_t version;  // the client's interface version
};
// The nodes of every client, clients in registration order.
std::vector<MIDINodeView> DirectMIDINodes();

// Queues an event for the buffered or direct input node of that name (the
// first found); false when there is none or it is disabled. A buffered node
// receives its queue at the next block read (at most its buffer's records, the
// rest on later reads); a direct node receives the event at once.
bool InjectMIDIEvent(const std::string& nodeName, const SFicMIDIEvent& event);
// The events the plug-in wrote to the output node of that name since the
// last take; the node's count starts again at 0.
std::vector<SFicMIDIEvent> TakeMIDIOutput(const std::string& nodeName);
// From now on every block read reports this count for each buffered input
// node however many events it wrote (a host that miscounts); -1 stops it.
void ForceReportedMIDIEventCount(int32_t count);

// Unregisters every client and restores the defaults.
void ResetDirectMIDI();

}  // namespace HostTestDriver
