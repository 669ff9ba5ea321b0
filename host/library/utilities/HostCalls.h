// The host's engine and extension calls that the library's utilities make,
// each through one typed declaration resolved when first found. A call whose
// host library is not loaded answers as a refusing host would.
#pragma once

#include <cstdint>

namespace HostCalls {

// Ordinals of the extension library's operations used here.
enum : int {
  kOrdinalReadKeyboardMap = 9101,  // (unsigned char map[16])
  kOrdinalScratchArea = 9102,      // () -> address of a 32-byte area
  kOrdinalDisposePointer = 9103,   // (void* pointer)
};

// The engine's gestalt query; -1 when the engine is not there.
int16_t Gestalt(uint32_t selector, intptr_t* response);

// Fills the 16-byte keyboard map; all keys up when the host cannot say.
void ReadKeyboardMap(unsigned char map[16]);
// The host's 32-byte scratch area, or null.
void* ScratchArea();
// Gives a pointer back to the host's memory.
void DisposePointer(void* pointer);

}  // namespace HostCalls
