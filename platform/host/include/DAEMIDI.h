// The host engine's direct MIDI interface: a plug-in instance registers as a
// client, and the host hands it an interface whose function table creates,
// names, enables and deletes its MIDI nodes and reads each block's events
// into the nodes' buffers.
#pragma once

#include "HostTypes.h"

// One MIDI event as the host and the plug-in exchange it: time offset within
// the block, message length, up to six message bytes.
#pragma pack(push, 2)
struct SFicMIDIEvent {
  int32_t fTime;
  int32_t fLength;
  uint8_t fData[6];
};
#pragma pack(pop)
static_assert(sizeof(SFicMIDIEvent) == 14, "a MIDI event record is 14 bytes");

// The events of one node for the current block.
struct SFicMIDIBuffer {
  int32_t fCount;
  SFicMIDIEvent* fEvents;
};

// A buffer handed to the host with a buffered input node holds this many
// records; the host never writes more into it.
constexpr int32_t kFicMIDIBufferEvents = 1024;
// Slots of buffered, direct and output nodes per client; the buffer tables
// give entry slot + 1 to each, and entry 17 of the input table to the
// all-channel buffered node.
constexpr int32_t kFicMIDISlots = 16;
constexpr int32_t kFicMIDIAllChannelEntry = 17;
constexpr int32_t kFicMIDIInputEntries = 18;
constexpr int32_t kFicMIDIOutputEntries = 17;
// The slot a delivery names for the all-channel direct node.
constexpr int32_t kFicMIDIAllChannelSlot = 255;
// The highest interface version the host offers.
constexpr int32_t kFicDirectMIDIVersion = 7;
// The size of the conversant information handed over at registration.
constexpr size_t kFicConversantInfoSize = 56;

struct SFicDirectMIDIInterface;

// Called for events of a direct node: message kind (0 one node's event, 1 an
// event for every node), the event, the context given at registration, the
// node's slot (255 for the all-channel node).
typedef void (*FicMIDIDeliveryProc)(int32_t kind, const SFicMIDIEvent* event, void* context, int32_t slot);

typedef int16_t (*FicMIDIReservedProc)(SFicDirectMIDIInterface* midi, int32_t a, int32_t b);

// The interface's function table, in the host's order; every operation takes
// the interface first and answers a host result.
struct SFicDirectMIDIFunctions {
  int16_t (*NewRTASBufferedNode)(SFicDirectMIDIInterface*, int32_t slot, const char* name, uint32_t mask,
                                 SFicMIDIEvent* buffer);  // 0
  int16_t (*NewBufferedNode)(SFicDirectMIDIInterface*, int32_t slot, const char* name, uint32_t mask, int32_t nodeWord,
                             SFicMIDIEvent* buffer);  // 1
  int16_t (*NewDirectNode)(SFicDirectMIDIInterface*, int32_t slot, const char* name, uint32_t mask,
                           int32_t creationValue, FicMIDIDeliveryProc deliver);  // 2
  int16_t (*NewRTASAllChannelNode)(SFicDirectMIDIInterface*, uint32_t mask);     // 3
  int16_t (*NewAllChannelBufferedNode)(SFicDirectMIDIInterface*, uint32_t mask, int32_t nodeWord,
                                       SFicMIDIEvent* buffer);  // 4
  int16_t (*NewAllChannelDirectNode)(SFicDirectMIDIInterface*, uint32_t mask, int32_t creationValue,
                                     FicMIDIDeliveryProc deliver);                                   // 5
  int16_t (*DeleteBufferedNode)(SFicDirectMIDIInterface*, int32_t slot);                             // 6
  int16_t (*DeleteDirectNode)(SFicDirectMIDIInterface*, int32_t slot);                               // 7
  int16_t (*ReadBlockEvents)(SFicDirectMIDIInterface*, int32_t blockPosition, int32_t sampleCount);  // 8
  int16_t (*NameBufferedNode)(SFicDirectMIDIInterface*, int32_t slot, const char* name);             // 9
  FicMIDIReservedProc reserved10, reserved11, reserved12;
  int16_t (*SetNodeWord)(SFicDirectMIDIInterface*, int32_t slot, int32_t word);            // 13
  int16_t (*EnableBufferedNode)(SFicDirectMIDIInterface*, int32_t slot, uint8_t enabled);  // 14
  int16_t (*EnableDirectNode)(SFicDirectMIDIInterface*, int32_t slot, uint8_t enabled);    // 15
  FicMIDIReservedProc reserved16, reserved17;
  int16_t (*NameDirectNode)(SFicDirectMIDIInterface*, int32_t slot, const char* name);  // 18
  FicMIDIReservedProc reserved19, reserved20, reserved21, reserved22, reserved23;
  int16_t (*NewOutputNode)(SFicDirectMIDIInterface*, int32_t slot, const char* name, uint32_t mask,
                           int32_t capacity);                                           // 24
  int16_t (*DeleteOutputNode)(SFicDirectMIDIInterface*, int32_t slot);                  // 25
  int16_t (*NameOutputNode)(SFicDirectMIDIInterface*, int32_t slot, const char* name);  // 26
  FicMIDIReservedProc reserved27;
};

// The host's interface for one client: its function table and its input and
// output buffer tables.
struct SFicDirectMIDIInterface {
  const SFicDirectMIDIFunctions* fFunctions;
  SFicMIDIBuffer* fInputBuffers;
  SFicMIDIBuffer* fOutputBuffers;
};

extern "C" {
// Registers a client at an interface version (1 to 7). On success answers 0
// and writes the interface to *midi (the first word of the client's record);
// otherwise answers an error and writes null. The context is handed back with
// every delivery to the client's direct nodes.
int16_t FicRegisterDirectMIDIClient(int32_t version, SFicDirectMIDIInterface** midi, const void* conversantInfo,
                                    void* context);
// Removes the client with its nodes; an unknown interface answers -50.
int16_t FicUnRegisterDirectMIDIClient(SFicDirectMIDIInterface* midi);
}

// The answer to a registration at a version the host does not offer.
constexpr int16_t kFicDirectMIDIVersionRefused = -9143;
