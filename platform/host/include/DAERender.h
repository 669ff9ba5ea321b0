// The host engine's real-time render road: the record and the context the
// engine hands a plug-in's render entry once per block, and the largest block
// it delivers. Both records hold pointers, so their fields are named and
// pointer-sized; plug-ins read them by field, never by byte offset.
#pragma once

#include "HostTypes.h"

#include <cstdint>

// The seven values an instance publishes about itself for the render entry,
// in the host's order.
struct SFicRTASBlockDescription {
  uintptr_t fProcess;            // the instance's process object
  uintptr_t fInputConnections;   // the process's input connection table
  uintptr_t fOutputConnections;  // the process's output connection table
  int32_t fInputCount;           // without the side-chain channel
  int32_t fOutputCount;
  int32_t fSideChainChannel;     // 0: none
  int32_t fVariableBlockLength;  // non-zero: the context's sample count is the block length
};

// The most channel entries a render record carries (inputs, side-chain and
// outputs together).
constexpr int32_t kFicRenderChannelEntries = 96;

// What the engine hands a render entry as its first argument.
struct SFicRenderRecord {
  uintptr_t fReserved[2];
  const SFicRTASBlockDescription* fBlockDescription;
  // One entry per channel, inputs first (the side-chain last among them),
  // then outputs; each points at the host's buffer pointer of that channel,
  // which a plug-in may redirect (to the fallback buffer after a failure).
  float** fChannels[kFicRenderChannelEntries];
};

// The engine's context of one block: the second argument of a render entry.
struct SFicRenderContext {
  int32_t fReserved0[3];
  float* fFallbackBuffer;  // holds at least the largest block, all zero
  int32_t fReserved1[15];
  int32_t fMIDINodeWord;  // the word the instance's MIDI input node carries this block
  int32_t fReserved2;
  int32_t fMIDIBlockPosition;  // the block's position, for the MIDI block read
  int32_t fSampleCount;        // the block's length when the block length varies
};

typedef void (*FicRenderProc)(SFicRenderRecord* record, SFicRenderContext* context);

// The gestalt selector answering non-zero when blocks longer than 32 samples
// may come; the largest is then FicGetMaximumRTASQuantum, which the engine
// exports under the decorated name "_FicGetMaximumRTASQuantum@0" only.
constexpr OSType kFicVariableQuantaGestalt = MakeOSType('v', 'q', 't', 'a');
constexpr const char* kFicMaximumRTASQuantumName = "_FicGetMaximumRTASQuantum@0";
typedef int32_t (*FicGetMaximumRTASQuantumProc)();
// The block length of an engine without variable blocks.
constexpr int32_t kFicFixedRTASQuantum = 32;
