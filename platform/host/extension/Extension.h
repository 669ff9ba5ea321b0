// The host extension stand-in's operations, exported by ordinal (see
// OrdinalTable.cpp); their signatures are those DigiExt.h declares.
#pragma once

#include "DigiExt.h"

namespace HostExtension {

OSErr OpenResourceFile(const char* path, ResourceByteOrderProc convert);
OSErr CloseResourceFile(const char* path);
OSErr MakeFileSpec(int16_t volume, int32_t directory, const unsigned char* path, HostFileSpec* spec);
void CToCountedString(char* text);
void CountedToCString(unsigned char* text);
Handle NewBlock(int32_t size);
void LockBlock(Handle block);
void UnlockBlock(Handle block);
int32_t BlockSize(Handle block);
void FreeBlock(Handle block);
void PrepareRequestBlock(Handle block);
uint8_t WaitForEvent(uint16_t mask, EventRecord* event);
void ReadKeyboardMap(unsigned char map[16]);
void* ScratchArea();
void DisposePointer(void* pointer);

// A pointer the host hands to the plug-in, which gives it back through
// DisposePointer; zero-filled, null when the size is negative.
void* NewPointer(int32_t size);

}  // namespace HostExtension

namespace HostTestDriver {
void ResetBlocks();
void ResetResourceFiles();
void ResetEvents();
void ResetMemory();
}  // namespace HostTestDriver

// Host errors the stand-in answers.
constexpr OSErr kHostParameterError = -50;
constexpr OSErr kHostFileNotFound = -43;
constexpr OSErr kHostFileNotOpen = -38;
constexpr OSErr kHostResourceMapError = -199;
