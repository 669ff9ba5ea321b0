// The host's DSP manager library (DSPManager.dll), loaded by name: its one
// entry hands out the manager object, which answers the DSP manager interface.
#pragma once

#include <unknwn.h>

// {27B87CA0-2294-11D2-817A-0160089A8916}: the DSP manager interface.
inline constexpr IID IID_DSPManagerInterface = {
    0x27B87CA0, 0x2294, 0x11D2, {0x81, 0x7A, 0x01, 0x60, 0x08, 0x9A, 0x89, 0x16}};

// What the interface offers (the layout is ours, see platform/README.md).
// Processes and groups are handed over as their COM-style interfaces; each
// operation answers 0 or a host error.
struct IDSPManagerInterface : IUnknown {
  // Takes a new instance into the manager's care, and gives it back.
  virtual int32_t AddProcess(IUnknown* process) = 0;
  virtual int32_t RemoveProcess(IUnknown* process) = 0;
  // Finds the instance its place in the engine, and takes it away.
  virtual int32_t PlaceProcess(IUnknown* process) = 0;
  virtual int32_t UnplaceProcess(IUnknown* process) = 0;
  // A DSP managed for a process group, and its return.
  virtual int32_t AcquireDSP(IUnknown* group, void** dsp) = 0;
  virtual int32_t ReleaseDSP(void* dsp) = 0;

 protected:
  ~IDSPManagerInterface() = default;
};

// The manager object with one reference for the caller; looked up by name.
typedef IUnknown* (*GetDSPManagerProc)();
constexpr const char* kDSPManagerLibraryName = "DSPManager.dll";
constexpr const char* kGetDSPManagerName = "GetDSPManager";
