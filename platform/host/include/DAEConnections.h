// The host engine's audio connection calls (DAE.DLL): a plug-in's talkers
// (outputs) and listeners (inputs) are taken out of and put back into the
// engine's connections one channel at a time, inside a preparation bracket.
#pragma once

#include "HostTypes.h"

// The host's record of one channel's connection: the block's buffer and
// length, and two timing words (the first 16 bytes are the host's own).
struct SFicConnectionRecord {
  uint8_t reserved[16];
  void* buffer;
  int32_t length;
  int32_t timing[2];
};

extern "C" {

OSErr FicReactivateTalker(SFicPlugInSpec* spec, int16_t channel);
OSErr FicDeactivateTalker(SFicPlugInSpec* spec, int16_t channel);
OSErr FicReactivateListener(SFicPlugInSpec* spec, int16_t channel);
OSErr FicDeactivateListener(SFicPlugInSpec* spec, int16_t channel);
// Opens (1) or closes (0) the preparation bracket; the status tells whether
// it is open. The context is always null.
OSErr FicPrepareForConnections(void* context, int16_t prepare);
uint8_t FicPrepareForConnectionsStatus(void* context);
// Fills a plug-in specification for the three identifiers.
OSErr FicCreatePlugInSpec(OSType manufacturer, OSType product, OSType type, SFicPlugInSpec* spec);
}

// The engine's answer for a talker or listener already in the asked state.
constexpr OSErr kConnectionAlreadyInState = -7103;
