// Shells on the DSPs: the interface's one standard shell, loading a shell
// onto a DSP and resetting it, and the shell's operations. No code runs: each
// call is recorded and answers what the test driver set (0 unless set); a
// shell that loads becomes the DSP's current shell.
#include "DSI.h"
#include "hostdriver/Cards.h"
#include "platform/host/cards/CardState.h"

#include <cstring>
#include <initializer_list>

namespace {

using HostCards::GetState;

constexpr uint32_t kStandardShellID = 0x44696769;  // 'Digi'

// Writable, because StandardShell hands out its address. ResetShells assigns the same seven
// starting values again, so a change to this initializer must be made there too.
DSIShellRecord g_standardShell{nullptr, 0, kStandardShellID, 1, nullptr, nullptr, 0};

// Records the call and answers for it.
int16_t Call(const char* function, DSIDSPRecord* dsp, std::initializer_list<intptr_t> arguments) {
  // The caller must already hold the state's mutex, since nothing here takes it. The call is
  // recorded before its answer is looked up, so a call set to fail still shows in the record.
  GetState().shellCalls.push_back({function, dsp, std::vector<intptr_t>(arguments)});
  return HostCards::AnswerOf(function, 0);
}

// Turns a pointer into an integer so that pointers and plain numbers fit in one argument list.
// Only the address is recorded, not what it points to.
template <typename Pointer>
intptr_t Address(Pointer pointer) {
  return reinterpret_cast<intptr_t>(pointer);
}

}  // namespace

extern "C" {

int16_t DsiLoadShell(DSIDSPRecord* dsp, DSIShellRecord* shell, void* client) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  const int16_t result = Call("DsiLoadShell", dsp, {Address(shell), Address(client)});
  // A load that answers nonzero leaves the DSP with the shell it had before. The shell pointer is
  // kept as given, so the record must outlive its use through the DSP.
  if (result == 0 && dsp != nullptr) dsp->shell = shell;
  return result;
}

int16_t ResetDSP(DSIDSPRecord* dsp) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  const int16_t result = Call("ResetDSP", dsp, {});
  if (result == 0 && dsp != nullptr) dsp->shell = nullptr;
  return result;
}

// Each expansion needs a parameter called dsp, because the body names it. The operation's own
// name, turned into text, is both what gets recorded and the key its answer is found under. With
// no further arguments the braces give an empty list.
#define SHELL_OPERATION(name, parameters, ...)          \
  int16_t name parameters {                             \
    std::lock_guard<std::mutex> lock(GetState().mutex); \
    return Call(#name, dsp, {__VA_ARGS__});             \
  }

// The word pointer is recorded as an address and nothing is written through it, so the caller's
// variable keeps its old value even when the answer is 0.
SHELL_OPERATION(SGetXWord, (DSIDSPRecord * dsp, int32_t address, int32_t* word), address, Address(word))
SHELL_OPERATION(SGetYWord, (DSIDSPRecord * dsp, int32_t address, int32_t* word), address, Address(word))
SHELL_OPERATION(SGetPWord, (DSIDSPRecord * dsp, int32_t address, int32_t* word), address, Address(word))
SHELL_OPERATION(SChangeXBits, (DSIDSPRecord * dsp, int32_t address, int32_t mask, int32_t value), address, mask, value)
SHELL_OPERATION(SChangeYBits, (DSIDSPRecord * dsp, int32_t address, int32_t mask, int32_t value), address, mask, value)
SHELL_OPERATION(SChangePBits, (DSIDSPRecord * dsp, int32_t address, int32_t mask, int32_t value), address, mask, value)
SHELL_OPERATION(SExecute, (DSIDSPRecord * dsp, int16_t address), address)
SHELL_OPERATION(SSetLeftRightBit, (DSIDSPRecord * dsp, int32_t value), value)
SHELL_OPERATION(SGetControlLatch, (DSIDSPRecord * dsp, int32_t value), value)
SHELL_OPERATION(SSetControlLatch, (DSIDSPRecord * dsp, int32_t value), value)
SHELL_OPERATION(SInitShell, (DSIDSPRecord * dsp))
SHELL_OPERATION(SStartShell, (DSIDSPRecord * dsp))
SHELL_OPERATION(SPauseShell, (DSIDSPRecord * dsp))
SHELL_OPERATION(SResumeShell, (DSIDSPRecord * dsp))
SHELL_OPERATION(SSetInputDelay, (DSIDSPRecord * dsp, int32_t delay), delay)
SHELL_OPERATION(SSetOutputDelay, (DSIDSPRecord * dsp, int32_t delay), delay)
SHELL_OPERATION(SUpdateDSPPeripheral, (DSIDSPRecord * dsp))
#undef SHELL_OPERATION

int16_t SGetDSPCodeInfo(DSIDSPRecord* dsp, int16_t selector, void* info) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  const int16_t result = Call("SGetDSPCodeInfo", dsp, {selector, Address(info)});
  const std::string& name = GetState().codeName;
  // The buffer is written only for selector 1, on an answer of 0 and with a name set; otherwise it
  // stays as the caller left it.
  if (result == 0 && selector == 1 && info != nullptr && !name.empty()) {
    auto* counted = static_cast<unsigned char*>(info);
    // The name goes out as a length byte followed by the characters, with no terminating zero. A
    // 4-character name writes 5 bytes; a 300-character name is cut to 255 and writes 256, so the
    // buffer must have room for that.
    counted[0] = static_cast<unsigned char>(name.size() > 255 ? 255 : name.size());
    std::memcpy(counted + 1, name.data(), counted[0]);
  }
  return result;
}

}  // extern "C"

namespace HostCards {

// Assigns in place, so a DSP whose shell is the standard one still points at a valid record. It
// takes no lock.
void ResetShells() { g_standardShell = DSIShellRecord{nullptr, 0, kStandardShellID, 1, nullptr, nullptr, 0}; }

}  // namespace HostCards

namespace HostTestDriver {

void SetDSIFunctionAnswer(const std::string& name, int16_t answer) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().answers[name] = answer;
}

std::vector<ShellCall> DSIShellCalls() {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  return GetState().shellCalls;
}

DSIShellRecord* StandardShell() { return &g_standardShell; }

void SetDSPCodeName(const std::string& name) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().codeName = name;
}

}  // namespace HostTestDriver
