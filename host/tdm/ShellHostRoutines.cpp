// The routines the library's shell calls back into the host through: DSI
// calls them on its own thread with the DSP first, and each one reaches the
// DSP object the DSP's client value names.
#include "host/tdm/DSIAccess.h"
#include "host/tdm/DSIUtilities.h"
#include "host/tdm/DSP.h"

namespace {

// The DSP object of the DSP's client value; null (with what reading the value
// answered) when there is none.
CDSP* ObjectOf(DSIDSPRecord* dsp, int16_t& result) {
  // Starts at 0 so that a failed read gives a null object. The value must have been stored as a
  // CDSP pointer, because the cast back adjusts nothing.
  intptr_t value = 0;
  result = GetDSPClientValue(dsp, &value);
  return reinterpret_cast<CDSP*>(value);
}

// The method is a template argument, so each instance is a plain function whose address the shell
// can call. Virtual methods still reach the override of the object's own class.
template <int16_t (CDSP::*Read)(int32_t, int32_t*)>
int16_t ReadWordRoutine(DSIDSPRecord* dsp, int32_t address, int32_t* word) {
  // Made before the lookup and destroyed on return, so it covers both the lookup and the call.
  GroupCallGuard guard;
  int16_t result = 0;
  CDSP* object = ObjectOf(dsp, result);
  return object != nullptr ? (object->*Read)(address, word) : result;
}

template <int16_t (CDSP::*Change)(int32_t, int32_t, int32_t)>
int16_t ChangeBitsRoutine(DSIDSPRecord* dsp, int32_t address, int32_t mask, int32_t value) {
  GroupCallGuard guard;
  int16_t result = 0;
  CDSP* object = ObjectOf(dsp, result);
  return object != nullptr ? (object->*Change)(address, mask, value) : result;
}

int16_t ExecuteRoutine(DSIDSPRecord* dsp, int16_t address) {
  int16_t result = 0;
  CDSP* object = ObjectOf(dsp, result);
  return object != nullptr ? object->Execute(address) : result;
}

template <int16_t (CDSP::*Operation)(int32_t)>
int16_t ValueRoutine(DSIDSPRecord* dsp, int32_t value) {
  int16_t result = 0;
  CDSP* object = ObjectOf(dsp, result);
  // When the client value reads without error but is null, the routine answers the result of that
  // read.
  return object != nullptr ? (object->*Operation)(value) : result;
}

template <int16_t (CDSP::*Operation)()>
int16_t PlainRoutine(DSIDSPRecord* dsp) {
  int16_t result = 0;
  CDSP* object = ObjectOf(dsp, result);
  return object != nullptr ? (object->*Operation)() : result;
}

int16_t CodeInfoRoutine(DSIDSPRecord* dsp, int16_t selector, void* info) {
  // An exception must not leave through the library's call, so it becomes -1.
  try {
    int16_t result = 0;
    CDSP* object = ObjectOf(dsp, result);
    return object != nullptr ? object->GetDSPCodeInfo(selector, info) : result;
  } catch (...) {
    return -1;
  }
}

template <typename Routine>
DSIHostRoutine AsHostRoutine(Routine routine) {
  // The cast drops the parameter types, so the caller must use the signature that belongs to the
  // selector.
  return reinterpret_cast<DSIHostRoutine>(routine);
}

}  // namespace

DSIHostRoutine LookUpShellHostRoutine(int32_t selector) {
  // Such a shell gets no routine for any selector.
  if (ShellUsesPENResources()) return nullptr;
  // For example, 257 gives a routine that takes the DSP, an address and a pointer for the word,
  // and calls GetYWord on the DSP's object. A number must keep its routine's parameter list, as
  // the compiler can't check it.
  switch (selector) {
    case 256:
      return AsHostRoutine(&ReadWordRoutine<&CDSP::GetXWord>);
    case 257:
      return AsHostRoutine(&ReadWordRoutine<&CDSP::GetYWord>);
    case 258:
      return AsHostRoutine(&ReadWordRoutine<&CDSP::GetPWord>);
    case 259:
      return AsHostRoutine(&ChangeBitsRoutine<&CDSP::ChangeXBits>);
    case 260:
      return AsHostRoutine(&ChangeBitsRoutine<&CDSP::ChangeYBits>);
    case 261:
      return AsHostRoutine(&ChangeBitsRoutine<&CDSP::ChangePBits>);
    case 262:
      return AsHostRoutine(&ExecuteRoutine);
    case 263:
      return AsHostRoutine(&ValueRoutine<&CDSP::SetLeftRightBit>);
    case 264:
      return AsHostRoutine(&ValueRoutine<&CDSP::GetControlLatch>);
    case 265:
      return AsHostRoutine(&ValueRoutine<&CDSP::SetControlLatch>);
    case 266:
      return AsHostRoutine(&PlainRoutine<&CDSP::InitShell>);
    case 267:
      return AsHostRoutine(&PlainRoutine<&CDSP::StartShell>);
    case 268:
      return AsHostRoutine(&PlainRoutine<&CDSP::PauseShell>);
    case 269:
      return AsHostRoutine(&PlainRoutine<&CDSP::ResumeShell>);
    case 270:
      return AsHostRoutine(&ValueRoutine<&CDSP::SetInputDelay>);
    case 271:
      return AsHostRoutine(&ValueRoutine<&CDSP::SetOutputDelay>);
    case 272:
      return AsHostRoutine(&PlainRoutine<&CDSP::UpdateDSPPeripheral>);
    case 273:
      return AsHostRoutine(&CodeInfoRoutine);
    // Null tells the caller that the selector has no routine here.
    default:
      return nullptr;
  }
}
