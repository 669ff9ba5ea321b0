// The host extension library (DigiExt.dll), imported by ordinal only. Each
// operation is declared once here with its signature and ordinal; product
// code calls DigiExt::<Name>(), which resolves the ordinal once and answers
// null when the host does not offer it.
#pragma once

#include "HostTypes.h"

// Called for each resource of a resource file as it is opened, so that the
// plug-in can bring the resource's fields into the processor's byte order:
// the file's reference, the resource's type, its size in bytes and its data.
typedef int32_t (*ResourceByteOrderProc)(int16_t fileReference, OSType type, int32_t size, void* data);

// A 64-bit counter as two 32-bit words, the high one first.
struct HostWideCounter {
  uint32_t high;
  uint32_t low;
};

namespace DigiExt {

constexpr const char* kLibraryName = "DigiExt.dll";

template <typename Proc>
Proc Resolve(WORD ordinal) {
  HMODULE module = GetModuleHandleA(kLibraryName);
  FARPROC address = module ? GetProcAddress(module, MAKEINTRESOURCEA(ordinal)) : nullptr;
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(address));
}

#define DIGIEXT_OPERATION(name, number, result, parameters)      \
  constexpr WORD k##name = number;                               \
  typedef result(*name##Proc) parameters;                        \
  inline name##Proc name() {                                     \
    static const name##Proc proc = Resolve<name##Proc>(k##name); \
    return proc;                                                 \
  }

// Resource files: opened with the plug-in's byte-order callback, closed by path.
DIGIEXT_OPERATION(OpenResourceFile, 6562, OSErr, (const char* path, ResourceByteOrderProc convert))
DIGIEXT_OPERATION(CloseResourceFile, 6563, OSErr, (const char* path))
// Resource files by reference: the current one; one opened from a host file
// specification (with a permission; a reference above 0, or -1 when it cannot
// be opened); making one current (0: the host's own); closing one.
DIGIEXT_OPERATION(CurrentResourceFile, 238, int16_t, ())
DIGIEXT_OPERATION(OpenResourceFileBySpec, 961, int16_t, (const HostFileSpec* spec, int8_t permission))
DIGIEXT_OPERATION(UseResourceFile, 532, void, (int16_t reference))
DIGIEXT_OPERATION(CloseResourceFileByReference, 229, void, (int16_t reference))
// Resources of the current file: by kind and number, by kind and counted name,
// by kind and 1-based position (null when none), how many of a kind; the same
// resource answers the same handle until given back; a resource handle's number,
// kind and counted name; giving a resource back; detaching it from its file
// (it becomes a plain block the caller frees).
DIGIEXT_OPERATION(GetResource, 290, Handle, (OSType kind, int16_t id))
DIGIEXT_OPERATION(GetNamedResource, 289, Handle, (OSType kind, const unsigned char* name))
DIGIEXT_OPERATION(GetIndexedResource, 288, Handle, (OSType kind, int16_t position))
DIGIEXT_OPERATION(CountResources, 235, int16_t, (OSType kind))
DIGIEXT_OPERATION(GetResourceInfo, 316, void, (Handle resource, int16_t* id, OSType* kind, unsigned char* name))
DIGIEXT_OPERATION(ReleaseResource, 455, void, (Handle resource))
DIGIEXT_OPERATION(DetachResource, 242, void, (Handle resource))
// The host tick count: a 32-bit counter that only grows.
DIGIEXT_OPERATION(TickCount, 521, uint32_t, ())
// The host's 64-bit time counter (microseconds): it grows at every read.
DIGIEXT_OPERATION(ReadTimeCounter, 6526, void, (HostWideCounter* counter))
// Shows a counted-string message in the host's debugger.
DIGIEXT_OPERATION(DebuggerMessage, 239, void, (const unsigned char* message))
// A host file specification from a volume, a directory and a counted-string path.
DIGIEXT_OPERATION(MakeFileSpec, 955, OSErr,
                  (int16_t volume, int32_t directory, const unsigned char* path, HostFileSpec* spec))
// Counted strings: a terminated text turned into a counted string in place, and back.
DIGIEXT_OPERATION(CToCountedString, 7186, void, (char* text))
DIGIEXT_OPERATION(CountedToCString, 7187, void, (unsigned char* text))
// Relocatable blocks.
DIGIEXT_OPERATION(NewBlock, 383, Handle, (int32_t size))
DIGIEXT_OPERATION(LockBlock, 5001, void, (Handle block))
DIGIEXT_OPERATION(UnlockBlock, 5002, void, (Handle block))
DIGIEXT_OPERATION(BlockSize, 301, int32_t, (Handle block))
DIGIEXT_OPERATION(FreeBlock, 250, void, (Handle block))
// Marks a request block before it is handed to the host with some requests.
DIGIEXT_OPERATION(PrepareRequestBlock, 6057, void, (Handle block))
// Lets the host run while the plug-in waits: an event mask and a record to fill.
DIGIEXT_OPERATION(WaitForEvent, 267, uint8_t, (uint16_t mask, EventRecord* event))
// The keyboard's state: key code k is bit (k mod 8) of byte k / 8 of the map.
DIGIEXT_OPERATION(ReadKeyboardMap, 9101, void, (unsigned char map[16]))
// The host's 32-byte scratch area, shared by its plug-ins.
DIGIEXT_OPERATION(ScratchArea, 9102, void*, ())
// Gives a pointer the host allocated back to the host.
DIGIEXT_OPERATION(DisposePointer, 9103, void, (void* pointer))

// DIGIEXT_OPERATION stays defined: DigiExtDrawing.h declares further operations with it.

}  // namespace DigiExt
