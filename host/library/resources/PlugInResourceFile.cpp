/*
 * Shares one open plug-in resource file between nested users by counting them: the first push
 * opens it and the last pop closes it. The reference and the count are globals, so pushes and pops
 * must pair up and nest, each pop receiving what its own push answered. The C functions go through
 * the same count.
 */
#include "host/library/resources/PlugInResourceFile.h"

#include "DigiExt.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/library/errors/DAEError.h"

namespace {

int16_t g_plugInFile = 0;
int16_t g_useCount = 0;

int16_t CurrentFile() {
  DigiExt::CurrentResourceFileProc current = DigiExt::CurrentResourceFile();
  return current != nullptr ? current() : 0;
}

void MakeCurrent(int16_t reference) {
  if (DigiExt::UseResourceFileProc use = DigiExt::UseResourceFile()) use(reference);
}

}  // namespace

int16_t PushPlugInResourceFile() {
  const int16_t previous = CurrentFile();
  if (g_useCount == 0) {
    DigiExt::OpenResourceFileBySpecProc open = DigiExt::OpenResourceFileBySpec();
    const int16_t reference = open != nullptr ? open(&GetLibraryFileSpec(), 1) : 0;
    // Neither global has changed yet, so the next push tries to open the file again.
    if (reference <= 0) throw CDAEError(DAEErrorCode::kCheckFailed);
    g_plugInFile = reference;
    MakeCurrent(g_plugInFile);
  } else if (previous != g_plugInFile) {
    MakeCurrent(g_plugInFile);
  }
  ++g_useCount;
  return previous;
}

// A pop without a push closes nothing: the count stays at 0.
void PopPlugInResourceFile(int16_t previous) {
  if (g_useCount > 0 && --g_useCount == 0) {
    if (DigiExt::CloseResourceFileByReferenceProc close = DigiExt::CloseResourceFileByReference()) close(g_plugInFile);
  }
  // Comes after the close, so the caller's file is the one left current.
  MakeCurrent(previous);
}

void GetPlugInModuleHandle(SPlugInModuleRecord* record) {
  if (record != nullptr) record->module = GetLibraryModule();
}

extern "C" int16_t PushPlugInResourceFileC() { return PushPlugInResourceFile(); }
extern "C" void PopPlugInResourceFileC(int16_t previous) { PopPlugInResourceFile(previous); }
