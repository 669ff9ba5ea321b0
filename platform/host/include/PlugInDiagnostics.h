// The one entry the plug-in module exports besides the host's: it copies an
// instance's published curves for the host program and tests, since the host
// interface has no road to them. Named by the instance's type and number, as
// the host names instances in its routine calls.
#pragma once

#include <cstdint>

// Receives one curve: its name, its values (valid during the call only) and
// their count.
typedef void (*PlugInCurveSink)(void* context, const char* name, const float* values, int32_t count);

// Hands every curve the instance has published to the sink, in the
// instance's order; answers 0, or non-zero when there is no such instance.
typedef int32_t (*PlugInCopyCurvesProc)(uint32_t type, int32_t instance, PlugInCurveSink sink, void* context);

#define PLUGIN_DIAGNOSTICS_ENTRY_NAME "TracewellCopyPublishedCurves"
