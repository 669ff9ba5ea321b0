// The routine of each host selector. A routine packs the host's arguments into
// a call object on its stack and runs it on the library's group; nothing here
// allocates, and nothing thrown leaves a routine.
#include "host/library/dispatch/RoutineDescriptor.h"

#include "host/library/dispatch/HostCall.h"
#include "host/library/dispatch/Specifiers.h"

#include <array>

namespace {

using Group = CProcessGroupInterface;

// How new the host interface must be before a routine asks for the group's call hooks. RunHostCall
// has the final word: even kAlways gives no hooks while the interface version is 0 or there is no
// group.
enum class Hooks { kAlways, kAboveVersion98, kAboveVersion99 };

// Evaluated at each call, not when the table is built, so the routines follow the interface
// version in force at that moment. Both tests are strict: at version 99 a kAboveVersion98 routine
// gets its hooks and a kAboveVersion99 routine does not.
bool HooksFor(Hooks hooks) {
  switch (hooks) {
    case Hooks::kAboveVersion98:
      return GetInterfaceVersion() > 98;
    case Hooks::kAboveVersion99:
      return GetInterfaceVersion() > 99;
    // kAlways lands here.
    default:
      return true;
  }
}

// Left undefined so that only the specialisation below can be used: an operation that does not
// return int32_t, or is a const member, fails to compile. The operation is a template argument,
// not stored data, because the table holds plain function pointers and each one must know its
// operation by itself.
template <typename Method, Method method, Hooks hooks = Hooks::kAlways>
struct GroupRoutine;

// The routine of a selector whose host arguments are the operation's own.
template <typename... Args, int32_t (Group::*method)(Args...), Hooks hooks>
struct GroupRoutine<int32_t (Group::*)(Args...), method, hooks> {
  // The parameter list is deduced from the operation, so changing an operation's signature in the
  // group also changes what the host has to pass for that selector. With no group, the call
  // object's Execute throws and the host gets -7003.
  static int32_t WINAPI Call(Args... args) {
    SArgGroupFunc<Args...> functor(method, args...);
    // The true asks for a resource scope around the operation; RunHostCall opens it after the
    // enter hook and closes it before the leave hook.
    return RunHostCall(functor, true, HooksFor(hooks));
  }
};

// A call object around any step: for the routines that do more than pass
// their arguments on.
template <typename Step>
struct SStepFunc final : SGenFuncRetLong {
  // The step is copied, but the lambdas passed in below capture their routine's arguments by
  // reference. That holds because the call object runs and dies before the routine returns; it
  // must not be kept for later.
  explicit SStepFunc(Step step) : step_(step) {}
  int32_t Execute() override { return step_(); }
  Step step_;
};

// For steps that need hooks at every nonzero interface version; there is no version threshold to
// choose here, unlike in GroupRoutine.
template <typename Step>
int32_t RunHooked(Step step) {
  SStepFunc<Step> functor(step);
  return RunHookedHostCall(functor, true);
}

// Selector 14: the host callback; answers 0 whatever the operation answers,
// once there is a group to take it.
int32_t WINAPI SetHostCallbackRoutine(HostCallbackProc callback) {
  // The group is looked up inside the step, so a missing group becomes a returned code instead of
  // an exception crossing into the host.
  const int32_t result = RunHooked([&] { return CurrentGroup().SetHostCallback(callback); });
  // The test looks only at the code, so a failure from a hook or from something thrown also
  // reaches the host as 0; -7003 is the one code passed on.
  return result == DAEErrorCode::kNoProcessGroup ? result : 0;
}

// Selectors 73 and 74: the operation's answer goes into the last argument.
int32_t WINAPI GetTDMAutomationElementsRoutine(uint32_t type, int32_t instance, int32_t index,
                                               SFicTDMAutoElem*** elements) {
  return RunHooked([&] {
    // Checked inside the step because it reports by throwing, and only there is a throw turned
    // into a code. It also comes before the group lookup, so a null argument is reported as such
    // even while there is no group.
    ThrowDAEErrorIfNull(elements);
    // The operation receives the same pointer that is overwritten on the next line, so its return
    // value decides what the host finds there. If it throws, that assignment is skipped.
    const intptr_t answer = CurrentGroup().GetTDMAutomationElements(type, instance, index, elements);
    *elements = reinterpret_cast<SFicTDMAutoElem**>(answer);
    // The operation's answer is a pointer here, not an error code, so success has to be stated
    // separately; failures come only from what is thrown or from the hooks.
    return 0;
  });
}

// Same protocol as the elements routine above, with an untyped pointer as the answer.
int32_t WINAPI GetTDMAutomationDataRoutine(uint32_t type, int32_t instance, int32_t index, void** data) {
  return RunHooked([&] {
    ThrowDAEErrorIfNull(data);
    const intptr_t answer = CurrentGroup().GetTDMAutomationData(type, instance, index, data);
    *data = reinterpret_cast<void*>(answer);
    return 0;
  });
}

// Selectors whose arguments travel as specifier records.
int32_t WINAPI GetControlValueStringRoutine(uint32_t type, int32_t instance, int32_t index, int32_t value, char* text,
                                            int32_t maximumLength) {
  // Built outside the step and captured by reference; the index goes through unchanged, still
  // counted from 1.
  const SControlSpecifier control{type, instance, index};
  return RunHooked([&] {
    return CurrentGroup().GetControlValueString(control.type, control.instance, control.index, value, text,
                                                maximumLength);
  });
}

int32_t WINAPI QueryParamRoutine(uint32_t type, int32_t instance, int16_t a, int16_t b, int16_t c, int16_t* answer) {
  // The three shorts keep the host's order, so a, b and c arrive as values 0, 1 and 2.
  const SParamSpecifier param{type, instance, {a, b, c}};
  return RunHooked([&] {
    return CurrentGroup().QueryParam(param.type, param.instance, param.values[0], param.values[1], param.values[2],
                                     answer);
  });
}

// The fourth short stays outside the record, which has room for three, and follows them in the
// operation's argument list.
int32_t WINAPI DescribeParamRoutine(uint32_t type, int32_t instance, int16_t a, int16_t b, int16_t c, int16_t d,
                                    char* text) {
  const SParamSpecifier param{type, instance, {a, b, c}};
  return RunHooked([&] {
    return CurrentGroup().DescribeParam(param.type, param.instance, param.values[0], param.values[1], param.values[2],
                                        d, text);
  });
}

int32_t WINAPI GetControlIndexOnPageRoutine(uint32_t type, int32_t instance, uint32_t table, int16_t page, int16_t slot,
                                            int16_t which) {
  // Only the type and instance go into the record; table, page, slot and which are captured
  // directly.
  const SProcessSpecifier process{type, instance};
  return RunHooked(
      [&] { return CurrentGroup().GetControlIndexOnPage(process.type, process.instance, table, page, slot, which); });
}

int32_t WINAPI GetControlNameOfLengthRoutine(uint32_t type, int32_t instance, int32_t index, char* name, int32_t length,
                                             uint32_t kind, int16_t* result) {
  const SControlSpecifier control{type, instance, index};
  return RunHooked([&] {
    return CurrentGroup().GetControlNameOfLength(control.type, control.instance, control.index, name, length, kind,
                                                 result);
  });
}

// Selector 138: arguments 5 and 3, and 6 and 4, pair up as two stems.
int32_t WINAPI ResolveStemConnectionRoutine(SFicPlugInSpec* spec, int32_t second, int32_t third, int32_t fourth,
                                            uint32_t fifth, uint32_t sixth) {
  // The operation wants each format next to its value, while the host sends both values first and
  // both formats after. Host arguments (spec, 1, 2, 3, 10, 20) therefore reach it as (spec, 1, 10,
  // 2, 20, 3).
  const SStemSpecifier first{fifth, third};
  const SStemSpecifier other{sixth, fourth};
  return RunHooked([&] {
    return CurrentGroup().ResolveStemConnection(spec, second, first.format, first.value, other.format, other.value);
  });
}

// Selectors answered without the group.
int32_t WINAPI AnswerZero1(intptr_t) { return 0; }
// One function per argument count is needed because under 32-bit WINAPI the callee removes the
// arguments from the stack; answering with the wrong count would leave the host's stack
// unbalanced.
int32_t WINAPI AnswerZero2(intptr_t, intptr_t) { return 0; }
int32_t WINAPI AnswerZero3(intptr_t, intptr_t, intptr_t) { return 0; }
int32_t WINAPI AnswerZero4(intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }

// Selector 98: clears the byte its fourth argument points to.
int32_t WINAPI ClearFlagRoutine(intptr_t, intptr_t, intptr_t, uint8_t* flag, intptr_t) {
  // Returned directly, not thrown, since no call object surrounds this routine to catch it. For
  // the same reason it runs no hooks and works without a group.
  if (flag == nullptr) return DAEErrorCode::kNullPointer;
  *flag = 0;
  return 0;
}

// Erases the signature so that all routines fit one table. The compiler no longer checks anything
// from here on: whoever calls the pointer must first cast it back to the routine's exact type and
// calling convention.
template <typename Function>
PIRoutine AsRoutine(Function function) {
  return reinterpret_cast<PIRoutine>(function);
}

// The ## drops the comma when no hook rule is given, which leaves the template's default, kAlways.
// The operation must not be overloaded in the group, or decltype cannot pick one.
#define GROUP_ROUTINE(operation, ...) \
  AsRoutine(&GroupRoutine<decltype(&Group::operation), &Group::operation, ##__VA_ARGS__>::Call)

// One more than the highest selector, 173. A new selector above that needs this raised first,
// since the array index is not checked when the table is filled.
constexpr uint32_t kSelectorCount = 174;

// The braces start every slot as null, and null is what the lookup reads as "not served".
struct RoutineTable {
  std::array<PIRoutine, kSelectorCount> routines{};

  // Each index is a selector number the host already uses, so entries cannot be renumbered or
  // closed up. Selectors 11, 13, 21, 26, 34, 60, 61, 106 and 107 are left null on purpose of the
  // lookup's test and are refused there.
  RoutineTable() {
    auto& r = routines;
    r[0] = GROUP_ROUTINE(DrawView, Hooks::kAboveVersion98);
    r[1] = GROUP_ROUTINE(HandleViewClick);
    r[2] = GROUP_ROUTINE(HandleViewKey);
    r[3] = GROUP_ROUTINE(Idle);
    r[4] = GROUP_ROUTINE(GetViewRect);
    r[5] = GROUP_ROUTINE(GetTypeName);
    r[6] = GROUP_ROUTINE(GetTypeIdentifiers);
    r[7] = GROUP_ROUTINE(SetSampleRate);
    r[8] = GROUP_ROUTINE(ActivateView);
    r[9] = GROUP_ROUTINE(DeactivateView);
    r[10] = GROUP_ROUTINE(GetTypeInputCount);
    r[12] = GROUP_ROUTINE(GetGroupName);
    // Not a GROUP_ROUTINE, which would hand the operation's own answer to the host.
    r[14] = AsRoutine(&SetHostCallbackRoutine);
    r[15] = GROUP_ROUTINE(HandleProcessEvent);
    r[16] = GROUP_ROUTINE(StartAll);
    r[17] = GROUP_ROUTINE(GetTypeOutputCount);
    r[18] = GROUP_ROUTINE(StopAll);
    r[19] = GROUP_ROUTINE(CreateInstance);
    r[20] = GROUP_ROUTINE(DeleteInstance);
    r[22] = GROUP_ROUTINE(GetNumTypes);
    r[23] = GROUP_ROUTINE(SetInstanceShortA);
    r[24] = GROUP_ROUTINE(SetInstanceShortB);
    r[25] = GROUP_ROUTINE(GetTypeOption);
    r[27] = GROUP_ROUTINE(IsPortLinked);
    r[28] = GROUP_ROUTINE(IsPortConnectable);
    r[29] = GROUP_ROUTINE(IsPortConnected);
    r[30] = GROUP_ROUTINE(LinkPort);
    r[31] = GROUP_ROUTINE(ConnectPort);
    r[32] = GROUP_ROUTINE(UnlinkPort);
    r[33] = GROUP_ROUTINE(DisconnectPort);
    r[35] = GROUP_ROUTINE(GetGroupData);
    r[36] = GROUP_ROUTINE(GetInstanceValuePair);
    r[37] = GROUP_ROUTINE(GetInstanceValuePairB);
    r[38] = GROUP_ROUTINE(SetHostContext);
    r[39] = GROUP_ROUTINE(SetBypass);
    r[40] = GROUP_ROUTINE(GetNumControls);
    r[41] = GROUP_ROUTINE(IsControlAutomatable);
    r[42] = GROUP_ROUTINE(GetControlNumSteps);
    // These selectors are served, with a plain 0, which the host can tell apart from an empty
    // slot: there the lookup itself fails.
    r[43] = AsRoutine(&AnswerZero4);
    r[44] = GROUP_ROUTINE(GetControlName);
    r[45] = GROUP_ROUTINE(GetControlHostValue);
    r[46] = GROUP_ROUTINE(SetControlHostValue);
    r[47] = GROUP_ROUTINE(SetViewPort, Hooks::kAboveVersion98);
    r[48] = GROUP_ROUTINE(SetViewOrigin);
    r[49] = GROUP_ROUTINE(SetControlAutomationRamp);
    r[50] = GROUP_ROUTINE(SetInstanceFlag);
    r[51] = GROUP_ROUTINE(GetBypass);
    r[52] = GROUP_ROUTINE(GetInstanceFlag);
    r[53] = GROUP_ROUTINE(GetNumMeters);
    r[54] = GROUP_ROUTINE(GetMeterValues);
    r[55] = GROUP_ROUTINE(GetMeterName);
    r[56] = r[57] = r[58] = AsRoutine(&AnswerZero1);
    r[59] = GROUP_ROUTINE(GetInstanceViewState);
    r[62] = GROUP_ROUTINE(GetNumChunks);
    r[63] = GROUP_ROUTINE(GetChunkID);
    r[64] = GROUP_ROUTINE(GetChunkName);
    r[65] = GROUP_ROUTINE(GetChunkSize);
    r[66] = GROUP_ROUTINE(GetChunk);
    r[67] = GROUP_ROUTINE(SetChunk);
    r[68] = GROUP_ROUTINE(ApplyPlugInSpec);
    r[69] = GROUP_ROUTINE(SetAllFlagA);
    r[70] = GROUP_ROUTINE(SetGroupFlag);
    r[71] = GROUP_ROUTINE(SetInstanceFlagC);
    r[72] = GROUP_ROUTINE(SetAllFlagB);
    // This entry and the next need their own routines because the answer leaves through an
    // argument.
    r[73] = AsRoutine(&GetTDMAutomationElementsRoutine);
    r[74] = AsRoutine(&GetTDMAutomationDataRoutine);
    r[75] = GROUP_ROUTINE(GetGroupVersion, Hooks::kAboveVersion99);
    r[76] = AsRoutine(&AnswerZero2);
    r[77] = AsRoutine(&AnswerZero1);
    r[78] = AsRoutine(&AnswerZero2);
    r[79] = GROUP_ROUTINE(GetTypeFlags);
    r[80] = GROUP_ROUTINE(GetInstanceShortC);
    r[81] = GROUP_ROUTINE(IncrementControlHostValue);
    r[82] = GROUP_ROUTINE(GetControlOptionA);
    r[83] = AsRoutine(&AnswerZero1);
    r[84] = AsRoutine(&AnswerZero2);
    r[85] = GROUP_ROUTINE(GetSharedDataName);
    r[86] = GROUP_ROUTINE(GetControlToken);
    r[87] = GROUP_ROUTINE(GetControlAtPoint);
    r[88] = GROUP_ROUTINE(IsControlContinuous);
    r[89] = GROUP_ROUTINE(GetControlOptionB);
    r[90] = AsRoutine(&GetControlValueStringRoutine);
    r[91] = GROUP_ROUTINE(SetAllValue);
    r[92] = GROUP_ROUTINE(GetTypeIdentifier);
    r[93] = GROUP_ROUTINE(QueryTypeProperty);
    r[94] = GROUP_ROUTINE(GetStreamFormat);
    r[95] = GROUP_ROUTINE(SetStreamFormat);
    r[96] = AsRoutine(&QueryParamRoutine);
    r[97] = AsRoutine(&DescribeParamRoutine);
    r[98] = AsRoutine(&ClearFlagRoutine);
    r[99] = GROUP_ROUTINE(SetControlValue);
    r[100] = GROUP_ROUTINE(IncrementControlValue);
    r[101] = GROUP_ROUTINE(NotifyInstanceB);
    r[102] = GROUP_ROUTINE(SetInstanceValueC);
    r[103] = GROUP_ROUTINE(GetInstanceValueD);
    r[104] = GROUP_ROUTINE(GetInstanceValueE);
    r[105] = GROUP_ROUTINE(GetInstanceValueF, Hooks::kAboveVersion99);
    r[108] = GROUP_ROUTINE(GetKeyedText);
    r[109] = GROUP_ROUTINE(GetControlDefaultValue);
    r[110] = GROUP_ROUTINE(GetControlChangeCount);
    r[111] = GROUP_ROUTINE(SetTimeCodeInfo);
    r[112] = AsRoutine(&AnswerZero3);
    r[113] = r[114] = AsRoutine(&AnswerZero4);
    r[115] = AsRoutine(&AnswerZero3);
    r[116] = r[117] = AsRoutine(&AnswerZero4);
    r[118] = r[119] = AsRoutine(&AnswerZero3);
    r[120] = GROUP_ROUTINE(GetNumControlPages);
    r[121] = AsRoutine(&GetControlIndexOnPageRoutine);
    r[122] = GROUP_ROUTINE(SetHostInfo);
    r[123] = GROUP_ROUTINE(SetAudioSuiteRegion);
    r[124] = GROUP_ROUTINE(GetAudioSuiteRegion);
    r[125] = GROUP_ROUTINE(SetHostSetting);
    r[126] = GROUP_ROUTINE(GetControlHighlight);
    r[127] = GROUP_ROUTINE(SetControlHighlight);
    r[128] = GROUP_ROUTINE(CompareChunk);
    r[129] = GROUP_ROUTINE(HasPageTable);
    r[130] = GROUP_ROUTINE(SetInstanceOption);
    r[131] = AsRoutine(&GetControlNameOfLengthRoutine);
    r[132] = GROUP_ROUTINE(GetBypassControlIndex);
    r[133] = GROUP_ROUTINE(GetTypeCapability);
    r[134] = GROUP_ROUTINE(GetTypeSupportFlags);
    r[135] = GROUP_ROUTINE(GetInstanceCapability);
    r[136] = GROUP_ROUTINE(GetCapability);
    r[137] = GROUP_ROUTINE(GetStemFormats);
    // A GROUP_ROUTINE would expect the host's arguments in the operation's order, which differs
    // here.
    r[138] = AsRoutine(&ResolveStemConnectionRoutine);
    r[139] = GROUP_ROUTINE(SetPlugInSpec);
    r[140] = GROUP_ROUTINE(GetPlugInSpec);
    r[141] = GROUP_ROUTINE(GetSpecValueA);
    r[142] = GROUP_ROUTINE(GetSpecValueB);
    r[143] = GROUP_ROUTINE(SetInstanceFlagD);
    r[144] = GROUP_ROUTINE(ResetInstance, Hooks::kAboveVersion99);
    r[145] = GROUP_ROUTINE(GetInstanceLong);
    r[146] = GROUP_ROUTINE(GetMeterOrientation);
    r[147] = GROUP_ROUTINE(GetNumMetersOfType);
    r[148] = GROUP_ROUTINE(GetMeterOfType);
    r[149] = GROUP_ROUTINE(GetMeterClip);
    r[150] = GROUP_ROUTINE(ClearMeterClip);
    r[151] = GROUP_ROUTINE(SetInstanceValueG);
    r[152] = GROUP_ROUTINE(GetInstanceValueH);
    r[153] = GROUP_ROUTINE(GetInstanceValueI);
    r[154] = GROUP_ROUTINE(SetInstanceValueJ);
    r[155] = GROUP_ROUTINE(GetInstanceValueK);
    r[156] = GROUP_ROUTINE(GetControlRange);
    r[157] = GROUP_ROUTINE(SetInstanceFlagE);
    r[158] = GROUP_ROUTINE(GetNumStems);
    r[159] = GROUP_ROUTINE(GetStemInfo);
    r[160] = GROUP_ROUTINE(SetInstanceValueA);
    r[161] = GROUP_ROUTINE(GetInstanceFlagB);
    r[162] = GROUP_ROUTINE(SetInstanceDataA);
    r[163] = GROUP_ROUTINE(NotifyInstanceA);
    r[164] = GROUP_ROUTINE(SetInstanceValueB);
    r[165] = GROUP_ROUTINE(GetInstanceText);
    r[166] = GROUP_ROUTINE(GetTypeText);
    r[167] = GROUP_ROUTINE(GetTypeValue);
    r[168] = GROUP_ROUTINE(SetInstancePointerB);
    r[169] = GROUP_ROUTINE(ProcessFileList);
    r[170] = GROUP_ROUTINE(ProcessFileListEx);
    r[171] = GROUP_ROUTINE(SetInstancePointer);
    r[172] = GROUP_ROUTINE(GetComponentInterface);
    r[173] = GROUP_ROUTINE(NotifyInstanceC);
  }
};

#undef GROUP_ROUTINE

// Filled during static initialisation and constant afterwards, so lookups need no lock. A lookup
// made by an earlier static initialiser would still see zeroed slots and be refused.
const RoutineTable routineTable;

}  // namespace

// Needs neither a group nor an interface version: the host may collect routines early, and each
// routine checks for the group when it is called.
int32_t _PI_GetRoutineDescriptor(uint32_t selector, PIRoutine* routine) {
  if (routine == nullptr) return DAEErrorCode::kNullPointer;
  *routine = nullptr;
  // The range test must come first, as it keeps the index inside the array. Selector 174 stops
  // there, selector 11 passes it but meets a null slot, and both give the same code with the
  // caller's pointer already cleared.
  if (selector >= kSelectorCount || routineTable.routines[selector] == nullptr) return DAEErrorCode::kSelectorNotServed;
  *routine = routineTable.routines[selector];
  return 0;
}
