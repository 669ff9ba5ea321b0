// Host services the library asks for: the plug-in information service, the
// modifier keys and the host's scratch area.
#pragma once

#include <cstdint>

// The host's plug-in information service ('pisi'), cached once the host has
// answered it; null while the host does not (and asked again next time).
void* GetHostPisiService();
// Drops the cached service, so that the next call asks the host again.
void ForgetHostPisiService();

// Key code k is bit (k mod 8) of byte (k / 8) of the host's keyboard map.
bool IsKeyDown(int keyCode);
bool IsCommandKeyDown();
bool IsShiftKeyDown();
bool IsOptionKeyDown();
bool IsControlKeyDown();

// 32 bytes from or to the host's scratch area; nothing when it has none.
void ReadHostScratch(void* destination);
void WriteHostScratch(const void* source);

// Gives a pointer the host allocated back to the host.
void DisposeHostPointer(void* pointer);
