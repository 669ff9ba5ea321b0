// The plug-in library's outermost layer: the DLL entry, the open and close
// procedures the host calls around all other calls, the exported entries, and
// the library's one process group.
#pragma once

#include "HostTypes.h"

class CProcessGroupInterface;

extern "C" {
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
OSErr NewPlugIn();
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}

// The library's part of the DLL entry: 1, or 0 when the immediate open failed
// or something was thrown.
int HandleLibraryEntry(HINSTANCE module, DWORD reason, LPVOID reserved);
OSErr OpenPlugInLibrary();
OSErr ClosePlugInLibrary();
// Deletes the group if there is one; never throws.
void DestroyProcessGroup();

// The library's group (null while there is none) and its module.
CProcessGroupInterface* GetLibraryGroup();
HMODULE GetLibraryModule();

// The group factory NewPlugIn calls: a function returning a new group, or null
// when none can be made. Tests and the adapter set it; the library answers
// with the previous factory.
typedef CProcessGroupInterface* (*ProcessGroupFactory)();
ProcessGroupFactory SetProcessGroupFactory(ProcessGroupFactory factory);

// The library's file and its resource file (the same path with ".rsr").
const char* GetLibraryPath();
const char* GetResourcePath();
// The host file specification of the library's file, made on first request.
const HostFileSpec& GetLibraryFileSpec();
// Makes it: the library path as a counted string, volume 0, directory 0.
bool MakeLibraryFileSpec(HostFileSpec& spec);
// Copies a terminated path of at most 255 characters into a 256-byte buffer
// and turns it into a counted string in place.
void CopyPathAsCountedString(const char* path, char (&countedPath)[256]);

// Views are always allowed in this library: neither of the two modes that
// forbid them is ever set. The first, the alternate open, also keeps new
// instances away from the host's DSP manager.
bool IsNoUserInterfaceMode();
bool IsAlternateOpenMode();

namespace HostLibraryTesting {
// Sets the alternate-open mode, which nothing in the library sets.
void SetAlternateOpenMode(bool set);
}  // namespace HostLibraryTesting

// Stands where a platform with per-library resource files would make the
// library's resource file current; here it only keeps two values.
class CPlugInResourceScope {
 public:
  CPlugInResourceScope();

 private:
  int32_t word_;
  bool flag_;
};
