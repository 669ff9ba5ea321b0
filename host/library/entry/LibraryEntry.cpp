#include "host/library/entry/LibraryEntry.h"

#include "DAE.h"
#include "DigiExt.h"
#include "core/threads/DispatchScope.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/widgets/ChildWindowEvents.h"
#include "host/library/entry/PlaceholderProcessGroup.h"
#include "host/library/entry/ResourceFile.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

typedef OSErr (*SetOpenAndCloseProcs)(PlugInOpenProc open, PlugInCloseProc close);

// Library-wide state, one copy per loaded library.
HMODULE libraryModule = nullptr;
int32_t openCount = 0;
bool groupReady = false;
SetOpenAndCloseProcs openCloseRegistration = nullptr;
char libraryPath[256] = "";
char resourcePath[260] = "";
HostFileSpec libraryFileSpec{};
bool libraryFileSpecBuilt = false;
CProcessGroupInterface* libraryGroup = nullptr;
bool noUserInterface[2] = {false, false};
ProcessGroupFactory groupFactory = &CreatePlaceholderProcessGroup;

constexpr int32_t kResourceScopeWord = 0;
constexpr bool kResourceScopeFlag = false;

// The closing half shared by the close procedure and a process detach
// without the host's registration.
void CloseOnce() {
  if (openCount <= 0) return;  // a close without a matching open
  if (--openCount == 0 && groupReady) {
    DestroyProcessGroup();
    ClosePlugInResourceFile();
  }
}

}  // namespace

CPlugInResourceScope::CPlugInResourceScope() : word_(kResourceScopeWord), flag_(kResourceScopeFlag) {
  (void)word_;
  (void)flag_;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  // The C run-time's own start-up and shutdown (static initialisers and
  // destructors) run around this entry by the loader.
  HandleLibraryEntry(module, reason, reserved);
  return TRUE;
}

int HandleLibraryEntry(HINSTANCE module, DWORD reason, LPVOID) {
  try {
    if (reason == DLL_PROCESS_ATTACH) {
      libraryModule = module;
      HMODULE engine = GetModuleHandleA("DAE.DLL");
      openCloseRegistration = engine ? reinterpret_cast<SetOpenAndCloseProcs>(reinterpret_cast<void (*)()>(
                                           GetProcAddress(engine, "SetPlugInOpenAndCloseProcs")))
                                     : nullptr;
      if (openCloseRegistration) {
        openCloseRegistration(&OpenPlugInLibrary, &ClosePlugInLibrary);
      } else if (OpenPlugInLibrary() != 0) {
        return 0;
      }
    } else if (reason == DLL_PROCESS_DETACH) {
      if (openCloseRegistration == nullptr) CloseOnce();
      // Adapters still wrapping foreign windows let go of them before the
      // window system's users go with the static destructors; then no window
      // event of the process reaches this library any more, whatever widgets
      // are still attached.
      Pollux::GUI::ReleaseRegisteredAdapters();
      Pollux::GUI::ReleaseChildWindowEvents();
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

OSErr OpenPlugInLibrary() {
  if (openCount++ != 0) return 0;  // only the first open works
  const DWORD length = GetModuleFileNameA(libraryModule, libraryPath, sizeof libraryPath);
  if (length == 0 || length >= sizeof libraryPath) libraryPath[0] = '\0';  // unknown or cut: no resource file
  libraryFileSpecBuilt = false;
  std::snprintf(resourcePath, sizeof resourcePath, "%s.rsr", libraryPath);
  OpenPlugInResourceFile();
  const OSErr result = NewPlugIn();
  groupReady = result == 0;
  if (result != 0) {
    DestroyProcessGroup();
    ClosePlugInResourceFile();
    openCount = 0;  // a failed first open counts for nothing: the next one tries again
  }
  return result;
}

OSErr ClosePlugInLibrary() {
  CloseOnce();
  return 0;
}

OSErr NewPlugIn() {
  try {
    if (libraryGroup) return 0;  // one group per library
    libraryGroup = groupFactory ? groupFactory() : nullptr;
    if (libraryGroup == nullptr) return DAEErrorCode::kNoProcessGroup;
    libraryGroup->Initialize();
    return 0;
  } catch (const CDAEError& error) {
    return static_cast<OSErr>(error.GetCode());
  } catch (...) {
    return DAEErrorCode::kUnexpected;
  }
}

void DestroyProcessGroup() {
  try {
    CPlugInResourceScope scope;
    // The library closes: whatever its instances hold goes now, even inside
    // a dispatch.
    const Pollux::Core::CTeardownScope teardown;
    CProcessGroupInterface* group = libraryGroup;
    libraryGroup = nullptr;
    delete group;
  } catch (...) {
  }
}

HRESULT DllRegisterServer() { return 0; }
HRESULT DllUnregisterServer() { return 0; }

CProcessGroupInterface* GetLibraryGroup() { return libraryGroup; }
HMODULE GetLibraryModule() { return libraryModule; }

ProcessGroupFactory SetProcessGroupFactory(ProcessGroupFactory factory) {
  ProcessGroupFactory previous = groupFactory;
  groupFactory = factory;
  return previous;
}

const char* GetLibraryPath() { return libraryPath; }
const char* GetResourcePath() { return resourcePath; }

void CopyPathAsCountedString(const char* path, char (&countedPath)[256]) {
  const size_t length = path ? strnlen(path, 255) : 0;
  std::memcpy(countedPath, path ? path : "", length);
  countedPath[length] = '\0';
  if (auto toCounted = DigiExt::CToCountedString()) toCounted(countedPath);
}

bool MakeLibraryFileSpec(HostFileSpec& spec) {
  char countedPath[256];
  CopyPathAsCountedString(libraryPath, countedPath);
  auto makeSpec = DigiExt::MakeFileSpec();
  return makeSpec && makeSpec(0, 0, reinterpret_cast<const unsigned char*>(countedPath), &spec) == 0;
}

const HostFileSpec& GetLibraryFileSpec() {
  if (!libraryFileSpecBuilt) libraryFileSpecBuilt = MakeLibraryFileSpec(libraryFileSpec);
  return libraryFileSpec;
}

bool IsNoUserInterfaceMode() { return noUserInterface[0] || noUserInterface[1]; }
bool IsAlternateOpenMode() { return noUserInterface[0]; }

namespace HostLibraryTesting {
void SetAlternateOpenMode(bool set) { noUserInterface[0] = set; }
}  // namespace HostLibraryTesting
