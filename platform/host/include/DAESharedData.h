// The host engine's shared-data service: a tree of names with 32-bit ids,
// listeners that receive the tokens addressed to a name, and the tokens
// themselves, queued on the listener's task until the plug-in takes them.
#pragma once

#include "HostTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// A token as the service passes it: a fixed head and a payload whose use
// depends on the token's type and subtype. Values are in native order.
struct SFicSDSToken {
  uint32_t addressee;    // name id the token is addressed to
  OSType type;           // 'CURV', 'GETV', 'SETV'
  OSType subType;        // 'CAVL', 'CHIL', 'CTCH', 'GIAC'
  OSType manufacturer;   // 'DGDN'
  OSType protocol;       // 'Ctrl'
  uint32_t sender;       // name id of the sender
  uint32_t reserved[2];  // 0
  uint32_t unused;       // not set
  uint16_t size;         // bytes of the record in use, head included
  uint8_t payload[18];

  int16_t PayloadShort(size_t offset) const {
    int16_t value;
    std::memcpy(&value, payload + offset, sizeof value);
    return value;
  }
  int32_t PayloadLong(size_t offset) const {
    int32_t value;
    std::memcpy(&value, payload + offset, sizeof value);
    return value;
  }
  void SetPayloadShort(size_t offset, int16_t value) { std::memcpy(payload + offset, &value, sizeof value); }
  void SetPayloadLong(size_t offset, int32_t value) { std::memcpy(payload + offset, &value, sizeof value); }
};
static_assert(offsetof(SFicSDSToken, type) == 4, "token layout");
static_assert(offsetof(SFicSDSToken, sender) == 20, "token layout");
static_assert(offsetof(SFicSDSToken, size) == 36, "token layout");
static_assert(offsetof(SFicSDSToken, payload) == 38, "token layout");
static_assert(sizeof(SFicSDSToken) == 56, "token layout");

// Payload offsets (from the payload's start, byte 38 of the record).
constexpr size_t kTokenValueOffset = 0;             // value tokens: the 32-bit value
constexpr size_t kTokenTouchStateOffset = 0;        // touch token: 16-bit state
constexpr size_t kTokenTouchValueOffset = 2;        // touch token: 32-bit 1
constexpr size_t kTokenHighlightOnOffset = 0;       // highlight token: 16-bit on flag
constexpr size_t kTokenHighlightCodeOffset = 2;     // 16-bit second code
constexpr size_t kTokenHighlightNameOffset = 4;     // name, up to the colour
constexpr size_t kTokenHighlightNameLength = 12;    // bytes 42 to 53
constexpr size_t kTokenHighlightColourOffset = 16;  // 16-bit colour at 54

// Record sizes the plug-in sets.
constexpr uint16_t kValueTokenSize = 42;
constexpr uint16_t kTouchTokenSize = 44;
constexpr uint16_t kGestureTokenSize = 38;

// Results of the service.
constexpr OSErr kSharedDataNameInUse = -20001;
constexpr OSErr kSharedDataNoSuchName = -20002;
constexpr OSErr kSharedDataBadObject = -20003;

extern "C" {

// Names: a child of a parent id (0: the root). Reserving a name the parent
// already has answers kSharedDataNameInUse; freeing with a null name frees
// the parent itself with everything under it.
OSErr FicSDSReserveName(uint32_t parent, const char* name, uint32_t* id);
OSErr FicSDSGetNameId(uint32_t parent, const char* name, uint32_t* id);
OSErr FicSDSFreeName(uint32_t parent, const char* name);

// Listener settings (the listener is an object of standard type 56).
OSErr FicSDSSetListenerName(void* listener, uint32_t name, int32_t flags);
OSErr FicSDSSetListenerType(void* listener, OSType type);
OSErr FicSDSSetListenerSubType(void* listener, OSType subType);
OSErr FicSDSSetListenerGoal(void* listener, int32_t goal);
OSErr FicSDSSetListenerCriticalFlag(void* listener, uint8_t critical);
OSErr FicSDSSetListenerLatestFlag(void* listener, uint8_t latestOnly);
OSErr FicSDSSetListenerTaskVal(void* listener, void* taskValue);
OSErr FicSDSSetListenerTask(void* listener, void* task);
OSErr FicSDSSetListenerProtocol(void* listener, OSType protocol);
OSErr FicSDSSetListenerManufacturer(void* listener, OSType manufacturer);

// Sends a token: every listener of the addressee with the token's type,
// subtype, protocol and manufacturer gets a copy queued on its task.
OSErr FicSDSDispatchToken(const SFicSDSToken* token);
// The task's oldest token with the listener that took it and its task value;
// a null token when none waits. The token is the plug-in's until it gives it
// back with FicSDSDoneWithToken.
OSErr FicSDSGetTokenAndTaskVal(void* task, void** listener, void** taskValue, SFicSDSToken** token);
OSErr FicSDSDoneWithToken(SFicSDSToken* token);
// Lets the host's personality run during the plug-in's idle.
void FicPersonalityDoIdle();
}
