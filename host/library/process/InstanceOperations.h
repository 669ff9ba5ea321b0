// The host operations addressed to one plug-in instance, as the process group
// receives them (type ID, instance reference, then the listed arguments). The
// group hands each to the type of that ID, the type to the process of that
// reference, and the process answers it. Each list entry is
// X(result, name, (, parameters after the instance reference), (, their names)),
// the lists empty or starting with a comma so that they can follow the
// instance reference: HOST_EXPAND writes a list out, HOST_TAIL without its
// leading comma.
#pragma once

#include "HostTypes.h"

// Lists the host's operations on one plug-in instance as three macros, each applying a caller's
// macro X to every entry, so that declarations and forwarding code can be produced from one place
// and stay in step. The lists are kept apart by what the host gets back when a process is missing
// or has answered. X takes four parameters. The two parenthesised lists reach it as one argument
// each, because commas inside parentheses do not split macro arguments, and HOST_EXPAND or
// HOST_TAIL written directly before such a list takes the parentheses off. A new entry appears
// wherever its list is expanded.
#define HOST_EXPAND(...) __VA_ARGS__
// For a list that stands alone, such as the arguments of a call that passes no instance reference.
// Written before (, index, bypass) it gives index, bypass, and before () it gives nothing. The
// leading comma makes the first argument empty, and that empty argument is the one dropped; a list
// without the comma would lose a real entry, so that (a, b) would give only b. The work is passed
// to a second macro because arguments are expanded before the result is scanned again: a list that
// itself comes from a macro has its commas in place by the time it is split.
#define HOST_TAIL(...) HOST_TAIL_OF(__VA_ARGS__)
// Takes everything up to the first comma as first and throws it away. For SetInstanceValueA the
// parameter list becomes int32_t a, int32_t b, uint8_t flag and the name list becomes a, b, flag,
// so the two still match position by position. Keep that match in every entry: names and
// parameters need the same count and order. The compiler catches a missing name, but two swapped
// names of one type, such as a and b in SetInstanceValueB, would still compile and hand over the
// wrong values.
#define HOST_TAIL_OF(first, ...) __VA_ARGS__

// Answered by the process; -7126 when the type has no process of the reference.
#define HOST_INSTANCE_OPERATIONS(X) \
  X(int32_t, DrawView, (, Rect* area), (, area)) \
  X(int32_t, HandleViewClick, (, EventRecord* event), (, event)) \
  X(int32_t, HandleViewKey, (, EventRecord* event, uint8_t* handled), (, event, handled)) \
  X(int32_t, ActivateView, (), ()) \
  X(int32_t, DeactivateView, (), ()) \
  X(int32_t, SetBypass, (, int32_t index, uint8_t bypass), (, index, bypass)) \
  X(int32_t, ResetInstance, (), ()) \
  X(int32_t, SetInstanceShortA, (, int16_t value), (, value)) \
  X(int32_t, SetInstanceShortB, (, int16_t value), (, value)) \
  X(int32_t, IsPortLinked, (, int32_t port, uint8_t* linked), (, port, linked)) \
  X(int32_t, IsPortConnectable, (, int32_t port, uint8_t* connectable), (, port, connectable)) \
  X(int32_t, IsPortConnected, (, int32_t port, uint8_t* connected), (, port, connected)) \
  X(int32_t, LinkPort, (, int32_t port, intptr_t target), (, port, target)) \
  X(int32_t, ConnectPort, (, int32_t port, intptr_t target), (, port, target)) \
  X(int32_t, UnlinkPort, (, int32_t port), (, port)) \
  X(int32_t, DisconnectPort, (, int32_t port), (, port)) \
  X(int32_t, GetNumControls, (, int16_t* count), (, count)) \
  X(int32_t, GetBypassControlIndex, (, int32_t* index), (, index)) \
  X(int32_t, IsControlAutomatable, (, int32_t index, int16_t* automatable), (, index, automatable)) \
  X(int32_t, GetControlNumSteps, (, int32_t index, int32_t* steps), (, index, steps)) \
  X(int32_t, GetControlName, (, int32_t index, char* name), (, index, name)) \
  X(int32_t, GetControlNameOfLength, (, int32_t index, char* name, int32_t length, uint32_t kind, int16_t* result), (, index, name, length, kind, result)) \
  X(int32_t, GetControlHostValue, (, int32_t index, int32_t* value), (, index, value)) \
  X(int32_t, SetControlHostValue, (, int32_t index, int32_t value), (, index, value)) \
  X(int32_t, SetControlAutomationRamp, (, int32_t index, SFicAutoTimeRampData* ramp), (, index, ramp)) \
  X(int32_t, GetBypass, (, int32_t index, uint8_t* bypass), (, index, bypass)) \
  X(int32_t, SetInstanceFlag, (, int32_t which, uint8_t flag), (, which, flag)) \
  X(int32_t, GetInstanceFlag, (, int32_t which, uint8_t* flag), (, which, flag)) \
  X(int32_t, GetInstanceCapability, (, uint32_t which, uint32_t* value), (, which, value)) \
  X(int32_t, GetNumMeters, (, int32_t* count), (, count)) \
  X(int32_t, GetMeterValues, (, int32_t index, int32_t* values), (, index, values)) \
  X(int32_t, GetMeterName, (, int32_t index, char* name), (, index, name)) \
  X(int32_t, GetMeterOrientation, (, int32_t index, EMeterOrientation* orientation), (, index, orientation)) \
  X(int32_t, GetNumMetersOfType, (, EMeterType meterType, int32_t* count), (, meterType, count)) \
  X(int32_t, GetMeterOfType, (, EMeterType meterType, int32_t index, int32_t* meter), (, meterType, index, meter)) \
  X(int32_t, GetMeterClip, (, uint8_t* clip), (, clip)) \
  X(int32_t, ClearMeterClip, (), ()) \
  X(int32_t, SetInstanceValueA, (, int32_t a, int32_t b, uint8_t flag), (, a, b, flag)) \
  X(int32_t, GetInstanceFlagB, (, uint8_t* flag), (, flag)) \
  X(int32_t, SetInstanceDataA, (, int32_t which, void* data, uint8_t* result), (, which, data, result)) \
  X(int32_t, NotifyInstanceA, (), ()) \
  X(int32_t, SetInstanceValueB, (, int32_t a, int32_t b), (, a, b)) \
  X(int32_t, GetNumChunks, (, int32_t* count), (, count)) \
  X(int32_t, GetChunkID, (, int32_t index, uint32_t* chunkID), (, index, chunkID)) \
  X(int32_t, GetChunkName, (, uint32_t chunkID, uint8_t* name), (, chunkID, name)) \
  X(int32_t, GetChunkSize, (, uint32_t chunkID, int32_t* size), (, chunkID, size)) \
  X(int32_t, GetChunk, (, uint32_t chunkID, SFicPlugInChunk* chunk), (, chunkID, chunk)) \
  X(int32_t, SetChunk, (, uint32_t chunkID, SFicPlugInChunk* chunk), (, chunkID, chunk)) \
  X(int32_t, CompareChunk, (, SFicPlugInChunk* chunk, uint8_t* differs), (, chunk, differs)) \
  X(int32_t, GetInstanceText, (, char* text), (, text)) \
  X(int32_t, SetInstancePointer, (, void* pointer), (, pointer)) \
  X(int32_t, GetControlChangeCount, (, int32_t* count), (, count)) \
  X(int32_t, SetInstanceFlagC, (, int32_t which, uint8_t flag), (, which, flag)) \
  X(int32_t, GetInstanceShortC, (, int16_t* value), (, value)) \
  X(int32_t, GetInstanceLong, (, int32_t* value), (, value)) \
  X(int32_t, GetStreamFormat, (, int16_t a, int16_t b, char* format), (, a, b, format)) \
  X(int32_t, SetStreamFormat, (, int16_t a, int16_t b, char* format), (, a, b, format)) \
  X(int32_t, QueryParam, (, int16_t a, int16_t b, int16_t c, int16_t* answer), (, a, b, c, answer)) \
  X(int32_t, DescribeParam, (, int16_t a, int16_t b, int16_t c, int16_t d, char* text), (, a, b, c, d, text)) \
  X(int32_t, NotifyInstanceB, (), ()) \
  X(int32_t, SetInstanceValueC, (, int32_t a, int32_t b), (, a, b)) \
  X(int32_t, GetInstanceValueD, (, int16_t which, int32_t a, int32_t* value), (, which, a, value)) \
  X(int32_t, GetInstanceValueE, (, int32_t* value), (, value)) \
  X(int32_t, GetInstanceValueF, (, int32_t* value), (, value)) \
  X(int32_t, IncrementControlHostValue, (, int32_t index, int32_t steps), (, index, steps)) \
  X(int32_t, GetControlOptionA, (, int32_t index, int32_t* option), (, index, option)) \
  X(int32_t, GetSharedDataName, (, void** name), (, name)) \
  X(int32_t, GetControlToken, (, int32_t index, void** token), (, index, token)) \
  X(int32_t, IsControlContinuous, (, int32_t index, int32_t* continuous), (, index, continuous)) \
  X(int32_t, GetControlOptionB, (, int32_t index, int32_t* option), (, index, option)) \
  X(int32_t, GetControlValueString, (, int32_t index, int32_t value, char* text, int32_t maximumLength), (, index, value, text, maximumLength)) \
  X(int32_t, GetControlHighlight, (, int32_t index, int16_t* on, int16_t* colour), (, index, on, colour)) \
  X(int32_t, SetControlHighlight, (, int32_t index, int16_t on, int16_t colour), (, index, on, colour)) \
  X(int32_t, SetControlValue, (, int32_t index, int32_t value), (, index, value)) \
  X(int32_t, IncrementControlValue, (, int32_t index, int32_t steps), (, index, steps)) \
  X(int32_t, GetControlAtPoint, (, Point point, int32_t* index), (, point, index)) \
  X(int32_t, GetControlDefaultValue, (, int32_t index, int32_t* value), (, index, value)) \
  X(int32_t, GetControlRange, (, int32_t index, int32_t a, int32_t b, int32_t* range), (, index, a, b, range)) \
  X(int32_t, SetInstanceOption, (, int32_t option), (, option)) \
  X(int32_t, SetPlugInSpec, (, SFicPlugInSpec* spec), (, spec)) \
  X(int32_t, GetPlugInSpec, (, SFicPlugInSpec* spec), (, spec)) \
  X(int32_t, GetSpecValueA, (, SFicPlugInSpec* spec, int32_t which, int32_t* value), (, spec, which, value)) \
  X(int32_t, GetSpecValueB, (, SFicPlugInSpec* spec, int32_t which, int32_t* value), (, spec, which, value)) \
  X(int32_t, SetInstanceFlagD, (, int32_t which, uint8_t flag), (, which, flag)) \
  X(int32_t, SetInstanceValueG, (, int32_t a, int32_t b), (, a, b)) \
  X(int32_t, GetInstanceValueH, (, int32_t which, int32_t* value), (, which, value)) \
  X(int32_t, GetInstanceValueI, (, int32_t* value), (, value)) \
  X(int32_t, SetInstanceValueJ, (, int32_t a, int32_t b), (, a, b)) \
  X(int32_t, GetInstanceValueK, (, int32_t which, int32_t* value), (, which, value)) \
  X(int32_t, SetInstanceFlagE, (, int32_t which, uint8_t flag), (, which, flag)) \
  X(int32_t, GetNumStems, (, int32_t* count), (, count)) \
  X(int32_t, GetStemInfo, (, int32_t index, SFicPlugInStemInfo* info), (, index, info)) \
  X(int32_t, SetInstancePointerB, (, void* pointer), (, pointer)) \
  X(int32_t, ProcessFileList, (, SFileList* input, SFileList* output), (, input, output)) \
  X(int32_t, ProcessFileListEx, (, SFileList* input, SFileList* output, uint8_t flag), (, input, output, flag)) \
  X(int32_t, NotifyInstanceC, (), ()) \
  X(int32_t, GetComponentInterface, (, IACFUnknown** component), (, component))

// Run by the process; the type answers 0 whatever the process answered, and
// -7126 when it has no process of the reference.
#define HOST_INSTANCE_VIEW_OPERATIONS(X) \
  X(int32_t, Idle, (, EventRecord* event), (, event)) \
  X(int32_t, GetViewRect, (, Rect* area), (, area)) \
  X(int32_t, SetViewPort, (, OpaqueGrafPtr* port), (, port)) \
  X(int32_t, SetViewOrigin, (, Point origin), (, origin))

// Answered by the process; 0 when the type has no process of the reference.
#define HOST_INSTANCE_PAGE_OPERATIONS(X) \
  X(intptr_t, GetTDMAutomationElements, (, int32_t index, SFicTDMAutoElem*** elements), (, index, elements)) \
  X(intptr_t, GetTDMAutomationData, (, int32_t index, void** data), (, index, data)) \
  X(int32_t, GetNumControlPages, (, uint32_t table, int16_t page), (, table, page)) \
  X(int32_t, GetControlIndexOnPage, (, uint32_t table, int16_t page, int16_t slot, int16_t which), (, table, page, slot, which)) \
  X(int32_t, HasPageTable, (, uint32_t table, int16_t page), (, table, page))
