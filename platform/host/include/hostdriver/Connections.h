// Driving the host engine's connection calls: every call is recorded, and a
// test can make a call on one channel answer an error.
#pragma once

#include "DAEConnections.h"

#include <string>
#include <vector>

namespace HostTestDriver {

struct ConnectionCall {
  std::string call;  // "reactivate talker", "deactivate talker", "reactivate listener",
                     // "deactivate listener", "prepare", "create spec"
  int32_t value;     // the channel, the preparation flag, or the type identifier
};
std::vector<ConnectionCall> ConnectionCalls();

// The named (de)activation on that channel answers the result from now on.
void SetConnectionResult(const std::string& call, int16_t channel, OSErr result);
// Whether the preparation bracket is open.
bool ConnectionsPrepared();
// Empties the record, forgets the results set and closes the bracket.
void ResetConnections();

}  // namespace HostTestDriver
