#include "host/library/resources/PlugInResourceFile.h"

#include "DigiExtDrawing.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/library/errors/DAEError.h"

namespace {

int16_t plugInFile = 0;
int16_t useCount = 0;

void MakeCurrent(int16_t reference) {
  if (auto use = DigiExt::UseResFile()) use(reference);
}

}  // namespace

int16_t PushPlugInResourceFile() {
  auto currentFile = DigiExt::CurResFile();
  const int16_t previous = currentFile ? currentFile() : 0;
  if (useCount == 0) {
    auto open = DigiExt::OpenResFile();
    const int16_t reference = open ? open(&GetLibraryFileSpec(), 1) : 0;
    if (reference <= 0) throw CDAEError(DAEErrorCode::kCheckFailed);
    plugInFile = reference;
    MakeCurrent(plugInFile);
  } else if (previous != plugInFile) {
    MakeCurrent(plugInFile);
  }
  ++useCount;
  return previous;
}

void PopPlugInResourceFile(int16_t previous) {
  // A pop without its push gives nothing back and closes nothing.
  if (useCount > 0 && --useCount == 0) {
    if (auto close = DigiExt::CloseResFile()) close(plugInFile);
  }
  MakeCurrent(previous);
}

extern "C" int16_t PushPlugInResourceFileC() { return PushPlugInResourceFile(); }
extern "C" void PopPlugInResourceFileC(int16_t previous) { PopPlugInResourceFile(previous); }

void GetPlugInModuleHandle(HMODULE* module) {
  if (module) *module = GetLibraryModule();
}
