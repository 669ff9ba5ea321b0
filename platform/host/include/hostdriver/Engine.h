// Driving the host engine stand-in (DAE.DLL) from tests and the host program:
// its gestalt answers, the open and close registration, and the host callback
// with its record of every request it received.
#pragma once

#include "DAE.h"
#include "PlugInInfoService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace HostTestDriver {

// Gestalt answers: none until set. Clearing them also zeroes the count of
// gestalt queries the engine received.
void SetGestaltAnswer(OSType selector, LONG_PTR answer);
void RemoveGestaltAnswer(OSType selector);
void ClearGestaltAnswers();
int GestaltCallCount();

// The plug-in information service ('pisi') and the shared-data service
// ('hsds') are gestalt answers from the start: the service with version 2,
// and 'hsds' answering 1. Offering version 0 takes 'pisi' out of the answers
// (as clearing them does); any other version puts it back with that version.
void OfferPlugInInfoService(int32_t version);
const SPlugInInfoService* PlugInInfoService();
void OfferSharedDataService(bool offered);
// The names of the locks asked for (an unnamed one as ""), in order; locks
// made and not deleted; how many times any lock was taken.
std::vector<std::string> RequestedLockNames();
int LiveLockCount();
int LockAcquisitionCount();
// Every lock request fails while this is set.
void RefuseLocks(bool refuse);

// The shared-data objects (servers, types and objects) made and not deleted;
// the engine's liveness (1 unless changed); server creation failing.
int LiveSharedDataObjectCount();
void SetEngineAlive(bool alive);
void FailNewServer(bool fail);

// Back to the defaults above: both services offered, locks and liveness as at
// the start, the lock record emptied (live locks stay).
void ResetEngineServices();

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
