/*
 * Answers queries about the host's service address and held keys, and gives access to its scratch
 * area and pointer disposal. The service address is kept in a global until ForgetHostPisiService
 * clears it; the rest goes to the host on each call.
 */
#include "host/library/utilities/HostQueries.h"

#include <cstring>

#include "DAE.h"
#include "DigiExt.h"

namespace {

const OSType kPisiSelector = MakeOSType('p', 'i', 's', 'i');
const size_t kScratchSize = 32;

void* g_pisiService = nullptr;

}  // namespace

void* GetHostPisiService() {
  if (g_pisiService == nullptr) {
    LONG_PTR answer = 0;
    // A refusal leaves the global null, so the next call asks again.
    if (FicGestalt(kPisiSelector, &answer) == 0) g_pisiService = reinterpret_cast<void*>(answer);
  }
  return g_pisiService;
}

void ForgetHostPisiService() { g_pisiService = nullptr; }

bool IsKeyDown(int keyCode) {
  if (keyCode < 0 || keyCode >= 128) return false;
  unsigned char map[16] = {};
  if (DigiExt::ReadKeyboardMapProc read = DigiExt::ReadKeyboardMap()) read(map);
  // Each byte holds eight keys, lowest bit first: key 55 is bit 7 of byte 6, key 56 is bit 0 of
  // byte 7.
  return (map[keyCode / 8] >> (keyCode % 8)) & 1;
}

bool IsCommandKeyDown() { return IsKeyDown(55); }
bool IsShiftKeyDown() { return IsKeyDown(56); }
bool IsOptionKeyDown() { return IsKeyDown(58); }
bool IsControlKeyDown() { return IsKeyDown(59); }

void ReadHostScratch(void* destination) {
  DigiExt::ScratchAreaProc scratch = DigiExt::ScratchArea();
  // The destination must hold 32 bytes; it stays unchanged when the host gives no area.
  if (const void* area = scratch != nullptr ? scratch() : nullptr) std::memcpy(destination, area, kScratchSize);
}

void WriteHostScratch(const void* source) {
  DigiExt::ScratchAreaProc scratch = DigiExt::ScratchArea();
  if (void* area = scratch != nullptr ? scratch() : nullptr) std::memcpy(area, source, kScratchSize);
}

void DisposeHostPointer(void* pointer) {
  if (DigiExt::DisposePointerProc dispose = DigiExt::DisposePointer()) dispose(pointer);
}
