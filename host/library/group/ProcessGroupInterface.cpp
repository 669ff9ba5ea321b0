/*
 * Supplies the default behaviour of the process group, so a derived class overrides just the
 * operations it serves. A default answers in one of three ways: a plain 0, a neutral value written
 * through an out argument by Answer, or an error code with no work done. The setters for sample
 * rate, time code, host context and host info store into the object, while the interface version
 * and the host callback live in this file's unnamed namespace and are shared by the whole library.
 * YieldToHost is the one operation built on other operations: it unwinds the call levels through
 * LeaveCall, waits for an event and rebuilds them through EnterCall. CallGroupDSPProperty is a
 * free function that looks up the current group and passes the request to its virtual
 * GetDSPProperty.
 */
#include "host/library/group/ProcessGroupInterface.h"

#include "host/library/errors/DAEError.h"
#include "host/library/entry/LibraryEntry.h"

#include "DigiExt.h"

namespace {

// Shared by the library rather than held per group, so GetInterfaceVersion works without a group
// object. SetInterfaceVersion changes it and constructing a group puts it back to 99.
int32_t interfaceVersion = 99;
// Null until SetHostCallback stores a procedure. Constructing or destroying a group leaves it
// alone, so a callback set through one group is still there for the next.
HostCallbackProc hostCallback = nullptr;

// The defaults write their answer into the host's out argument; a null one is
// refused, never written through.
template <typename T, typename V>
int32_t Answer(T* out, V value) {
  // T comes from the pointer and V from the value, so one template serves bytes, shorts, enums and
  // pointers. Answer(connectable, 1), for example, has T = uint8_t and V = int and stores a single
  // byte 1. The check throws before the write, so a refused call changes nothing.
  ThrowDAEErrorIfNull(out);
  *out = static_cast<T>(value);
  // The fixed 0 is the success status, which lets a default end in "return Answer(...)". It is not
  // the value just written: Answer(continuous, 1) stores 1 and still returns 0.
  return 0;
}

// Only the first byte is written, so the buffer needs room for one character and anything after
// that byte keeps its old content.
int32_t WriteEmptyText(char* text) { return Answer(text, '\0'); }

}  // namespace

// Reads the shared value, not a member, so it answers 99 even before a group has been constructed.
int32_t GetInterfaceVersion() { return interfaceVersion; }
// Callers have to allow for null, which is the answer until the host has set a callback and again
// if it sets a null one.
HostCallbackProc GetHostCallback() { return hostCallback; }

// The variable already starts at 99; the assignment matters for a later group, which would
// otherwise inherit a version set through an earlier one. The host callback is deliberately absent
// from this reset only in the sense that nothing here touches it.
CProcessGroupInterface::CProcessGroupInterface() { interfaceVersion = 99; }
CProcessGroupInterface::~CProcessGroupInterface() = default;

// The address is kept as a plain number and never followed here. GetHostContext hands the same
// number back, and a later call replaces it.
int32_t CProcessGroupInterface::SetHostContext(void* context) {
  hostContext_ = reinterpret_cast<uintptr_t>(context);
  return 0;
}

// ---- Operations with their own defaults ----------------------------------

int32_t CProcessGroupInterface::Initialize() { return 0; }
int32_t CProcessGroupInterface::IsSelectorSupported(int16_t selector) {
  // The two ranges meet, so together they accept -6 to 173 without a gap: -6, -1, 0 and 173 answer
  // 1, while -7 and 174 answer 0. The result is the answer itself, not a status in which 0 would
  // mean success.
  return (selector >= 0 && selector <= 173) || (selector >= -6 && selector <= -1);
}
int32_t CProcessGroupInterface::GetGroupKind() { return 1; }
// The zero byte is the length of a counted name, so no characters follow. The maximum length is
// not consulted, and one byte is written even when it is 0.
int32_t CProcessGroupInterface::GetGroupName(int32_t, char* name) { return Answer(name, 0); }  // empty counted name
// Writes a terminated empty string, not a counted one, though the byte stored is the same as in
// GetGroupName. The type and maximum length play no part.
int32_t CProcessGroupInterface::GetTypeName(uint32_t, int32_t, char* name) { return WriteEmptyText(name); }
// The rate is stored as given and starts no other work; GetSampleRate reads it back.
int32_t CProcessGroupInterface::SetSampleRate(int32_t rate) {
  sampleRate_ = rate;
  return 0;
}
int32_t CProcessGroupInterface::SetTimeCodeInfo(SFicTimeCodeInfo* info) {
  // Checked ahead of both copies, so a null record throws with the earlier pair still intact. Only
  // the two values are copied and the pointer is not kept, so the host may release or reuse its
  // record after the call.
  ThrowDAEErrorIfNull(info);
  timeCodeFirst_ = info->first;
  timeCodeSecond_ = info->second;
  return 0;
}
// Fills the record and still reports failure, so the status, not the content of the record, tells
// the caller that no formats were given.
int32_t CProcessGroupInterface::GetStemFormats(uint32_t, int32_t, SFicPlugInStemFormats* formats) {
  ThrowDAEErrorIfNull(formats);
  // The loop takes its length from the array in the record and binds by reference, so the host's
  // own entries are overwritten. A caller that reads them despite the error finds -100 throughout
  // instead of leftovers from an earlier call.
  for (int32_t& format : formats->formats) format = -100;
  return DAEErrorCode::kStemFormatsUnavailable;
}
// Stores into the library-wide variable, so the callback outlives this object. A later call
// replaces the earlier callback, and null clears it.
int32_t CProcessGroupInterface::SetHostCallback(HostCallbackProc callback) {
  hostCallback = callback;
  return 0;
}
// Refuses whatever the port or state, since the base keeps no link state to change. GetLinkState
// accordingly answers 0 for a port.
int32_t CProcessGroupInterface::SetLinkState(uint32_t, int32_t, int32_t, int32_t) {
  return DAEErrorCode::kLinkStateRefused;
}
// Answers 1 without looking at the port number, while IsPortLinked and IsPortConnected answer 0: a
// port may be connected but is not yet. An override that limits its ports has to check the number
// itself.
int32_t CProcessGroupInterface::IsPortConnectable(uint32_t, int32_t, int32_t, uint8_t* connectable) {
  return Answer(connectable, 1);
}
// The return value is 0 whether or not the capability exists, so the caller must read *supported.
// Kind 21 with count 1 gives supported 1 and value 27; kind 21 with count 0, or kind 20 with count
// 1, gives supported 0 and leaves value as it was.
int32_t CProcessGroupInterface::GetCapability(int16_t kind, int32_t* supported, int32_t count, uint32_t* value) {
  // Written first so that each later path, including a throw for a null value pointer, leaves a
  // definite "not supported" behind.
  Answer(supported, 0);
  if (kind == 21 && count > 0) {
    // The value pointer is required only on the path that writes it, so callers asking about
    // another kind may pass null. The check stands before both writes so that supported cannot
    // become 1 without a value to go with it.
    ThrowDAEErrorIfNull(value);
    *supported = 1;
    *value = 27;
  }
  // Reached by both outcomes; an unsupported kind is an ordinary answer here, not an error.
  return 0;
}
// The first word is already 0 when the second pointer is checked, so a null second throws after a
// partial answer. The type, instance and selector word are ignored.
int32_t CProcessGroupInterface::GetInstanceValuePair(intptr_t* first, intptr_t* second, uint32_t, int32_t, int32_t) {
  Answer(first, 0);
  return Answer(second, 0);
}
// Answers as GetInstanceValuePair does but is a separate virtual operation: overriding one leaves
// the other at two zeros.
int32_t CProcessGroupInterface::GetInstanceValuePairB(intptr_t* first, intptr_t* second, uint32_t, int32_t, int32_t) {
  Answer(first, 0);
  return Answer(second, 0);
}
// The empty text comes with status 0, so a caller sees an unnamed control and no error, even for
// an index that no control has.
int32_t CProcessGroupInterface::GetControlName(uint32_t, int32_t, int32_t, char* name) { return WriteEmptyText(name); }
// The length is not consulted, so a length of 0 still gets the terminator byte. The int16_t out
// argument is neither checked nor written and keeps what the caller put there.
int32_t CProcessGroupInterface::GetControlNameOfLength(uint32_t, int32_t, int32_t, char* name, int32_t, uint32_t,
                                                       int16_t*) {
  return WriteEmptyText(name);
}
// The value to be formatted and the maximum length are both ignored; one terminator byte is
// written in each case.
int32_t CProcessGroupInterface::GetControlValueString(uint32_t, int32_t, int32_t, int32_t, char* text, int32_t) {
  return WriteEmptyText(text);
}
// The 0 stored in differs is a defined filler and not the outcome of a comparison, because the
// chunk is never read. Callers must look at the returned error first. A null differs throws
// instead of returning that code.
int32_t CProcessGroupInterface::CompareChunk(uint32_t, int32_t, SFicPlugInChunk*, uint8_t* differs) {
  Answer(differs, 0);
  return DAEErrorCode::kSelectorNotServed;
}
// A control counts as continuous unless an override says otherwise, which agrees with
// GetControlNumSteps answering 0 steps.
int32_t CProcessGroupInterface::IsControlContinuous(uint32_t, int32_t, int32_t, int32_t* continuous) {
  return Answer(continuous, 1);
}
// Both words are required. The on word is cleared before the colour pointer is checked, so a null
// colour throws with on already 0.
int32_t CProcessGroupInterface::GetControlHighlight(uint32_t, int32_t, int32_t, int16_t* on, int16_t* colour) {
  Answer(on, 0);
  return Answer(colour, 0);
}
// The error code is the whole answer: the range pointer is neither checked nor written, so null is
// accepted and the caller's buffer must not be read afterwards.
int32_t CProcessGroupInterface::GetControlRange(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t*) {
  return DAEErrorCode::kControlRangeUnavailable;
}
// Only the second word is kept; the first is dropped.
int32_t CProcessGroupInterface::SetHostInfo(int32_t, int32_t second) {
  hostInfo_ = second;
  return 0;
}
// Matches EnterCall and LeaveCall below, which keep no depth. A class that counts levels in those
// two has to override this one as well, or it will go on answering 0.
int32_t CProcessGroupInterface::IsInCall() { return 0; }
// Takes effect for the library at once and lasts until another call or until a group is
// constructed.
int32_t CProcessGroupInterface::SetInterfaceVersion(int32_t version) {
  interfaceVersion = version;
  return 0;
}
// These three getters return the stored value directly instead of a status, so a 0 from them is
// data and not success. Before the host has set anything they answer 5, 0 and 44100.
uint32_t CProcessGroupInterface::GetTimeCodeFirst() { return timeCodeFirst_; }
uint32_t CProcessGroupInterface::GetTimeCodeSecond() { return timeCodeSecond_; }
int32_t CProcessGroupInterface::GetSampleRate() { return sampleRate_; }

// Gives up the open call levels while the host handles an event, then takes them again. Take an
// override that counts, with two levels open: EnterCall makes 3, LeaveCall answers 2, the loop
// brings it to 1 and then 0, the wait runs, and two EnterCall calls restore 2. With the base
// hooks, levels is 0 and just the wait is left.
int32_t CProcessGroupInterface::YieldToHost() {
  // Entering and leaving once changes nothing overall; the pair is there to learn the depth,
  // because LeaveCall answers the number of levels still open.
  EnterCall();
  int32_t levels = LeaveCall();
  // Each answer of LeaveCall decides whether to go on, so an override has to count down to 0 or
  // the loop does not end. The count in levels is kept apart because it is needed again after the
  // wait.
  for (int32_t left = levels; left > 0;) left = LeaveCall();
  // Zero-initialised so that the record has defined content whatever the wait routine does with
  // it.
  EventRecord event{};
  // The routine is fetched through DigiExt and may be null; the wait is then skipped, but the
  // levels are still restored below. Its result is not used.
  if (auto wait = DigiExt::WaitForEvent()) wait(0, &event);
  int32_t answer = 0;
  // Uses the count taken before unwinding, so as many levels are entered as were left. The answer
  // is that of the last EnterCall, or 0 when no level was open.
  for (int32_t i = 0; i < levels; ++i) answer = EnterCall();
  return answer;
}

// The group is looked up on each call instead of being cached, so a request made before a group
// exists, or after it is gone, gets a code and not a null dereference. That code differs from
// kNotSupported, the base group's answer, so a caller can tell "no group" from "group without this
// property".
int32_t CallGroupDSPProperty(void* object, int16_t kind, intptr_t value) {
  CProcessGroupInterface* group = GetLibraryGroup();
  return group ? group->GetDSPProperty(object, kind, value) : DAEErrorCode::kNoGroupForDSPRequest;
}

// ---- Operations that answer 0 and touch nothing ----------------------------

int32_t CProcessGroupInterface::ReservedOperationA() { return 0; }
// Nothing is drawn and the rectangle is not read, so null is accepted here and in the other
// operations of this section.
int32_t CProcessGroupInterface::DrawView(uint32_t, int32_t, Rect*) { return 0; }
int32_t CProcessGroupInterface::HandleViewClick(uint32_t, int32_t, EventRecord*) { return 0; }
// The handled byte is left as it was. A caller that wants "not handled" as its default has to
// clear the byte before the call.
int32_t CProcessGroupInterface::HandleViewKey(uint32_t, int32_t, EventRecord*, uint8_t*) { return 0; }
int32_t CProcessGroupInterface::Idle(uint32_t, int32_t, EventRecord*) { return 0; }
// The rectangle keeps the caller's content although the status is success, so a caller should
// initialise it first.
int32_t CProcessGroupInterface::GetViewRect(uint32_t, int32_t, Rect*) { return 0; }
int32_t CProcessGroupInterface::SetViewPort(uint32_t, int32_t, OpaqueGrafPtr*) { return 0; }
int32_t CProcessGroupInterface::SetViewOrigin(uint32_t, int32_t, Point) { return 0; }
int32_t CProcessGroupInterface::SetHostSetting(int32_t) { return 0; }
int32_t CProcessGroupInterface::ReservedOperationB() { return 0; }
int32_t CProcessGroupInterface::ActivateView(uint32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::DeactivateView(uint32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::HandleProcessEvent(uint32_t, int32_t, EventRecord*) { return 0; }
int32_t CProcessGroupInterface::StartAll() { return 0; }
int32_t CProcessGroupInterface::StopAll() { return 0; }
// Answers 0 without writing an instance number, so an override must both create the instance and
// store its number; the status alone does not show that anything was made.
int32_t CProcessGroupInterface::CreateInstance(uint32_t, int32_t*) { return 0; }
int32_t CProcessGroupInterface::DeleteInstance(uint32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::ResetInstance(uint32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::ReservedOperationC() { return 0; }
int32_t CProcessGroupInterface::SetInstanceShortA(uint32_t, int32_t, int16_t) { return 0; }
int32_t CProcessGroupInterface::SetInstanceShortB(uint32_t, int32_t, int16_t) { return 0; }
// The target word is ignored and nothing is recorded, so IsPortLinked still answers 0 after a
// successful LinkPort. A class that overrides one should override the other, and likewise for
// ConnectPort and IsPortConnected.
int32_t CProcessGroupInterface::LinkPort(uint32_t, int32_t, int32_t, intptr_t) { return 0; }
int32_t CProcessGroupInterface::ConnectPort(uint32_t, int32_t, int32_t, intptr_t) { return 0; }
int32_t CProcessGroupInterface::UnlinkPort(uint32_t, int32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::DisconnectPort(uint32_t, int32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::ReservedSpecifierOperation(uint32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::SetControlHostValue(uint32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::SetControlAutomationRamp(uint32_t, int32_t, int32_t, SFicAutoTimeRampData*) {
  return 0;
}
// Here the result is an address, so 0 means that there are no elements rather than success, and
// the out argument is not set.
intptr_t CProcessGroupInterface::GetTDMAutomationElements(uint32_t, int32_t, int32_t, SFicTDMAutoElem***) { return 0; }
intptr_t CProcessGroupInterface::GetTDMAutomationData(uint32_t, int32_t, int32_t, void**) { return 0; }
// The count is the return value itself, as there is no out argument: 0 means no pages.
// GetControlIndexOnPage and HasPageTable answer in the same way.
int32_t CProcessGroupInterface::GetNumControlPages(uint32_t, int32_t, uint32_t, int16_t) { return 0; }
int32_t CProcessGroupInterface::GetControlIndexOnPage(uint32_t, int32_t, uint32_t, int16_t, int16_t, int16_t) {
  return 0;
}
int32_t CProcessGroupInterface::HasPageTable(uint32_t, int32_t, uint32_t, int16_t) { return 0; }
int32_t CProcessGroupInterface::GetGroupVersion() { return 0; }
int32_t CProcessGroupInterface::SetBypass(uint32_t, int32_t, int32_t, uint8_t) { return 0; }
int32_t CProcessGroupInterface::SetInstanceFlag(uint32_t, int32_t, int32_t, uint8_t) { return 0; }
int32_t CProcessGroupInterface::GetTypeCapability(uint32_t, int32_t, uint32_t, uint32_t, int32_t*) { return 0; }
int32_t CProcessGroupInterface::GetTypeSupportFlags(uint32_t, int32_t, uint32_t*) { return 0; }
int32_t CProcessGroupInterface::GetInstanceCapability(uint32_t, int32_t, uint32_t, uint32_t*) { return 0; }
int32_t CProcessGroupInterface::GetMeterName(uint32_t, int32_t, int32_t, char*) { return 0; }
int32_t CProcessGroupInterface::ClearMeterClip(uint32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::SetInstanceValueA(uint32_t, int32_t, int32_t, int32_t, uint8_t) { return 0; }
int32_t CProcessGroupInterface::GetInstanceFlagB(uint32_t, int32_t, uint8_t*) { return 0; }
int32_t CProcessGroupInterface::SetInstanceDataA(uint32_t, int32_t, int32_t, void*, uint8_t*) { return 0; }
int32_t CProcessGroupInterface::NotifyInstanceA(uint32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::SetInstanceValueB(uint32_t, int32_t, int32_t, int32_t) { return 0; }
// Unlike GetNumControls, this leaves the count unwritten. A caller that loops over chunks has to
// start its count at 0 to get an empty loop from the default.
int32_t CProcessGroupInterface::GetNumChunks(uint32_t, int32_t, int32_t*) { return 0; }
int32_t CProcessGroupInterface::GetChunkID(uint32_t, int32_t, int32_t, uint32_t*) { return 0; }
int32_t CProcessGroupInterface::GetChunkName(uint32_t, int32_t, uint32_t, uint8_t*) { return 0; }
int32_t CProcessGroupInterface::GetChunkSize(uint32_t, int32_t, uint32_t, int32_t*) { return 0; }
// Status 0 does not mean that the chunk was filled; the record is untouched. CompareChunk, by
// contrast, answers an error from the base.
int32_t CProcessGroupInterface::GetChunk(uint32_t, int32_t, uint32_t, SFicPlugInChunk*) { return 0; }
int32_t CProcessGroupInterface::SetChunk(uint32_t, int32_t, uint32_t, SFicPlugInChunk*) { return 0; }
int32_t CProcessGroupInterface::GetInstanceText(uint32_t, int32_t, char*) { return 0; }
int32_t CProcessGroupInterface::SetInstancePointer(uint32_t, int32_t, void*) { return 0; }
int32_t CProcessGroupInterface::GetControlChangeCount(uint32_t, int32_t, int32_t*) { return 0; }
int32_t CProcessGroupInterface::SetAllFlagA(uint8_t) { return 0; }
int32_t CProcessGroupInterface::SetInstanceFlagC(uint32_t, int32_t, int32_t, uint8_t) { return 0; }
int32_t CProcessGroupInterface::SetGroupFlag(uint8_t) { return 0; }
int32_t CProcessGroupInterface::SetAllFlagB(uint8_t) { return 0; }
int32_t CProcessGroupInterface::IncrementControlHostValue(uint32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::SetControlHighlight(uint32_t, int32_t, int32_t, int16_t, int16_t) { return 0; }
int32_t CProcessGroupInterface::SetControlValue(uint32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::IncrementControlValue(uint32_t, int32_t, int32_t, int32_t) { return 0; }
// The index is not written, so a caller cannot read "no control here" from the status and has to
// preset the index.
int32_t CProcessGroupInterface::GetControlAtPoint(uint32_t, int32_t, Point, int32_t*) { return 0; }
int32_t CProcessGroupInterface::GetInstanceViewState(uint32_t, int32_t, int32_t, int32_t, int16_t*) { return 0; }
int32_t CProcessGroupInterface::SetAudioSuiteRegion(uint32_t, int32_t, int32_t, SASPRegion*) { return 0; }
int32_t CProcessGroupInterface::GetAudioSuiteRegion(uint32_t, int32_t, int32_t, SASPRegion*) { return 0; }
int32_t CProcessGroupInterface::SetInstanceOption(uint32_t, int32_t, int32_t) { return 0; }
// With LeaveCall this forms the pair that YieldToHost drives. An override that adds a level here
// must have LeaveCall take one away.
int32_t CProcessGroupInterface::EnterCall() { return 0; }
// The 0 is read by YieldToHost as "no level open", which makes it skip both of its loops. An
// override has to return the remaining depth, not a success status.
int32_t CProcessGroupInterface::LeaveCall() { return 0; }
int32_t CProcessGroupInterface::SetPlugInSpec(uint32_t, int32_t, SFicPlugInSpec*) { return 0; }
int32_t CProcessGroupInterface::GetPlugInSpec(uint32_t, int32_t, SFicPlugInSpec*) { return 0; }
int32_t CProcessGroupInterface::GetSpecValueA(uint32_t, int32_t, SFicPlugInSpec*, int32_t, int32_t*) { return 0; }
int32_t CProcessGroupInterface::GetSpecValueB(uint32_t, int32_t, SFicPlugInSpec*, int32_t, int32_t*) { return 0; }
int32_t CProcessGroupInterface::SetInstanceFlagD(uint32_t, int32_t, int32_t, uint8_t) { return 0; }
int32_t CProcessGroupInterface::SetInstanceValueG(uint32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::GetInstanceValueH(uint32_t, int32_t, int32_t, int32_t*) { return 0; }
int32_t CProcessGroupInterface::GetInstanceValueI(uint32_t, int32_t, int32_t*) { return 0; }
int32_t CProcessGroupInterface::SetInstanceValueJ(uint32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t CProcessGroupInterface::GetInstanceValueK(uint32_t, int32_t, int32_t, int32_t*) { return 0; }
int32_t CProcessGroupInterface::SetInstanceFlagE(uint32_t, int32_t, int32_t, uint8_t) { return 0; }

// ---- Operations that answer 0 through their out argument -------------------

int32_t CProcessGroupInterface::GetTypeOption(uint32_t, int32_t* option) { return Answer(option, 0); }
// The count is an int16_t, so Answer narrows the int 0 to two bytes and does not write past the
// host's variable.
int32_t CProcessGroupInterface::GetTypeInputCount(uint32_t, int32_t, int16_t* count) { return Answer(count, 0); }
int32_t CProcessGroupInterface::GetTypeOutputCount(uint32_t, int32_t, int16_t* count) { return Answer(count, 0); }
int32_t CProcessGroupInterface::GetNumTypes(int16_t* count) { return Answer(count, 0); }
int32_t CProcessGroupInterface::GetTypeFlags(uint32_t, int16_t* flags) { return Answer(flags, 0); }
int32_t CProcessGroupInterface::GetLinkState(uint32_t, int32_t, int32_t, int32_t* state) { return Answer(state, 0); }
int32_t CProcessGroupInterface::IsPortLinked(uint32_t, int32_t, int32_t, uint8_t* linked) { return Answer(linked, 0); }
int32_t CProcessGroupInterface::IsPortConnected(uint32_t, int32_t, int32_t, uint8_t* connected) {
  return Answer(connected, 0);
}
// Only the size is answered; the data pointer is neither checked nor set, so a caller must not
// follow it when the size is 0.
int32_t CProcessGroupInterface::GetGroupData(int32_t* size, char**) { return Answer(size, 0); }
int32_t CProcessGroupInterface::GetNumControls(uint32_t, int32_t, int16_t* count) { return Answer(count, 0); }
int32_t CProcessGroupInterface::GetBypassControlIndex(uint32_t, int32_t, int32_t* index) { return Answer(index, 0); }
int32_t CProcessGroupInterface::IsControlAutomatable(uint32_t, int32_t, int32_t, int16_t* automatable) {
  return Answer(automatable, 0);
}
int32_t CProcessGroupInterface::GetControlNumSteps(uint32_t, int32_t, int32_t, int32_t* steps) {
  return Answer(steps, 0);
}
int32_t CProcessGroupInterface::GetControlHostValue(uint32_t, int32_t, int32_t, int32_t* value) {
  return Answer(value, 0);
}
int32_t CProcessGroupInterface::GetBypass(uint32_t, int32_t, int32_t, uint8_t* bypass) { return Answer(bypass, 0); }
int32_t CProcessGroupInterface::GetInstanceFlag(uint32_t, int32_t, int32_t, uint8_t* flag) { return Answer(flag, 0); }
int32_t CProcessGroupInterface::GetNumMeters(uint32_t, int32_t, int32_t* count) { return Answer(count, 0); }
// Writes a single value even if the caller passes room for several; an override that reports more
// has to know how many the caller expects.
int32_t CProcessGroupInterface::GetMeterValues(uint32_t, int32_t, int32_t, int32_t* values) {
  return Answer(values, 0);
}
// The 0 goes through the cast in Answer, since an int does not convert to an enum by itself.
int32_t CProcessGroupInterface::GetMeterOrientation(uint32_t, int32_t, int32_t, EMeterOrientation* orientation) {
  return Answer(orientation, 0);
}
int32_t CProcessGroupInterface::GetNumMetersOfType(uint32_t, int32_t, EMeterType, int32_t* count) {
  return Answer(count, 0);
}
// Answers meter 0 although GetNumMetersOfType counts none, so callers should take the count first
// and ask only for an index below it.
int32_t CProcessGroupInterface::GetMeterOfType(uint32_t, int32_t, EMeterType, int32_t, int32_t* meter) {
  return Answer(meter, 0);
}
int32_t CProcessGroupInterface::GetMeterClip(uint32_t, int32_t, uint8_t* clip) { return Answer(clip, 0); }
int32_t CProcessGroupInterface::GetInstanceShortC(uint32_t, int32_t, int16_t* value) { return Answer(value, 0); }
int32_t CProcessGroupInterface::GetInstanceLong(uint32_t, int32_t, int32_t* value) { return Answer(value, 0); }
int32_t CProcessGroupInterface::GetControlOptionA(uint32_t, int32_t, int32_t, int32_t* option) {
  return Answer(option, 0);
}
// Stores a null pointer with status 0: success here means "answered", and the caller must test the
// pointer before using it.
int32_t CProcessGroupInterface::GetSharedDataName(uint32_t, int32_t, void** name) { return Answer(name, nullptr); }
int32_t CProcessGroupInterface::GetControlToken(uint32_t, int32_t, int32_t, void** token) {
  return Answer(token, nullptr);
}
int32_t CProcessGroupInterface::GetControlOptionB(uint32_t, int32_t, int32_t, int32_t* option) {
  return Answer(option, 0);
}
int32_t CProcessGroupInterface::GetControlDefaultValue(uint32_t, int32_t, int32_t, int32_t* value) {
  return Answer(value, 0);
}
// As with the name and token above, a null component with status 0 is the normal answer of a group
// that offers no such interface.
int32_t CProcessGroupInterface::GetComponentInterface(uint32_t, int32_t, IACFUnknown** component) {
  return Answer(component, nullptr);
}

// ---- Operations this base does not offer ----------------------------------

int32_t CProcessGroupInterface::GetTypeText(uint32_t, int32_t, char*, int32_t*) { return DAEErrorCode::kNotSupported; }
// In this section the out arguments are neither checked nor written: a null one brings the error
// code and not a throw, and a valid one keeps its old content.
int32_t CProcessGroupInterface::GetTypeValue(uint32_t, int32_t, int32_t*) { return DAEErrorCode::kNotSupported; }
// The answer CallGroupDSPProperty passes on when the group does not override this operation. The
// object pointer is not followed.
int32_t CProcessGroupInterface::GetDSPProperty(void*, int16_t, intptr_t) { return DAEErrorCode::kNotSupported; }
int32_t CProcessGroupInterface::SetAllValue(int32_t) { return DAEErrorCode::kNotSupported; }
int32_t CProcessGroupInterface::GetTypeIdentifier(uint32_t, int32_t*) { return DAEErrorCode::kNotSupported; }
int32_t CProcessGroupInterface::QueryTypeProperty(uint32_t, int32_t, int32_t*) { return DAEErrorCode::kNotSupported; }
int32_t CProcessGroupInterface::GetKeyedText(uint32_t, int32_t, int32_t, uint8_t*) {
  return DAEErrorCode::kNotSupported;
}
int32_t CProcessGroupInterface::GetStreamFormat(uint32_t, int32_t, int16_t, int16_t, char*) {
  return DAEErrorCode::kNotSupported;
}
int32_t CProcessGroupInterface::SetStreamFormat(uint32_t, int32_t, int16_t, int16_t, char*) {
  return DAEErrorCode::kNotSupported;
}
int32_t CProcessGroupInterface::QueryParam(uint32_t, int32_t, int16_t, int16_t, int16_t, int16_t*) {
  return DAEErrorCode::kNotSupported;
}
int32_t CProcessGroupInterface::DescribeParam(uint32_t, int32_t, int16_t, int16_t, int16_t, int16_t, char*) {
  return DAEErrorCode::kNotSupported;
}
int32_t CProcessGroupInterface::NotifyInstanceB(uint32_t, int32_t) { return DAEErrorCode::kNotSupported; }
int32_t CProcessGroupInterface::SetInstanceValueC(uint32_t, int32_t, int32_t, int32_t) {
  return DAEErrorCode::kNotSupported;
}
int32_t CProcessGroupInterface::GetInstanceValueD(uint32_t, int32_t, int16_t, int32_t, int32_t*) {
  return DAEErrorCode::kNotSupported;
}
int32_t CProcessGroupInterface::GetInstanceValueE(uint32_t, int32_t, int32_t*) { return DAEErrorCode::kNotSupported; }
int32_t CProcessGroupInterface::GetInstanceValueF(uint32_t, int32_t, int32_t*) { return DAEErrorCode::kNotSupported; }
// Refuses instead of answering a count of 0, so a caller must check the status before it uses the
// count to loop over GetStemInfo.
int32_t CProcessGroupInterface::GetNumStems(uint32_t, int32_t, int32_t*) { return DAEErrorCode::kNotSupported; }
int32_t CProcessGroupInterface::GetStemInfo(uint32_t, int32_t, int32_t, SFicPlugInStemInfo*) {
  return DAEErrorCode::kNotSupported;
}
int32_t CProcessGroupInterface::SetInstancePointerB(uint32_t, int32_t, void*) { return DAEErrorCode::kNotSupported; }
int32_t CProcessGroupInterface::ProcessFileList(uint32_t, int32_t, SFileList*, SFileList*) {
  return DAEErrorCode::kNotSupported;
}
// Does not forward to ProcessFileList, so a class that supports file lists has to override both
// forms.
int32_t CProcessGroupInterface::ProcessFileListEx(uint32_t, int32_t, SFileList*, SFileList*, uint8_t) {
  return DAEErrorCode::kNotSupported;
}
int32_t CProcessGroupInterface::NotifyInstanceC(uint32_t, int32_t) { return DAEErrorCode::kNotSupported; }
// Refuses without reading the record, and with a code of its own, so the caller can tell a spec
// the group does not take from an operation it does not offer.
int32_t CProcessGroupInterface::ApplyPlugInSpec(SFicPlugInSpec*, int32_t, int32_t) {
  return DAEErrorCode::kForeignPlugInSpec;
}
int32_t CProcessGroupInterface::ResolveStemConnection(SFicPlugInSpec*, int32_t, uint32_t, int32_t, uint32_t, int32_t) {
  return DAEErrorCode::kForeignPlugInSpec;
}
