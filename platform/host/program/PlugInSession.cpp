/*
 * Loads a plug-in module, looks up its routines by selector and calls the open and close
 * procedures it registered. Load fills the module handle and the lookup first, then the registered
 * pair, which stays null when the module registered none. Routine asks the lookup for a selector,
 * and SetUp sends the host's set-up through Call, which rests on Routine. Unload undoes it all and
 * is run by the destructor and at the start of each Load.
 */
#include "platform/host/program/PlugInSession.h"
#include "platform/host/program/LocalText.h"

#include "hostdriver/Engine.h"

PlugInSession::~PlugInSession() { Unload(); }

bool PlugInSession::Load(const std::string& path, std::string& error) {
  Unload();
  // The system's ANSI calls take paths in the local code page.
  std::string localPath;
  if (!Utf8ToLocal(path, localPath)) {
    error = "cannot load " + path + ": its name holds a character the system's code page lacks";
    return false;
  }
  module_ = LoadLibraryA(localPath.c_str());
  if (module_ == nullptr) {
    error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  getRoutine_ = reinterpret_cast<PIGetRoutineDescriptorProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(module_, "_PI_GetRoutineDescriptor")));
  // The error is set before Unload, which clears the session so that a refused library leaves
  // nothing loaded.
  if (getRoutine_ == nullptr) {
    error = path + " is not a plug-in library: it has no _PI_GetRoutineDescriptor";
    Unload();
    return false;
  }
  HostTestDriver::OpenAndCloseProcs procs;
  if (HostTestDriver::RegisteredOpenAndClose(module_, procs)) {
    open_ = procs.open;
    close_ = procs.close;
  }
  return true;
}

OSErr PlugInSession::Open() {
  if (open_ == nullptr) return 0;
  const OSErr result = open_();
  opened_ = result == 0;
  return result;
}

OSErr PlugInSession::Close() {
  if (!opened_ || close_ == nullptr) return 0;
  // Cleared before the call, so a second Close, such as the one in Unload, answers 0 without
  // calling the module again.
  opened_ = false;
  return close_();
}

void PlugInSession::Unload() {
  if (module_ == nullptr) return;
  // Must come before FreeLibrary, since the close procedure's code lies in the module.
  Close();
  HostTestDriver::ForgetOpenAndCloseProcs(module_);
  FreeLibrary(module_);
  module_ = nullptr;
  getRoutine_ = nullptr;
  open_ = nullptr;
  close_ = nullptr;
}

PIRoutine PlugInSession::Routine(uint32_t selector, int32_t* answer) const {
  PIRoutine routine = nullptr;
  const int32_t result = getRoutine_ ? getRoutine_(selector, &routine) : kSelectorNotServed;
  if (answer) *answer = result;
  return result == 0 ? routine : nullptr;
}

PlugInSession::SetUpAnswers PlugInSession::SetUp(int32_t sampleRate) const {
  // Static, so the address handed over as the context stays valid after this call returns.
  static int hostContext;
  SetUpAnswers answers{};
  answers.callback = Call<HostCallbackProc>(14, HostTestDriver::HostCallback());
  answers.context = Call<void*>(38, &hostContext);
  answers.sampleRate = Call<int32_t>(7, sampleRate);
  answers.allValue = Call<int32_t>(91, 3);
  return answers;
}

std::string CountedText(const unsigned char* counted, size_t size) {
  // A length byte of 200 in a buffer of 32 gives 31 characters; size must be at least 1.
  const size_t length = counted[0] < size ? counted[0] : size - 1;
  return std::string(reinterpret_cast<const char*>(counted + 1), length);
}
