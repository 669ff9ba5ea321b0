// The host's DSP manager, reached through GetDSPManager of DSPManager.dll.
#pragma once

#include <unknwn.h>

// {27B87CA0-2294-11D2-817A-0160089A8916}: the DSP manager interface.
extern const IID IID_DSPManagerInterface;

// The DSP manager's interface, asked for once the manager answers it and
// kept from then on; null while the manager is missing or refuses (and
// asked again at the next call). The pointer holds no reference of its own:
// the DSP manager keeps its object alive while the host runs.
IUnknown* GetDSPManagerInterface();
