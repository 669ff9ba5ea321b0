// Helpers of the DSP-card layer: handle checks, client messages, waits on the
// host's time counter, channel-format counts, 24-bit fixed-point numbers, bit
// strings, resources read as DSP words, and the guard for calls arriving
// from the card interface.
#pragma once

#include "DSI.h"
#include "HostTypes.h"

#include <cstdint>
#include <string>

// Shows the text (at most 255 characters) in the host's debugger.
void ShowDebuggerMessage(const char* text);

// True for a non-null even handle whose master pointer is non-null and even;
// otherwise shows a message in the host's debugger and answers false.
bool IsValidHandle(Handle handle);

// Sends the argument to every 'LgrP' client that takes messages, stopping at
// the first that answers an error (which is answered; -1 counts as 0).
int16_t SendDSIClientMessage(int32_t argument);

// Waits until the host's 64-bit time counter has advanced by units.
void WaitTimeUnits(uint32_t units);

// The channel count of a channel-format code (0 to 10); -7401 is thrown for
// any other code.
int16_t GetFormatChannelCount(int16_t format);
bool IsFormatWithExtraChannel(int16_t format);

// 24-bit fixed point: the integer clamped to [-0x800000, 0x7FFFFF] times 2^-23.
double Fixed24ToFloat(int32_t value);
// x times 0x800000, truncated; 0x7FFFFF at or above upper, -0x800000 below lower.
int32_t FloatToFixed24(double x, double upper, double lower);
int32_t FloatToFixed24(double x);
int32_t FloatToFixed24(float x);
// The same, rounded to the nearest integer instead of truncated.
int32_t FloatToFixed24Rounded(double x);
// The nearest integer (ties to even), from the bit pattern of x + 1.5 * 2^52.
int32_t RoundToInt(double x);
// The smaller of the two; the first when they are equal.
const int32_t& MinByValue(const int32_t& a, const int32_t& b);

// The low n bits of value as '1' and '0', most significant first (n at most
// 32), and back; a character other than '0' or '1' throws -7401.
std::string FormatBitString(uint32_t value, int n);
uint32_t ParseBitString(const char* text);

// Formats with the printf rules and hands the text to the card interface.
void DsiPrintfFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Unmask (so that they trap) or mask again the underflow and denormal
// floating-point exceptions, leaving the other control bits.
void UnmaskFloatingPointTraps();
void MaskFloatingPointTraps();

// The engine's component object for the argument, through
// "_FicGetDAEIACFUnknown@4" of the loaded "DAE.DLL"; -1 when either is missing.
intptr_t GetDAEIACFUnknown(int32_t argument);

// A resource of the plug-in's resource file read as DSP code. As words: the
// data in 3-byte groups becomes count + 2 words (count, 0, the words), each
// group least significant byte first for type 'SACD' and most significant
// first otherwise. As bytes: the size, then the bytes. Null for a missing or
// empty resource. The caller frees the block with DisposeDSPCode.
int32_t* LoadResourceWords(OSType type, int16_t id, bool asWords);
void DisposeDSPCode(int32_t* block);
// Whether the plug-in's resource file holds a 'PEN ' resource.
bool HasPENResources();

// Holds the library's group call hooks for calls that arrive from the card
// interface, while the interface version is not 0.
class GroupCallGuard {
 public:
  GroupCallGuard();
  ~GroupCallGuard();
  GroupCallGuard(const GroupCallGuard&) = delete;
  GroupCallGuard& operator=(const GroupCallGuard&) = delete;

 private:
  bool entered_;
};
