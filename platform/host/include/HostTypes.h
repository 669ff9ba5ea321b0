// The host's basic types and the records the plug-in and the host share.
// Records without pointers keep the host's exact byte layout; the checks
// below hold it.
#pragma once

#include <unknwn.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>

// A four-character code: the first character is the most significant byte.
typedef uint32_t OSType;
constexpr OSType MakeOSType(char a, char b, char c, char d) {
  return (static_cast<OSType>(static_cast<unsigned char>(a)) << 24) |
         (static_cast<OSType>(static_cast<unsigned char>(b)) << 16) |
         (static_cast<OSType>(static_cast<unsigned char>(c)) << 8) | static_cast<OSType>(static_cast<unsigned char>(d));
}

// A host result: 0 is success, negative values are errors.
typedef int16_t OSErr;

// A relocatable host memory block: the address of the block's master pointer.
typedef char** Handle;

#pragma pack(push, 2)

struct Rect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
static_assert(sizeof(Rect) == 8, "Rect is 8 bytes");

struct Point {
  int16_t v;
  int16_t h;
};
static_assert(sizeof(Point) == 4, "Point is 4 bytes");

struct EventRecord {
  uint16_t what;
  uint32_t message;
  uint32_t when;
  Point where;
  uint16_t modifiers;  // 0x0200: shift
};
static_assert(sizeof(EventRecord) == 16, "EventRecord is 16 bytes");
static_assert(offsetof(EventRecord, message) == 2 && offsetof(EventRecord, when) == 6 &&
                  offsetof(EventRecord, where) == 10 && offsetof(EventRecord, modifiers) == 14,
              "EventRecord keeps the host's layout");

#pragma pack(pop)

struct SFicTimeCodeInfo {
  uint32_t first;
  uint32_t second;
};
static_assert(sizeof(SFicTimeCodeInfo) == 8, "SFicTimeCodeInfo is two words");

struct SFicPlugInStemFormats {
  int32_t formats[3];
};
static_assert(sizeof(SFicPlugInStemFormats) == 12, "SFicPlugInStemFormats is three words");

// A plug-in specification: copied whole; its fields are the host's.
struct SFicPlugInSpec {
  uint8_t bytes[52];
};
static_assert(sizeof(SFicPlugInSpec) == 52, "SFicPlugInSpec is 52 bytes");

// A host file specification: volume, directory and counted-string name.
struct HostFileSpec {
  int16_t volume;
  int32_t directory;
  unsigned char name[256];
};

// Records and objects the plug-in receives by pointer and this build does not
// look into yet.
struct SFicPlugInChunk;
struct SFicPlugInStemInfo;
struct SFicAutoTimeRampData;
struct SFicTDMAutoElem;
struct SFileList;
struct SASPRegion;
struct OpaqueGrafPtr;
typedef int32_t EMeterType;
typedef int32_t EMeterOrientation;

// The host's component interfaces: reference counted and queried as COM-style
// interfaces are.
struct IACFUnknown : IUnknown {
 protected:
  ~IACFUnknown() = default;
};

// The host's callback, handed to the plug-in with routine selector 14: a
// request code, a component reference (always null) and a block holding the
// request's values.
typedef OSErr (*HostCallbackProc)(int16_t request, void* component, Handle block);
