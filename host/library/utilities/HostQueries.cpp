#include "host/library/utilities/HostQueries.h"

#include <cstring>

#include "host/library/utilities/HostCalls.h"

namespace {

const uint32_t kPisiSelector = 0x70697369;  // 'pisi'
const size_t kScratchSize = 32;

void* g_pisiService = nullptr;

}  // namespace

void* GetHostPisiService() {
  if (g_pisiService == nullptr) {
    intptr_t answer = 0;
    if (HostCalls::Gestalt(kPisiSelector, &answer) == 0) g_pisiService = reinterpret_cast<void*>(answer);
  }
  return g_pisiService;
}

bool IsKeyDown(int keyCode) {
  if (keyCode < 0 || keyCode >= 128) return false;
  unsigned char map[16];
  HostCalls::ReadKeyboardMap(map);
  return (map[keyCode / 8] >> (keyCode % 8)) & 1;
}

bool IsCommandKeyDown() { return IsKeyDown(55); }
bool IsShiftKeyDown() { return IsKeyDown(56); }
bool IsOptionKeyDown() { return IsKeyDown(58); }
bool IsControlKeyDown() { return IsKeyDown(59); }

void ReadHostScratch(void* destination) {
  if (const void* area = HostCalls::ScratchArea()) std::memcpy(destination, area, kScratchSize);
}

void WriteHostScratch(const void* source) {
  if (void* area = HostCalls::ScratchArea()) std::memcpy(area, source, kScratchSize);
}

void DisposeHostPointer(void* pointer) { HostCalls::DisposePointer(pointer); }
