/*
 * Calls functions of the host's engine and extension libraries through addresses found at run
 * time. Each call keeps its own static entry, which searches an already loaded library and
 * remembers the address once found. When the search fails, the call falls back to a plain answer:
 * -1, an empty map, null or no action.
 */
#include "host/library/utilities/HostCalls.h"

#include <windows.h>

#include <atomic>
#include <cstring>

namespace {

// A host entry found once, by name or by ordinal, in a library the host has
// loaded; looked for again on each use until it is found.
class HostEntry {
 public:
  HostEntry(const char* library, const char* name) : m_library(library), m_name(name), m_ordinal(0) {}
  HostEntry(const char* library, int ordinal) : m_library(library), m_name(nullptr), m_ordinal(ordinal) {}

  // A failed search stores nothing, so a library loaded later is still found. Threads that meet
  // here may each search and store, which needs no lock because the pointer is atomic. Function
  // must match the entry's real signature, as the cast checks nothing.
  template <class Function>
  Function Get() {
    FARPROC entry = m_entry.load(std::memory_order_acquire);
    if (entry == nullptr) {
      HMODULE module = GetModuleHandleA(m_library);
      if (module == nullptr) return nullptr;
      // GetProcAddress accepts an ordinal in the low word of its name argument, with the remaining
      // bits zero.
      const LPCSTR name = m_name != nullptr ? m_name : reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(m_ordinal));
      entry = GetProcAddress(module, name);
      if (entry == nullptr) return nullptr;
      m_entry.store(entry, std::memory_order_release);
    }
    // Through void (*)() so that the compiler accepts the change of signature.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(entry));
  }

 private:
  const char* m_library;
  const char* m_name;
  int m_ordinal;
  std::atomic<FARPROC> m_entry{nullptr};
};

const char kEngineLibrary[] = "DAE.DLL";
const char kExtensionLibrary[] = "DigiExt.dll";

}  // namespace

namespace HostCalls {

int16_t Gestalt(uint32_t selector, intptr_t* response) {
  typedef int16_t (*GestaltFunction)(uint32_t, intptr_t*);
  static HostEntry entry(kEngineLibrary, "FicGestalt");
  GestaltFunction function = entry.Get<GestaltFunction>();
  // On the -1 path response is not written, so the result must be tested before it is read.
  return function != nullptr ? function(selector, response) : -1;
}

void ReadKeyboardMap(unsigned char map[16]) {
  typedef void (*ReadKeysFunction)(unsigned char*);
  static HostEntry entry(kExtensionLibrary, kOrdinalReadKeyboardMap);
  std::memset(map, 0, 16);
  if (ReadKeysFunction function = entry.Get<ReadKeysFunction>()) function(map);
}

void* ScratchArea() {
  typedef void* (*ScratchFunction)();
  static HostEntry entry(kExtensionLibrary, kOrdinalScratchArea);
  ScratchFunction function = entry.Get<ScratchFunction>();
  return function != nullptr ? function() : nullptr;
}

void DisposePointer(void* pointer) {
  typedef void (*DisposeFunction)(void*);
  static HostEntry entry(kExtensionLibrary, kOrdinalDisposePointer);
  if (DisposeFunction function = entry.Get<DisposeFunction>()) function(pointer);
}

}  // namespace HostCalls
