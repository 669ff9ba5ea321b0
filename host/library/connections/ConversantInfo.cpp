/*
 * Switches an instance's talkers and listeners on or off as a group. Each public routine builds a
 * channel list from the counts and first channels in SConversantInfo, then hands it to ChangeAll
 * with a call and its opposite. With no channels, ChangeAll answers 0 without touching info.api;
 * otherwise that pointer must be set.
 */
#include "host/library/connections/ConversantInfo.h"

#include <vector>

#include "DAEConnections.h"

namespace {

typedef OSErr (SFicConnectionsAPI::*ChannelCall)(SFicPlugInSpec*, int16_t);

// Runs change over the channels in order; on a failure runs undo over the
// channels from the first up to and including the failing one.
OSErr ChangeAll(SConversantInfo& info, const std::vector<int16_t>& channels, ChannelCall change, ChannelCall undo) {
  for (size_t k = 0; k < channels.size(); ++k) {
    const OSErr result = (info.api->*change)(&info.spec, channels[k]);
    if (result == 0 || result == kConnectionAlreadyInState) continue;
    // The results of the undo calls are dropped, so the caller gets the error that stopped the
    // change.
    for (size_t j = 0; j <= k; ++j) (info.api->*undo)(&info.spec, channels[j]);
    return result;
  }
  return 0;
}

// Channels are consecutive: firstOutput 3 with outputCount 2 gives 3 and 4.
std::vector<int16_t> Outputs(const SConversantInfo& info) {
  std::vector<int16_t> channels;
  for (int32_t k = 0; k < info.outputCount; ++k) channels.push_back(static_cast<int16_t>(info.firstOutput + k));
  return channels;
}

std::vector<int16_t> Inputs(const SConversantInfo& info) {
  std::vector<int16_t> channels;
  for (int32_t k = 0; k < info.inputCount; ++k) channels.push_back(static_cast<int16_t>(info.firstInput + k));
  // The side chain goes last and need not adjoin the inputs: two inputs from 1 and side chain 5
  // give 1, 2, 5.
  if (info.hasSideChain == 1 && info.sideChainChannel > 0)
    channels.push_back(static_cast<int16_t>(info.sideChainChannel));
  return channels;
}

}  // namespace

OSErr DeactivateTalkers(SConversantInfo& info) {
  return ChangeAll(info, Outputs(info), &SFicConnectionsAPI::DeactivateTalker, &SFicConnectionsAPI::ReactivateTalker);
}

OSErr ReactivateTalkers(SConversantInfo& info) {
  return ChangeAll(info, Outputs(info), &SFicConnectionsAPI::ReactivateTalker, &SFicConnectionsAPI::DeactivateTalker);
}

OSErr DeactivateListeners(SConversantInfo& info) {
  return ChangeAll(info, Inputs(info), &SFicConnectionsAPI::DeactivateListener,
                   &SFicConnectionsAPI::ReactivateListener);
}

OSErr ReactivateListeners(SConversantInfo& info) {
  return ChangeAll(info, Inputs(info), &SFicConnectionsAPI::ReactivateListener,
                   &SFicConnectionsAPI::DeactivateListener);
}
