// Driving the host engine stand-in (DAE.DLL) from tests and the host program:
// its gestalt answers, the open and close registration, and the host callback
// with its record of every request it received.
#pragma once

#include "DAE.h"

#include <cstdint>
#include <vector>

namespace HostTestDriver {

// Gestalt answers: none until set. Clearing them also zeroes the count of
// gestalt queries the engine received.
void SetGestaltAnswer(OSType selector, LONG_PTR answer);
void RemoveGestaltAnswer(OSType selector);
void ClearGestaltAnswers();
int GestaltCallCount();

// Whether "DAE.DLL" can be found by name, so that a plug-in library finds the
// open and close registration (true at load).
void OfferOpenAndCloseRegistration(bool offered);

// The open and close procedures a module registered (found by the address of
// its open procedure); false when that module registered none.
struct OpenAndCloseProcs {
  PlugInOpenProc open = nullptr;
  PlugInCloseProc close = nullptr;
};
bool RegisteredOpenAndClose(HMODULE module, OpenAndCloseProcs& procs);
void ForgetOpenAndCloseProcs(HMODULE module);

// The callback the host hands to a plug-in with routine selector 14. It
// records each request with a copy of its block and answers the result set
// here (0 unless changed).
HostCallbackProc HostCallback();
void SetHostCallbackResult(OSErr result);

struct ReceivedRequest {
  int16_t code;
  bool componentWasNull;
  std::vector<uint8_t> block;  // the block's bytes as the host received them
};
std::vector<ReceivedRequest> ReceivedRequests();
void ClearReceivedRequests();

}  // namespace HostTestDriver
