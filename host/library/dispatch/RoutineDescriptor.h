// The one entry through which the host finds every other routine.
#pragma once

#include "PlugInEntries.h"

extern "C" int32_t _PI_GetRoutineDescriptor(uint32_t selector, PIRoutine* routine);
