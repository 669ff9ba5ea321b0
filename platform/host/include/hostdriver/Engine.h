// Driving the host engine stand-in (DAE.DLL) from tests and the host program:
// its gestalt answers, the open and close registration, and the host callback
// with its record of every request it received.
#pragma once

#include "DAE.h"
#include "PlugInInfoService.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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
// here (0 unless changed), except request 15 (the host's value for one of
// its objects), which it answers from the values set below: the value goes
// into the plug-in's answer word, and an object without one is refused with
// -50.
HostCallbackProc HostCallback();
void SetHostCallbackResult(OSErr result);
void SetHostObjectValue(const void* object, intptr_t value);
void ForgetHostObjectValues();
// The masks the host gives a DSP: request 12 writes the two shared masks into
// the words its block addresses, request 19 the one mask; empty lists (the
// default) leave the words as the plug-in preset them.
void SetDSPMaskAnswers(const std::vector<int32_t>& sharedMasks, const std::vector<int32_t>& mask);

struct ReceivedRequest {
  int16_t code;
  bool componentWasNull;
  std::vector<uint8_t> block;  // the block's bytes as the host received them
};
std::vector<ReceivedRequest> ReceivedRequests();
void ClearReceivedRequests();

// The shared-data service. A listener's settings as the plug-in made them.
struct ListenerSettings {
  uint32_t name = 0;
  OSType type = 0;
  OSType subType = 0;
  OSType protocol = 0;
  OSType manufacturer = 0;
  int32_t goal = -1;
  bool critical = true;
  bool latestOnly = false;
  void* taskValue = nullptr;
  void* task = nullptr;
};
std::vector<ListenerSettings> SharedDataListeners();
// A token from the host's side, manufacturer 'DGDN' and protocol 'Ctrl',
// sent from the addressee; and its delivery to the plug-in's listeners.
SFicSDSToken MakeToken(uint32_t addressee, OSType type, OSType subType, uint16_t size);
void SendHostToken(const SFicSDSToken& token);
// The tokens the plug-in dispatched, in order: the latest
// kKeptDispatchedTokens, so that hours of rendering keep no more.
constexpr size_t kKeptDispatchedTokens = 4096;
std::vector<SFicSDSToken> DispatchedTokens();
void ClearDispatchedTokens();
// A reserved name's path from the root, the parts joined by '|'; empty for
// an unknown id. The count leaves out the root.
std::string SharedDataNameOf(uint32_t id);
int ReservedNameCount();
// Tokens queued on tasks, and tokens taken and not yet given back.
int WaitingTokenCount();
int TokensHeldByPlugIn();
int PersonalityIdleCount();
// Each token taken advances the virtual clock by this much (0: not at all).
void AdvanceClockOnEachTokenTaken(uint32_t milliseconds);
// The host answers a 'SETV'/'CAVL' token by setting that control's value
// through the plug-in's group: the setter is given the addressed name id and
// the value. RunHostIdle gives it the tokens sent since the last host idle
// and answers how many.
using ControlValueSetter = std::function<void(uint32_t nameId, int32_t value)>;
void AnswerValueTokensWith(ControlValueSetter setter);
int RunHostIdle();
// Frees every name, queued token and recorded token; no setter.
void ResetSharedDataService();

}  // namespace HostTestDriver
