// The host's DSP manager library (DSPManager.dll), loaded by name: its one
// entry hands out the manager object, which answers the DSP manager interface.
#pragma once

#include <unknwn.h>

// {27B87CA0-2294-11D2-817A-0160089A8916}: the DSP manager interface.
inline constexpr IID IID_DSPManagerInterface = {
    0x27B87CA0, 0x2294, 0x11D2, {0x81, 0x7A, 0x01, 0x60, 0x08, 0x9A, 0x89, 0x16}};

// The manager object with one reference for the caller; looked up by name.
typedef IUnknown* (*GetDSPManagerProc)();
constexpr const char* kDSPManagerLibraryName = "DSPManager.dll";
constexpr const char* kGetDSPManagerName = "GetDSPManager";
