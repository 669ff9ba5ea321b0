// Driving the DSP manager stand-in (DSPManager.dll): whether its manager
// answers the DSP manager interface, and what the plug-in asked of it.
#pragma once

#include "DSPManager.h"

#include <string>
#include <vector>

namespace HostTestDriver {

// The manager answers the interface unless told to refuse (E_NOINTERFACE).
void RefuseDSPManagerInterface(bool refuse);
// How many times GetDSPManager was called, and the references held on the
// manager object beyond the library's own.
int DSPManagerGetCount();
int DSPManagerReferenceCount();
// The interface's calls in order: "add", "remove", "place", "unplace",
// "acquire", "release", with the object given (the process or group
// interface, or the DSP released).
struct DSPManagerCall {
  std::string call;
  void* object;
};
std::vector<DSPManagerCall> DSPManagerCalls();
// The named operation answers the result from now on (0 unless set).
void SetDSPManagerResult(const std::string& call, int32_t result);
// The DSP that "acquire" hands out (null unless set).
void SetAcquiredDSP(void* dsp);

// Answers again, counts zeroed, calls forgotten, results 0.
void ResetDSPManager();

}  // namespace HostTestDriver
