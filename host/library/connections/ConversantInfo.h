// What the talker and listener routines need to know of an instance: its
// plug-in spec, its input and output channels, its side-chain channel and the
// connection calls to use. The routines change every channel or none: a
// failure puts back the channels already changed and answers the failure;
// the engine's "already in that state" (-7103) counts as success.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "host/library/connections/ConnectionsAPI.h"

struct SConversantInfo {
  SFicPlugInSpec spec{};
  int32_t inputCount = 0;
  int32_t firstInput = 1;
  int32_t outputCount = 0;
  int32_t firstOutput = 1;
  int32_t hasSideChain = 0;
  int32_t sideChainChannel = 0;
  SFicConnectionsAPI* api = nullptr;

  virtual uint8_t IsChannelLinked(int32_t channel) = 0;

 protected:
  ~SConversantInfo() = default;
};

OSErr DeactivateTalkers(SConversantInfo& info);
OSErr ReactivateTalkers(SConversantInfo& info);
OSErr DeactivateListeners(SConversantInfo& info);
OSErr ReactivateListeners(SConversantInfo& info);
