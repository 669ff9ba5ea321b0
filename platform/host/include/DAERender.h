// The engine's block lengths: 32 samples, or with the variable-block feature
// (gestalt 'vqta' answering non-zero) up to the engine's maximum quantum, which
// it exports under the decorated name "_FicGetMaximumRTASQuantum@0" only. The
// records a render entry gets are in PlugInObjectService.h.
#pragma once

#include "HostTypes.h"

#include <cstdint>

constexpr OSType kFicVariableQuantaGestalt = MakeOSType('v', 'q', 't', 'a');
constexpr const char* kFicMaximumRTASQuantumName = "_FicGetMaximumRTASQuantum@0";
typedef int32_t (*FicGetMaximumRTASQuantumProc)();
// The block length of an engine without variable blocks.
constexpr int32_t kFicFixedRTASQuantum = 32;
