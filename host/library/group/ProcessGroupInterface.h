// The base of the library's one process group: every host routine runs one of
// its operations. Each operation has a harmless default; the process group
// classes override them to reach process types and processes.
#pragma once

#include "HostTypes.h"

#include <cstdint>

// The contract between the host routines and a process group. Operations commonly take a type and
// an instance number, return a status where 0 is success, and hand results back through pointers;
// those that return the answer itself are marked below. GetTypeIdentifiers is pure, so only a
// derived class can be constructed. When overriding, repeat the parameter types exactly, because a
// different width would declare a new function and leave the default in place.
class CProcessGroupInterface {
 public:
  CProcessGroupInterface();
  // A group cannot be copied, and deleting the copy operations also rules out implicit moves. Code
  // that passes a group around has to use a pointer or reference, which also keeps the derived
  // overrides reachable.
  CProcessGroupInterface(const CProcessGroupInterface&) = delete;
  CProcessGroupInterface& operator=(const CProcessGroupInterface&) = delete;

  virtual int32_t Initialize();
  // Answers 1 or 0, not a status. The selector is signed because part of the accepted range lies
  // below zero.
  virtual int32_t IsSelectorSupported(int16_t selector);
  virtual int32_t GetGroupKind();
  virtual int32_t ReservedOperationA();
  virtual int32_t DrawView(uint32_t type, int32_t instance, Rect* area);
  virtual int32_t HandleViewClick(uint32_t type, int32_t instance, EventRecord* event);
  // The handled byte is separate from the status: an override reports a used key through it and
  // keeps the return value for errors.
  virtual int32_t HandleViewKey(uint32_t type, int32_t instance, EventRecord* event, uint8_t* handled);
  virtual int32_t Idle(uint32_t type, int32_t instance, EventRecord* event);
  virtual int32_t GetViewRect(uint32_t type, int32_t instance, Rect* area);
  virtual int32_t SetViewPort(uint32_t type, int32_t instance, OpaqueGrafPtr* port);
  virtual int32_t SetViewOrigin(uint32_t type, int32_t instance, Point origin);
  // An override writes a counted name, with the length in the first byte, and has to fit that byte
  // and the characters into the host's buffer. GetTypeName differs: its default is a
  // zero-terminated text.
  virtual int32_t GetGroupName(int32_t maximumLength, char* name);
  virtual int32_t GetTypeOption(uint32_t type, int32_t* option);
  virtual int32_t GetTypeName(uint32_t type, int32_t maximumLength, char* name);
  // The one operation without a default, since the base knows no types to identify. An override
  // has to deal with an index outside its list itself.
  virtual int32_t GetTypeIdentifiers(int32_t index, uint32_t* type, uint32_t* first, uint32_t* second) = 0;
  // The counterpart is GetSampleRate near the end of the class. An override that passes the rate
  // on should also call this base version, or GetSampleRate keeps answering the old rate because
  // the member is private.
  virtual int32_t SetSampleRate(int32_t rate);
  virtual int32_t SetHostSetting(int32_t setting);
  // The record belongs to the host and is read only during the call. The base version feeds
  // GetTimeCodeFirst and GetTimeCodeSecond, so an override that still wants those to follow has to
  // call it.
  virtual int32_t SetTimeCodeInfo(SFicTimeCodeInfo* info);
  virtual int32_t ReservedOperationB();
  virtual int32_t ActivateView(uint32_t type, int32_t instance);
  virtual int32_t DeactivateView(uint32_t type, int32_t instance);
  virtual int32_t GetTypeInputCount(uint32_t type, int32_t instance, int16_t* count);
  // The index picks one entry of the type's list. An override returns 0 once it has filled the
  // record; the default fills it with -100 and returns an error.
  virtual int32_t GetStemFormats(uint32_t type, int32_t index, SFicPlugInStemFormats* formats);
  // Sets a library-wide value although it is called on an object; GetHostCallback reads it without
  // a group.
  virtual int32_t SetHostCallback(HostCallbackProc callback);
  virtual int32_t HandleProcessEvent(uint32_t type, int32_t instance, EventRecord* event);
  virtual int32_t StartAll();
  virtual int32_t GetTypeOutputCount(uint32_t type, int32_t instance, int16_t* count);
  virtual int32_t StopAll();
  // The number stored in instance is what later calls pass as their instance argument, so an
  // override must write it before it returns 0.
  virtual int32_t CreateInstance(uint32_t type, int32_t* instance);
  virtual int32_t DeleteInstance(uint32_t type, int32_t instance);
  virtual int32_t ResetInstance(uint32_t type, int32_t instance);
  virtual int32_t ReservedOperationC();
  // The int16_t limits a group to 32767 types, and a larger container size would be cut off when
  // stored.
  virtual int32_t GetNumTypes(int16_t* count);
  virtual int32_t SetInstanceShortA(uint32_t type, int32_t instance, int16_t value);
  virtual int32_t SetInstanceShortB(uint32_t type, int32_t instance, int16_t value);
  virtual int32_t GetTypeFlags(uint32_t type, int16_t* flags);
  virtual int32_t GetLinkState(uint32_t type, int32_t instance, int32_t port, int32_t* state);
  // The base refuses this with an error while GetLinkState succeeds with 0, so a class that offers
  // link states has to override both.
  virtual int32_t SetLinkState(uint32_t type, int32_t instance, int32_t port, int32_t state);
  virtual int32_t IsPortLinked(uint32_t type, int32_t instance, int32_t port, uint8_t* linked);
  virtual int32_t IsPortConnectable(uint32_t type, int32_t instance, int32_t port, uint8_t* connectable);
  virtual int32_t IsPortConnected(uint32_t type, int32_t instance, int32_t port, uint8_t* connected);
  // The link and connection words may carry the address of a host record, so
  // they are pointer-sized.
  virtual int32_t LinkPort(uint32_t type, int32_t instance, int32_t port, intptr_t target);
  virtual int32_t ConnectPort(uint32_t type, int32_t instance, int32_t port, intptr_t target);
  virtual int32_t UnlinkPort(uint32_t type, int32_t instance, int32_t port);
  virtual int32_t DisconnectPort(uint32_t type, int32_t instance, int32_t port);
  virtual int32_t ReservedSpecifierOperation(uint32_t type, int32_t instance);
  virtual int32_t GetGroupData(int32_t* size, char** data);
  // Support is reported through supported, not through the status. An override that adds kinds
  // should pass the rest to the base, or kind 21 loses its answer.
  virtual int32_t GetCapability(int16_t kind, int32_t* supported, int32_t count, uint32_t* value);
  // The out pointers come first here, before type and instance, unlike the operations around it.
  // They are pointer-sized so that either word can hold an address.
  virtual int32_t GetInstanceValuePair(intptr_t* first, intptr_t* second, uint32_t type, int32_t instance,
                                       int32_t which);
  virtual int32_t GetInstanceValuePairB(intptr_t* first, intptr_t* second, uint32_t type, int32_t instance,
                                        int32_t which);
  // Virtual like the rest, so a derived group can put its own handling in the way of a request.
  // The two results are written as pointer-sized words, while the status stays 32 bits wide.
  virtual int32_t RequestHostA(intptr_t* first, intptr_t* second, int32_t c, int32_t d, int32_t e, int32_t f);
  virtual int32_t RequestHostB(intptr_t a, intptr_t b);
  // The words that carry a DSP's record, a host value or an address are
  // pointer-sized.
  virtual int32_t RequestHostC(intptr_t a, intptr_t b, int32_t c, void* pointer);
  virtual int32_t RequestHostD(intptr_t a, intptr_t b);
  virtual int32_t RequestHostE(intptr_t a, intptr_t b, intptr_t c);
  virtual int32_t RequestHostF(intptr_t a, intptr_t b);
  virtual int32_t GetNumControls(uint32_t type, int32_t instance, int16_t* count);
  virtual int32_t GetBypassControlIndex(uint32_t type, int32_t instance, int32_t* index);
  virtual int32_t IsControlAutomatable(uint32_t type, int32_t instance, int32_t index, int16_t* automatable);
  virtual int32_t GetControlNumSteps(uint32_t type, int32_t instance, int32_t index, int32_t* steps);
  virtual int32_t GetControlName(uint32_t type, int32_t instance, int32_t index, char* name);
  // The length limits the text and result is a second out argument. The default writes an empty
  // text and leaves result alone, so callers should preset it.
  virtual int32_t GetControlNameOfLength(uint32_t type, int32_t instance, int32_t index, char* name, int32_t length,
                                         uint32_t kind, int16_t* result);
  // Uses the same type, instance and index triple as SetControlHostValue. The default getter
  // answers 0 whatever was set, because the base stores no control values.
  virtual int32_t GetControlHostValue(uint32_t type, int32_t instance, int32_t index, int32_t* value);
  virtual int32_t SetControlHostValue(uint32_t type, int32_t instance, int32_t index, int32_t value);
  virtual int32_t SetControlAutomationRamp(uint32_t type, int32_t instance, int32_t index, SFicAutoTimeRampData* ramp);
  // The two automation queries answer an address, so their result is pointer-sized.
  virtual intptr_t GetTDMAutomationElements(uint32_t type, int32_t instance, int32_t index,
                                            SFicTDMAutoElem*** elements);
  virtual intptr_t GetTDMAutomationData(uint32_t type, int32_t instance, int32_t index, void** data);
  // The number of pages is the return value, so an error code from an override could be mistaken
  // for a count.
  virtual int32_t GetNumControlPages(uint32_t type, int32_t instance, uint32_t table, int16_t page);
  // The control index is likewise returned directly, and the default 0 can stand for an empty
  // place as well as for index 0.
  virtual int32_t GetControlIndexOnPage(uint32_t type, int32_t instance, uint32_t table, int16_t page, int16_t slot,
                                        int16_t which);
  virtual int32_t HasPageTable(uint32_t type, int32_t instance, uint32_t table, int16_t page);
  virtual int32_t GetTypeText(uint32_t type, int32_t which, char* text, int32_t* length);
  virtual int32_t GetTypeValue(uint32_t type, int32_t which, int32_t* value);
  virtual int32_t GetGroupVersion();
  virtual int32_t SetBypass(uint32_t type, int32_t instance, int32_t index, uint8_t bypass);
  virtual int32_t GetBypass(uint32_t type, int32_t instance, int32_t index, uint8_t* bypass);
  virtual int32_t SetInstanceFlag(uint32_t type, int32_t instance, int32_t which, uint8_t flag);
  virtual int32_t GetInstanceFlag(uint32_t type, int32_t instance, int32_t which, uint8_t* flag);
  virtual int32_t GetTypeCapability(uint32_t type, int32_t which, uint32_t a, uint32_t b, int32_t* value);
  virtual int32_t GetTypeSupportFlags(uint32_t type, int32_t which, uint32_t* flags);
  virtual int32_t GetInstanceCapability(uint32_t type, int32_t instance, uint32_t which, uint32_t* value);
  virtual int32_t GetNumMeters(uint32_t type, int32_t instance, int32_t* count);
  virtual int32_t GetMeterValues(uint32_t type, int32_t instance, int32_t index, int32_t* values);
  virtual int32_t GetMeterName(uint32_t type, int32_t instance, int32_t index, char* name);
  virtual int32_t GetMeterOrientation(uint32_t type, int32_t instance, int32_t index, EMeterOrientation* orientation);
  virtual int32_t GetNumMetersOfType(uint32_t type, int32_t instance, EMeterType meterType, int32_t* count);
  // The index counts within meters of the given type, while the number stored in meter is the one
  // to pass where an operation takes a plain meter index. For an override with input meters 0 and
  // 1 and output meters 2 and 3, index 1 of the second type would give 3.
  virtual int32_t GetMeterOfType(uint32_t type, int32_t instance, EMeterType meterType, int32_t index, int32_t* meter);
  virtual int32_t GetMeterClip(uint32_t type, int32_t instance, uint8_t* clip);
  virtual int32_t ClearMeterClip(uint32_t type, int32_t instance);
  virtual int32_t SetInstanceValueA(uint32_t type, int32_t instance, int32_t a, int32_t b, uint8_t flag);
  virtual int32_t GetInstanceFlagB(uint32_t type, int32_t instance, uint8_t* flag);
  virtual int32_t SetInstanceDataA(uint32_t type, int32_t instance, int32_t which, void* data, uint8_t* result);
  virtual int32_t NotifyInstanceA(uint32_t type, int32_t instance);
  virtual int32_t SetInstanceValueB(uint32_t type, int32_t instance, int32_t a, int32_t b);
  virtual int32_t GetNumChunks(uint32_t type, int32_t instance, int32_t* count);
  virtual int32_t GetChunkID(uint32_t type, int32_t instance, int32_t index, uint32_t* chunkID);
  virtual int32_t GetChunkName(uint32_t type, int32_t instance, uint32_t chunkID, uint8_t* name);
  // Gives the size a caller needs to know before it provides a chunk for GetChunk. The default
  // writes no size, so a preset value stays.
  virtual int32_t GetChunkSize(uint32_t type, int32_t instance, uint32_t chunkID, int32_t* size);
  virtual int32_t GetChunk(uint32_t type, int32_t instance, uint32_t chunkID, SFicPlugInChunk* chunk);
  virtual int32_t SetChunk(uint32_t type, int32_t instance, uint32_t chunkID, SFicPlugInChunk* chunk);
  // Takes no separate chunk ID, unlike GetChunk and SetChunk. The differs byte has meaning only
  // when the status is 0.
  virtual int32_t CompareChunk(uint32_t type, int32_t instance, SFicPlugInChunk* chunk, uint8_t* differs);
  virtual int32_t GetInstanceText(uint32_t type, int32_t instance, char* text);
  virtual int32_t SetInstancePointer(uint32_t type, int32_t instance, void* pointer);
  virtual int32_t GetControlChangeCount(uint32_t type, int32_t instance, int32_t* count);
  virtual int32_t ApplyPlugInSpec(SFicPlugInSpec* spec, int32_t a, int32_t b);
  virtual int32_t ResolveStemConnection(SFicPlugInSpec* spec, int32_t value, uint32_t firstFormat, int32_t firstValue,
                                        uint32_t secondFormat, int32_t secondValue);
  virtual int32_t SetAllFlagA(uint8_t flag);
  virtual int32_t SetInstanceFlagC(uint32_t type, int32_t instance, int32_t which, uint8_t flag);
  virtual int32_t SetGroupFlag(uint8_t flag);
  virtual int32_t SetAllFlagB(uint8_t flag);
  virtual int32_t RequestHostG(intptr_t value, void* pointer);
  // Addressed by an object pointer and not by type and instance. The DSP classes reach it through
  // CallGroupDSPProperty, which handles the case of no group.
  virtual int32_t GetDSPProperty(void* object, int16_t kind, intptr_t value);
  virtual int32_t GetInstanceShortC(uint32_t type, int32_t instance, int16_t* value);
  virtual int32_t GetInstanceLong(uint32_t type, int32_t instance, int32_t* value);
  virtual int32_t SetAllValue(int32_t value);
  virtual int32_t GetTypeIdentifier(uint32_t type, int32_t* identifier);
  virtual int32_t QueryTypeProperty(uint32_t type, int32_t which, int32_t* value);
  virtual int32_t GetKeyedText(uint32_t type, int32_t instance, int32_t key, uint8_t* text);
  virtual int32_t GetStreamFormat(uint32_t type, int32_t instance, int16_t a, int16_t b, char* format);
  virtual int32_t SetStreamFormat(uint32_t type, int32_t instance, int16_t a, int16_t b, char* format);
  virtual int32_t QueryParam(uint32_t type, int32_t instance, int16_t a, int16_t b, int16_t c, int16_t* answer);
  virtual int32_t DescribeParam(uint32_t type, int32_t instance, int16_t a, int16_t b, int16_t c, int16_t d,
                                char* text);
  virtual int32_t NotifyInstanceB(uint32_t type, int32_t instance);
  virtual int32_t SetInstanceValueC(uint32_t type, int32_t instance, int32_t a, int32_t b);
  // Here which is an int16_t, where GetInstanceValueH takes an int32_t; an override has to follow
  // the narrower type.
  virtual int32_t GetInstanceValueD(uint32_t type, int32_t instance, int16_t which, int32_t a, int32_t* value);
  virtual int32_t GetInstanceValueE(uint32_t type, int32_t instance, int32_t* value);
  virtual int32_t GetInstanceValueF(uint32_t type, int32_t instance, int32_t* value);
  // The step count is signed, so a negative number can ask for a move downwards.
  virtual int32_t IncrementControlHostValue(uint32_t type, int32_t instance, int32_t index, int32_t steps);
  virtual int32_t GetControlOptionA(uint32_t type, int32_t instance, int32_t index, int32_t* option);
  virtual int32_t GetSharedDataName(uint32_t type, int32_t instance, void** name);
  virtual int32_t GetControlToken(uint32_t type, int32_t instance, int32_t index, void** token);
  virtual int32_t IsControlContinuous(uint32_t type, int32_t instance, int32_t index, int32_t* continuous);
  virtual int32_t GetControlOptionB(uint32_t type, int32_t instance, int32_t index, int32_t* option);
  // Formats the value passed in, not the control's current one, so a caller can ask for the text
  // of a value without setting it. An override has to keep the text and its terminator within
  // maximumLength.
  virtual int32_t GetControlValueString(uint32_t type, int32_t instance, int32_t index, int32_t value, char* text,
                                        int32_t maximumLength);
  // Reads through two short pointers what SetControlHighlight takes as two short values. The base
  // stores no highlight, so a set followed by a get answers 0 and 0.
  virtual int32_t GetControlHighlight(uint32_t type, int32_t instance, int32_t index, int16_t* on, int16_t* colour);
  virtual int32_t SetControlHighlight(uint32_t type, int32_t instance, int32_t index, int16_t on, int16_t colour);
  virtual int32_t SetControlValue(uint32_t type, int32_t instance, int32_t index, int32_t value);
  virtual int32_t IncrementControlValue(uint32_t type, int32_t instance, int32_t index, int32_t steps);
  virtual int32_t GetControlAtPoint(uint32_t type, int32_t instance, Point point, int32_t* index);
  virtual int32_t GetControlDefaultValue(uint32_t type, int32_t instance, int32_t index, int32_t* value);
  virtual int32_t GetControlRange(uint32_t type, int32_t instance, int32_t index, int32_t a, int32_t b, int32_t* range);
  // The three numbers after the type are not labelled as an instance, so an override should not
  // assume that the first one is.
  virtual int32_t GetInstanceViewState(uint32_t type, int32_t a, int32_t b, int32_t c, int16_t* state);
  virtual int32_t SetHostInfo(int32_t first, int32_t second);
  virtual int32_t SetAudioSuiteRegion(uint32_t type, int32_t a, int32_t b, SASPRegion* region);
  virtual int32_t GetAudioSuiteRegion(uint32_t type, int32_t a, int32_t b, SASPRegion* region);
  virtual int32_t SetInstanceOption(uint32_t type, int32_t instance, int32_t option);
  // EnterCall opens a call level and LeaveCall closes one and answers how many remain. YieldToHost
  // relies on this: with three levels open, successive LeaveCall answers must run 2, 1, 0.
  // Override EnterCall, IsInCall and LeaveCall together so that they share one count.
  virtual int32_t EnterCall();
  virtual int32_t IsInCall();
  virtual int32_t LeaveCall();
  // Built on the virtual EnterCall and LeaveCall, so a class that overrides those two gets the
  // unwinding without overriding this. The call returns with the same depth it started from.
  virtual int32_t YieldToHost();
  // Changes the value for the library, not for this object, and so also what GetInterfaceVersion
  // answers to code that holds no group.
  virtual int32_t SetInterfaceVersion(int32_t version);
  virtual int32_t SetPlugInSpec(uint32_t type, int32_t instance, SFicPlugInSpec* spec);
  virtual int32_t GetPlugInSpec(uint32_t type, int32_t instance, SFicPlugInSpec* spec);
  virtual int32_t GetSpecValueA(uint32_t type, int32_t instance, SFicPlugInSpec* spec, int32_t which, int32_t* value);
  virtual int32_t GetSpecValueB(uint32_t type, int32_t instance, SFicPlugInSpec* spec, int32_t which, int32_t* value);
  virtual int32_t SetInstanceFlagD(uint32_t type, int32_t instance, int32_t which, uint8_t flag);
  virtual int32_t SetInstanceValueG(uint32_t type, int32_t instance, int32_t a, int32_t b);
  virtual int32_t GetInstanceValueH(uint32_t type, int32_t instance, int32_t which, int32_t* value);
  virtual int32_t GetInstanceValueI(uint32_t type, int32_t instance, int32_t* value);
  virtual int32_t SetInstanceValueJ(uint32_t type, int32_t instance, int32_t a, int32_t b);
  virtual int32_t GetInstanceValueK(uint32_t type, int32_t instance, int32_t which, int32_t* value);
  virtual int32_t SetInstanceFlagE(uint32_t type, int32_t instance, int32_t which, uint8_t flag);
  virtual int32_t GetNumStems(uint32_t type, int32_t instance, int32_t* count);
  virtual int32_t GetStemInfo(uint32_t type, int32_t instance, int32_t index, SFicPlugInStemInfo* info);
  virtual int32_t SetInstancePointerB(uint32_t type, int32_t instance, void* pointer);
  virtual int32_t ProcessFileList(uint32_t type, int32_t instance, SFileList* input, SFileList* output);
  virtual int32_t ProcessFileListEx(uint32_t type, int32_t instance, SFileList* input, SFileList* output, uint8_t flag);
  virtual int32_t NotifyInstanceC(uint32_t type, int32_t instance);
  virtual int32_t GetComponentInterface(uint32_t type, int32_t instance, IACFUnknown** component);
  // This getter and the two after it return the stored value itself, leaving no room for an error
  // code.
  virtual uint32_t GetTimeCodeFirst();
  virtual uint32_t GetTimeCodeSecond();
  virtual int32_t GetSampleRate();
  // Virtual, so deleting a derived group through a pointer to this class also runs the derived
  // destructor.
  virtual ~CProcessGroupInterface();

  // Selector 38: the host's context word, copied into some requests.
  int32_t SetHostContext(void* context);
  // The word comes back as an integer; code that needs the host's pointer has to cast it back. It
  // is 0 until SetHostContext has been called.
  uintptr_t GetHostContext() const { return hostContext_; }

 private:
  // Holds the second word of the last SetHostInfo call.
  int32_t hostInfo_ = 0;
  // In samples per second; the usual 44.1 kHz stands in until the host calls SetSampleRate.
  int32_t sampleRate_ = 44100;
  // Both time code words are replaced together by SetTimeCodeInfo, so a reader never finds one
  // from an older record after a completed call.
  uint32_t timeCodeFirst_ = 5;
  uint32_t timeCodeSecond_ = 0;
  uintptr_t hostContext_ = 0;  // the host hands over an address: pointer-sized
};

// Library-wide values: the interface version (99 unless changed; the dispatch
// runs the group's call hooks while it is not 0) and the host callback.
int32_t GetInterfaceVersion();
// May be null, so test it before calling through it.
HostCallbackProc GetHostCallback();

// Requests of the DSP classes; -7026 while the library has no group.
int32_t CallGroupDSPProperty(void* object, int16_t kind, intptr_t value);

// Plug-in-to-host requests that no group operation carries.
int32_t CallHostWithThreeValuesShort(intptr_t a, intptr_t b, intptr_t c);
// The arguments are pointer-sized so that each can carry an address as well as a number; the
// result is a 32-bit status, too narrow for an address on 64-bit builds.
int32_t CallHostWithThreeValues(intptr_t a, intptr_t b, intptr_t c);
int32_t CallHostWithTwoValues(intptr_t a, intptr_t b);
// The pointer stays a separate typed argument, so a caller need not cast it to a number as it
// would for CallHostWithTwoValues.
int32_t CallHostWithValueAndPointer(intptr_t value, void* pointer);
// The host's value for one of its objects (request 15); a refused request is
// thrown as a library error with the host's code.
intptr_t QueryHostObjectValue(const void* object);
