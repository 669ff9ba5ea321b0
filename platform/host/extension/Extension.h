// The host extension stand-in's operations, exported by ordinal (see
// OrdinalTable.cpp); their signatures are those DigiExt.h declares.
#pragma once

#include "DigiExt.h"

#include <string>
#include <vector>

namespace HostExtension {

OSErr OpenResourceFile(const char* path, ResourceByteOrderProc convert);
OSErr CloseResourceFile(const char* path);
int16_t CurrentResourceFile();
int16_t OpenResourceFileBySpec(const HostFileSpec* spec, int8_t permission);
void UseResourceFile(int16_t reference);
void CloseResourceFileByReference(int16_t reference);
Handle GetResource(OSType kind, int16_t id);
Handle GetNamedResource(OSType kind, const unsigned char* name);
Handle GetIndexedResource(OSType kind, int16_t position);
int16_t CountResources(OSType kind);
void GetResourceInfo(Handle resource, int16_t* id, OSType* kind, unsigned char* name);
void ReleaseResource(Handle resource);
void DetachResource(Handle resource);
uint32_t TickCount();
void ReadTimeCounter(HostWideCounter* counter);
void DebuggerMessage(const unsigned char* message);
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

// The data of a resource of the current resource file, copied; false when
// that file has none of the kind and number (or no file is current).
bool FindCurrentResource(OSType kind, int16_t id, std::vector<uint8_t>& data);

// What a block was made from ("PICT 128" for a resource's block, kept when the
// resource is detached), so that drawing calls can record what they draw;
// empty for a plain block or a handle that is not a live block.
void LabelBlock(Handle handle, const std::string& label);
std::string BlockLabel(Handle handle);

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
