/*
 * Plays the engine towards a plug-in: it answers gestalt selectors, keeps the open and close
 * procedures registered for a module, and receives the requests sent through the host callback.
 * The HostTestDriver functions set the answers beforehand and read back what arrived, so an answer
 * has to be set before the plug-in asks. Both sides meet in one EngineState behind one mutex.
 * ReceiveRequest passes object service requests on to another part of the engine; other requests
 * it copies, answers and stores for ReceivedRequests.
 */
#include "DAE.h"
#include "DigiExt.h"
#include "HostRequests.h"
#include "PlugInObjectService.h"
#include "hostdriver/Engine.h"
#include "platform/host/LibraryName.h"
#include "platform/host/engine/Engine.h"

#include <cstring>
#include <map>
#include <mutex>

namespace {

constexpr const char* kEngineName = "DAE.DLL";
constexpr OSErr kParameterError = -50;

// The mutex is not recursive: AnswerObjectValue, WriteMasks and AnswerMaskRequest read the state
// without locking because ReceiveRequest already holds it. Locking again in them would deadlock.
struct EngineState {
  std::mutex mutex;
  std::map<OSType, LONG_PTR> gestalt;
  std::map<HMODULE, HostTestDriver::OpenAndCloseProcs> registrations;
  std::vector<HostTestDriver::ReceivedRequest> requests;
  std::map<const void*, intptr_t> objectValues;
  // The masks written back for requests 12 and 19 (none: the words stay).
  std::vector<int32_t> sharedDSPMasks;
  std::vector<int32_t> dspMask;
  OSErr callbackResult = 0;
  int gestaltCalls = 0;
};

// The services offered from the start.
EngineState* NewEngineState() {
  auto* state = new EngineState;
  state->gestalt[MakeOSType('p', 'i', 's', 'i')] = reinterpret_cast<LONG_PTR>(HostEngine::InfoService());
  state->gestalt[MakeOSType('h', 's', 'd', 's')] = 1;
  return state;
}

EngineState& State() {
  static EngineState* state = NewEngineState();  // outlives every plug-in's static destructors
  return *state;
}

// The load address of the library that contains the address serves as its module handle, so
// lookups in the registrations must use that same base address. An address outside any loaded
// library gives null.
HMODULE ModuleHolding(const void* address) {
  Dl_info info;
  return dladdr(address, &info) && info.dli_fbase ? static_cast<HMODULE>(info.dli_fbase) : nullptr;
}

// Request 15: the value kept for the object is written into the plug-in's
// answer word; an object the host does not know is a parameter error.
OSErr AnswerObjectValue(const std::vector<uint8_t>& block) {
  HostRequestValueAndPointer request{};
  // The size must match exactly before the copy, so a short block is never read past its end.
  if (block.size() != sizeof request) return kParameterError;
  std::memcpy(&request, block.data(), sizeof request);
  auto it = State().objectValues.find(reinterpret_cast<const void*>(request.value));
  if (it == State().objectValues.end() || request.pointer == nullptr) return kParameterError;
  *static_cast<intptr_t*>(request.pointer) = it->second;
  return 0;
}

// Requests 12 and 19: the masks set for them go into the words the block
// addresses.
template <typename Record>
void WriteMasks(const std::vector<uint8_t>& block, const std::vector<int32_t>& masks, void* Record::*pointer) {
  Record request{};
  if (masks.empty() || block.size() != sizeof request) return;
  std::memcpy(&request, block.data(), sizeof request);
  if (request.*pointer != nullptr) std::memcpy(request.*pointer, masks.data(), masks.size() * sizeof(int32_t));
}

// Runs under the lock taken by ReceiveRequest. Without a mask set, or with a block of another
// size, the plug-in's words stay as they were.
void AnswerMaskRequest(int16_t request, const std::vector<uint8_t>& block) {
  if (request == HostRequest::kValuesAndPointer) {
    WriteMasks(block, State().sharedDSPMasks, &HostRequestWithPointer::pointer);
  } else if (request == HostRequest::kThreeValues && block.size() == sizeof(HostRequestFourValues) &&
             !State().dspMask.empty()) {
    HostRequestFourValues values{};
    std::memcpy(&values, block.data(), sizeof values);
    // The third value of the block is taken as the address of one 32-bit word, and zero means
    // there is nothing to write.
    if (values.values[2] != 0) std::memcpy(reinterpret_cast<void*>(values.values[2]), State().dspMask.data(), 4);
  }
}

// The object service request returns before anything is recorded or locked, so it does not show up
// in ReceivedRequests; ObjectServiceRequestCount counts it instead.
OSErr ReceiveRequest(int16_t request, void* component, Handle block) {
  if (request == kHostPlugInObjectServiceRequest) return HostEngine::AnswerObjectServiceRequest(block);
  HostTestDriver::ReceivedRequest received{request, component == nullptr, {}};
  if (block != nullptr && *block != nullptr) {
    // The block's bytes are copied, so the record does not depend on how long the plug-in keeps
    // its handle. If no size function is available the size counts as 0 and the recorded block
    // stays empty.
    const auto size = DigiExt::BlockSize() ? DigiExt::BlockSize()(block) : 0;
    if (size > 0) received.block.assign(*block, *block + size);
  }
  std::lock_guard<std::mutex> lock(State().mutex);
  // The set callback result does not apply to the object value request, whose result depends on
  // its block alone.
  const OSErr result =
      request == HostRequest::kValueAndPointer ? AnswerObjectValue(received.block) : State().callbackResult;
  // Masks are written only on success: with a callback result of -50 the plug-in gets the error
  // and its mask words are untouched.
  if (result == 0) AnswerMaskRequest(request, received.block);
  // Stored last, since the move empties the block that the answers above read. Failed requests are
  // stored as well.
  State().requests.push_back(std::move(received));
  return result;
}

struct NameAtLoad {
  NameAtLoad() { HostStandIn::MapOwnName(kEngineName, reinterpret_cast<const void*>(&FicGestalt)); }
} nameAtLoad;

}  // namespace

// The pair is filed under the module that holds the open procedure; the close procedure is only
// checked for null. Registering again from the same module replaces the earlier pair.
extern "C" OSErr SetPlugInOpenAndCloseProcs(PlugInOpenProc open, PlugInCloseProc close) {
  HMODULE module = open ? ModuleHolding(reinterpret_cast<const void*>(open)) : nullptr;
  if (module == nullptr || close == nullptr) return kParameterError;
  std::lock_guard<std::mutex> lock(State().mutex);
  State().registrations[module] = {open, close};
  return 0;
}

extern "C" OSErr FicGestalt(OSType selector, LONG_PTR* response) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // Counted before the checks, so calls with a null response or an unknown selector count too.
  ++State().gestaltCalls;
  if (response == nullptr) return kParameterError;
  auto it = State().gestalt.find(selector);
  if (it == State().gestalt.end()) return kGestaltUndefinedSelector;
  *response = it->second;
  return 0;
}

namespace HostTestDriver {

void SetGestaltAnswer(OSType selector, LONG_PTR answer) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().gestalt[selector] = answer;
}

void RemoveGestaltAnswer(OSType selector) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().gestalt.erase(selector);
}

// Also drops the two services offered from the start; they stay missing until they are set again,
// for example by ResetEngineServices.
void ClearGestaltAnswers() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().gestalt.clear();
  State().gestaltCalls = 0;
}

int GestaltCallCount() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().gestaltCalls;
}

void OfferOpenAndCloseRegistration(bool offered) {
  if (offered) {
    HostStandIn::MapOwnName(kEngineName, reinterpret_cast<const void*>(&FicGestalt));
  } else {
    Win32TestDriver::UnmapLibraryName(kEngineName);
  }
}

bool RegisteredOpenAndClose(HMODULE module, OpenAndCloseProcs& procs) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto it = State().registrations.find(module);
  if (it == State().registrations.end()) return false;
  procs = it->second;
  return true;
}

void ForgetOpenAndCloseProcs(HMODULE module) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().registrations.erase(module);
}

HostCallbackProc HostCallback() { return &ReceiveRequest; }

void SetHostCallbackResult(OSErr result) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().callbackResult = result;
}

void SetHostObjectValue(const void* object, intptr_t value) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().objectValues[object] = value;
}

void ForgetHostObjectValues() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().objectValues.clear();
}

// Normalises the lengths that WriteMasks and AnswerMaskRequest rely on: {5} becomes the shared
// masks {5, 0}, and {1, 2, 3} becomes {1, 2}. An empty list stays empty, which turns that answer
// off.
void SetDSPMaskAnswers(const std::vector<int32_t>& sharedMasks, const std::vector<int32_t>& mask) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().sharedDSPMasks = sharedMasks;
  State().sharedDSPMasks.resize(sharedMasks.empty() ? 0 : 2);
  State().dspMask = mask;
  State().dspMask.resize(mask.empty() ? 0 : 1);
}

std::vector<ReceivedRequest> ReceivedRequests() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().requests;
}

void ClearReceivedRequests() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().requests.clear();
}

}  // namespace HostTestDriver
