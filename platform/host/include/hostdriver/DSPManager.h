// Driving the DSP manager stand-in (DSPManager.dll): whether its manager
// answers the DSP manager interface, and what the plug-in asked of it.
#pragma once

#include "DSPManager.h"

namespace HostTestDriver {

// The manager answers the interface unless told to refuse (E_NOINTERFACE).
void RefuseDSPManagerInterface(bool refuse);
// How many times GetDSPManager was called, and the references held on the
// manager object beyond the library's own.
int DSPManagerGetCount();
int DSPManagerReferenceCount();
// Answers again, counts zeroed.
void ResetDSPManager();

}  // namespace HostTestDriver
