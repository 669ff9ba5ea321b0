// Reading and writing the registers a DSP card maps into memory (its host
// port, its bus-sync register), under the names Windows gives such accesses.
// On the card each is one volatile access of its width; the card interface
// stand-in (DSI.dll) is where its cards' registers behave like an idle DSP
// (see platform/README.md). An address that no card maps is plain memory.
#pragma once

#include "HostTypes.h"

extern "C" {
UCHAR READ_REGISTER_UCHAR(volatile UCHAR* address);
void WRITE_REGISTER_UCHAR(volatile UCHAR* address, UCHAR value);
ULONG READ_REGISTER_ULONG(volatile ULONG* address);
void WRITE_REGISTER_ULONG(volatile ULONG* address, ULONG value);
}
