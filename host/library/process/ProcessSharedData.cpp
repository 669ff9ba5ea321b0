// The process's exchange with the host's shared-data service: its instance
// and control names, three listeners per control, the tokens it sends for
// value changes, requests and touches, and the tokens it takes at idle.
#include "host/library/process/Process.h"

#include "DAE.h"
#include "host/library/controls/PluginControl.h"
#include "host/library/group/ProcessGroup.h"
#include "host/library/types/ProcessType.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr OSType kCurrentValue = MakeOSType('C', 'U', 'R', 'V');
constexpr OSType kGetValue = MakeOSType('G', 'E', 'T', 'V');
constexpr OSType kSetValue = MakeOSType('S', 'E', 'T', 'V');
constexpr OSType kControlValue = MakeOSType('C', 'A', 'V', 'L');
constexpr OSType kControlHighlight = MakeOSType('C', 'H', 'I', 'L');
constexpr OSType kControlTouch = MakeOSType('C', 'T', 'C', 'H');
constexpr OSType kGesture = MakeOSType('G', 'I', 'A', 'C');
constexpr OSType kManufacturer = MakeOSType('D', 'G', 'D', 'N');
constexpr OSType kProtocol = MakeOSType('C', 't', 'r', 'l');
// FicFindStandardType takes this number when CreateControlListeners makes a listener object.
constexpr int32_t kListenerStandardType = 56;
constexpr int32_t kNameBufferLength = 256;
constexpr int32_t kControlNameBufferLength = 32;
// Idle spends at most this many host ticks taking tokens.
constexpr uint32_t kTokenTicks = 2;

// Addressee and sender get the same id, so a token carries the name it is about on both sides.
// Fields not set here start value-initialised, and each sender then writes just the payload its
// kind of token needs.
SFicSDSToken MakeToken(uint32_t addressee, OSType type, OSType subType, uint16_t size) {
  SFicSDSToken token{};
  token.addressee = addressee;
  token.type = type;
  token.subType = subType;
  token.manufacturer = kManufacturer;
  token.protocol = kProtocol;
  token.sender = addressee;
  token.size = size;
  return token;
}

}  // namespace

// The id is a number carried in a pointer-sized slot, not an address to follow. Before
// registration, and after UnregisterInstanceName, the answer is null because the id is 0.
int32_t CProcess::GetSharedDataName(void** name) {
  if (name != nullptr) *name = reinterpret_cast<void*>(static_cast<uintptr_t>(instanceNameId_));
  return 0;
}

int32_t CProcess::GetControlToken(int32_t index, void** token) {
  // Null is written before the index is looked at, so an index past the last control leaves null
  // behind with the result 0.
  if (token == nullptr) return 0;
  *token = nullptr;
  if (index <= CountControls()) *token = reinterpret_cast<void*>(static_cast<uintptr_t>(GetControlNameId(index)));
  return 0;
}

int32_t CProcess::GetSharedDataBaseName(char* name) {
  // The copy has no length limit: the caller's buffer needs at least 28 bytes, the 27 characters
  // and the terminator. RegisterInstanceName passes 256.
  if (name != nullptr) std::strcpy(name, "Plug-Ins/Undefined BaseName");
  return 0;
}

int32_t CProcess::HandleOtherToken(SFicSDSToken*) { return 0; }

int32_t CProcess::RegisterInstanceName(uint32_t parent) {
  if (GetSharedDataTaskObject() == nullptr) return 0;
  // A second registration first gives up the earlier one. Control names go before the instance
  // name, because they are freed under instanceNameId_, which UnregisterInstanceName sets to 0; in
  // the other order UnregisterControlNames would return at once and leave them reserved.
  if (instanceNameId_ != 0) {
    UnregisterControlNames();
    UnregisterInstanceName();
  }
  if (GetSharedDataServer() == nullptr) return 0;
  char base[kNameBufferLength] = "";
  GetSharedDataBaseName(base);
  // Ends the text when a derived process's base name fills the buffer without a terminator.
  base[kNameBufferLength - 1] = '\0';
  char name[kNameBufferLength];
  // With the default base name and a creation count of 3 the name becomes "Plug-Ins/Undefined
  // BaseName/Inst3".
  std::snprintf(name, sizeof name, "%s/Inst%u", base, static_cast<unsigned>(GetInstancesCreated()));
  uint32_t id = 0;
  const OSErr result = FicSDSReserveName(parent, name, &id);
  // The id is kept only on success. After a failure it stays 0, which makes both unregister
  // methods return without calling the service.
  if (result == 0) instanceNameId_ = id;
  return result;
}

int32_t CProcess::RegisterControlNames() {
  if (GetSharedDataTaskObject() == nullptr || GetSharedDataServer() == nullptr) return 0;
  // Entry 0 of each array is unused, so the last usable index is arrayCount_ - 1. With 9 controls
  // but 8 entries the loop stops at 7; before the arrays exist the count is -1 and the loop does
  // not run.
  const int32_t count = std::min(CountControls(), arrayCount_ - 1);
  for (int32_t index = 1; index <= count; ++index) {
    char name[kControlNameBufferLength] = "";
    GetControlSharedDataName(index, name);
    uint32_t id = 0;
    const OSErr result = FicSDSReserveName(instanceNameId_, name, &id);
    // Names reserved before the failure keep their ids in the array, so UnregisterControlNames can
    // still free them.
    if (result != 0) return result;
    controlNameIds_[index] = id;
  }
  // Reached only when no control name failed. SendGestureToken addresses its tokens to the id
  // stored here.
  return FicSDSGetNameId(0, "", &rootNameId_);
}

// Needs RegisterControlNames to have run, since each listener is tied to the name id found in
// controlNameIds_. Without a server or one of the arrays it makes nothing and answers 0.
int32_t CProcess::CreateControlListeners() {
  void* server = GetSharedDataServer();
  if (server == nullptr || listenerRecords_ == nullptr || valueChangedListeners_ == nullptr ||
      valueRequestedListeners_ == nullptr || highlightListeners_ == nullptr)
    return 0;
  struct Kind {
    void** listeners;
    OSType type;
    OSType subType;
  };
  // These three pairs of type and subtype are the ones ServiceTokens tells apart; a pair changed
  // here must be changed there too.
  const Kind kinds[] = {{valueChangedListeners_, kCurrentValue, kControlValue},
                        {valueRequestedListeners_, kGetValue, kControlValue},
                        {highlightListeners_, kSetValue, kControlHighlight}};
  const int32_t count = std::min(CountControls(), arrayCount_ - 1);
  for (int32_t index = 1; index <= count; ++index) {
    // The listeners keep the address of this entry, so the record array must stay in place for as
    // long as they exist.
    listenerRecords_[index] = {this, index};
    for (const Kind& kind : kinds) {
      void* listener = FicNewObject(server, FicFindStandardType(server, kListenerStandardType));
      if (listener == nullptr) return DAEErrorCode::kNullPointer;
      // Stored before it is set up, and each earlier listener is stored too, so
      // DeleteControlListeners can clear a set that was cut short by a null object.
      kind.listeners[index] = listener;
      FicSDSSetListenerName(listener, controlNameIds_[index], 0);
      FicSDSSetListenerType(listener, kind.type);
      FicSDSSetListenerSubType(listener, kind.subType);
      FicSDSSetListenerGoal(listener, 0);
      FicSDSSetListenerCriticalFlag(listener, 0);
      FicSDSSetListenerLatestFlag(listener, 1);
      FicSDSSetListenerTaskVal(listener, &listenerRecords_[index]);
      // Listeners of different processes share this one task object, which is why ServiceTokens on
      // one process can receive a token meant for another.
      FicSDSSetListenerTask(listener, GetSharedDataTaskObject());
      FicSDSSetListenerProtocol(listener, kProtocol);
      FicSDSSetListenerManufacturer(listener, kManufacturer);
    }
  }
  return 0;
}

int32_t CProcess::DeleteControlListeners() {
  if (GetSharedDataTaskObject() == nullptr) return 0;
  for (void** listeners : {valueChangedListeners_, valueRequestedListeners_, highlightListeners_}) {
    if (listeners == nullptr) continue;
    // Walks the arrays' full size rather than the present control count. Cleared entries make a
    // second call harmless.
    for (int32_t index = 1; index < arrayCount_; ++index) {
      if (listeners[index] != nullptr) FicDelete(listeners[index]);
      listeners[index] = nullptr;
    }
  }
  return 0;
}

int32_t CProcess::UnregisterControlNames() {
  if (GetSharedDataTaskObject() == nullptr || GetSharedDataServer() == nullptr || instanceNameId_ == 0 ||
      controlNameIds_ == nullptr)
    return 0;
  int32_t result = 0;
  for (int32_t index = 1; index < arrayCount_; ++index) {
    if (controlNameIds_[index] == 0) continue;
    char name[kControlNameBufferLength] = "";
    // The name is freed by its text, so GetControlSharedDataName has to answer the same text here
    // as it did at registration.
    GetControlSharedDataName(index, name);
    result = FicSDSFreeName(instanceNameId_, name);
    // Cleared whatever the service answered, so a later call skips this entry.
    controlNameIds_[index] = 0;
  }
  return result;
}

int32_t CProcess::UnregisterInstanceName() {
  if (GetSharedDataTaskObject() == nullptr || GetSharedDataServer() == nullptr || instanceNameId_ == 0) return 0;
  const OSErr result = FicSDSFreeName(instanceNameId_, nullptr);
  instanceNameId_ = 0;
  return result;
}

// ServiceTokens sends this with 'CURV' to answer a 'GETV' token.
int32_t CProcess::SendValueToken(int32_t index, OSType type, int32_t value) {
  SFicSDSToken token = MakeToken(GetControlNameId(index), type, kControlValue, kValueTokenSize);
  token.SetPayloadLong(kTokenValueOffset, value);
  return FicSDSDispatchToken(&token);
}

int32_t CProcess::SendTouchToken(int32_t index, int16_t state) {
  SFicSDSToken token = MakeToken(GetControlNameId(index), kSetValue, kControlTouch, kTouchTokenSize);
  token.SetPayloadShort(kTokenTouchStateOffset, state);
  token.SetPayloadLong(kTokenTouchValueOffset, 1);
  return FicSDSDispatchToken(&token);
}

int32_t CProcess::SendGestureToken() {
  SFicSDSToken token = MakeToken(rootNameId_, kSetValue, kGesture, kGestureTokenSize);
  return FicSDSDispatchToken(&token);
}

// Touches nest, and only the outermost pair is sent: two begins and two ends on one control send
// state 1 at the first begin and state 0 at the second end.
int32_t CProcess::BeginControlTouch(int32_t index) {
  if (GetSharedDataTaskObject() == nullptr || touchCounts_ == nullptr || index < 0 || index >= arrayCount_) return 0;
  if (touchCounts_[index] == 0) {
    SendTouchToken(index, 1);
    SendGestureToken();
  }
  ++touchCounts_[index];
  return 0;
}

// An end without its begin sends nothing and leaves the count at 0.
int32_t CProcess::EndControlTouch(int32_t index) {
  if (GetSharedDataTaskObject() == nullptr || touchCounts_ == nullptr || index < 0 || index >= arrayCount_) return 0;
  if (touchCounts_[index] <= 0) return 0;
  if (--touchCounts_[index] == 0) SendTouchToken(index, 0);
  return 0;
}

int32_t CProcess::ServiceTokens() {
  void* task = GetSharedDataTaskObject();
  if (task == nullptr) return 0;
  // The time is checked between tokens: starting at tick 100, no new token is taken from tick 102
  // on, but one already taken is finished.
  const uint32_t limit = HostTickCount() + kTokenTicks;
  while (HostTickCount() < limit) {
    void* listener = nullptr;
    void* taskValue = nullptr;
    SFicSDSToken* token = nullptr;
    FicSDSGetTokenAndTaskVal(task, &listener, &taskValue, &token);
    if (token == nullptr) break;
    const ListenerRecord* record = static_cast<const ListenerRecord*>(taskValue);
    // The record names the process the listener belongs to, which need not be this one. A token
    // without a record ends up in HandleOtherToken.
    CProcess* target = record != nullptr ? record->process : nullptr;
    const int32_t index = record != nullptr ? record->index : 0;
    if (target != nullptr && token->type == kCurrentValue && token->subType == kControlValue) {
      target->UpdateControlView(index, token->PayloadLong(kTokenValueOffset));
    } else if (target != nullptr && token->type == kGetValue && token->subType == kControlValue) {
      // Starts at 0, so an answer goes out even when the process writes no value.
      int32_t value = 0;
      target->GetControlHostValue(index, &value);
      target->SendValueToken(index, kCurrentValue, value);
    } else if (target != nullptr && token->type == kSetValue && token->subType == kControlHighlight) {
      // The name field may be full with no terminator, hence the extra byte and the explicit zero.
      char name[kTokenHighlightNameLength + 1] = "";
      std::memcpy(name, token->payload + kTokenHighlightNameOffset, kTokenHighlightNameLength);
      name[kTokenHighlightNameLength] = '\0';
      target->HighlightControlView(index, token->PayloadShort(kTokenHighlightOnOffset) != 0 ? 1 : 0,
                                   token->PayloadShort(kTokenHighlightColourOffset),
                                   token->PayloadShort(kTokenHighlightCodeOffset), name);
    } else {
      // Called on the process being serviced, not on the target, also when a record exists but the
      // type and subtype match no branch above.
      HandleOtherToken(token);
    }
    // The token goes back to the service here, so a handler must not keep a pointer to it.
    FicSDSDoneWithToken(token);
  }
  FicPersonalityDoIdle();
  return 0;
}
