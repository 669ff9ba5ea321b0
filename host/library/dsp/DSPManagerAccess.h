// The host's DSP manager, reached through GetDSPManager of DSPManager.dll.
#pragma once

#include "DSPManager.h"

// The DSP manager's interface, asked for once the manager answers it and
// kept from then on; null while the manager is missing or refuses (and
// asked again at the next call). The pointer holds no reference of its own:
// the DSP manager keeps its object alive while the host runs.
IUnknown* GetDSPManagerInterface();
