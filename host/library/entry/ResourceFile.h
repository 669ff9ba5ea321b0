// The library's resource file, opened through the host extension with the
// library's byte-order conversion.
#pragma once

#include "HostTypes.h"

#include <cstdint>

OSErr OpenPlugInResourceFile();
OSErr ClosePlugInResourceFile();

// Brings the fields of the 'thng' and 'cfrg' resources into the processor's
// byte order in place: 1 for those types, 0 (data untouched) for others and
// for a resource too short to hold the fields.
int32_t ConvertResourceByteOrder(int16_t fileReference, OSType type, int32_t size, void* data);

// Reverses the bytes from first up to (not including) last in place.
void ReverseByteRange(uint8_t* first, uint8_t* last);
