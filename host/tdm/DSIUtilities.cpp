/*
 * Collects helpers around the DSP-card interface: debugger text and client messages, fixed-point
 * and bit-string conversions, loading DSP code from resources, and a guard around group calls.
 * Host services are fetched as function pointers where they are needed and tested for null, so a
 * missing service usually means a skipped step or an empty answer. Loading code is the longest
 * path: the plug-in's resource file is opened for the scope, the resource is found by number,
 * copied into a block of 32-bit words and released, and the caller keeps the block.
 */
#include "host/tdm/DSIUtilities.h"

#include "DigiExt.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/library/resources/PlugInResourceFile.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kLoggerClient = 0x4C677250;  // 'LgrP'
constexpr int32_t kClientMessage = 1002;

}  // namespace

void ShowDebuggerMessage(const char* text) {
  unsigned char counted[256];
  // The length has to fit one byte, so longer text is cut at 255 characters. The text must not be
  // null.
  const size_t length = std::min<size_t>(std::strlen(text), 255);
  counted[0] = static_cast<unsigned char>(length);
  std::memcpy(counted + 1, text, length);
  if (DigiExt::DebuggerMessageProc show = DigiExt::DebuggerMessage()) show(counted);
}

bool IsValidHandle(Handle handle) {
  // The order matters: the handle is read through only once it is known to be non-null and even.
  // The block address it holds must pass the same two tests.
  const bool valid = handle != nullptr && (reinterpret_cast<uintptr_t>(handle) & 1) == 0 && *handle != nullptr &&
                     (reinterpret_cast<uintptr_t>(*handle) & 1) == 0;
  if (!valid) ShowDebuggerMessage(";printf \"IsValidHandle bad handle:%d\" rd0");
  return valid;
}

int16_t SendDSIClientMessage(int32_t argument) {
  for (DSIClientRecord* client = GetClientList(); client != nullptr; client = client->next) {
    if (client->kind != kLoggerClient || client->messagePort == 0) continue;
    DSIMessage message{0, client, kClientMessage, 4, argument};
    int16_t result = DsiSendMsg(&message);
    // A result of -1 counts as success, so the next logger client still gets the message; another
    // nonzero result stops the loop and is returned.
    if (result == -1) result = 0;
    if (result != 0) return result;
  }
  return 0;
}

void WaitTimeUnits(uint32_t units) {
  DigiExt::ReadTimeCounterProc read = DigiExt::ReadTimeCounter();
  if (read == nullptr) return;
  HostWideCounter now{0, 0};
  read(&now);
  const uint64_t start = (static_cast<uint64_t>(now.high) << 32) | now.low;
  const uint64_t end = start + units;
  uint64_t current = start;
  // A busy wait in the counter's own units, holding the thread until the end. The two halves are
  // joined to 64 bits so that a carry out of the low word does not disturb the comparison.
  while (current < end) {
    read(&now);
    current = (static_cast<uint64_t>(now.high) << 32) | now.low;
  }
}

int16_t GetFormatChannelCount(int16_t format) {
  static const int16_t kCounts[] = {1, 2, 3, 4, 4, 5, 6, 6, 7, 7, 8};
  // Guards the table below, which has exactly the entries 0 to 10.
  if (format < 0 || format > 10) throw CDAEError(DAEErrorCode::kUnexpected);
  return kCounts[format];
}

// These formats have one channel more than the format numbered just before them: 6 against 5, 7
// against 6 and 8 against 7.
bool IsFormatWithExtraChannel(int16_t format) { return format == 6 || format == 8 || format == 10; }

double Fixed24ToFloat(int32_t value) {
  if (value < -0x800000) value = -0x800000;
  if (value > 0x7FFFFF) value = 0x7FFFFF;
  return value * (1.0 / 8388608.0);
}

// The limits are compared with x before scaling, not with the scaled result. Between them the
// fraction is dropped toward zero; 0.5 gives 4194304.
int32_t FloatToFixed24(double x, double upper, double lower) {
  if (x >= upper) return 0x7FFFFF;
  if (x < lower) return -0x800000;
  // NaN passes both limit tests, since comparisons with it are false; the negated test below
  // catches it and gives INT32_MIN.
  const double scaled = x * 8388608.0;
  // Outside the 32-bit range the conversion is undefined: hold it at the ends.
  if (!(scaled > -2147483649.0)) return INT32_MIN;
  if (!(scaled < 2147483648.0)) return INT32_MAX;
  return static_cast<int32_t>(scaled);
}

int32_t FloatToFixed24(double x) { return FloatToFixed24(x, 2147483647.0, -2147483648.0); }
int32_t FloatToFixed24(float x) { return FloatToFixed24(static_cast<double>(x)); }

int32_t FloatToFixed24Rounded(double x) {
  if (x >= 2147483647.0) return 0x7FFFFF;
  if (x < -2147483648.0) return -0x800000;
  return RoundToInt(x * 8388608.0);
}

int32_t RoundToInt(double x) {
  // At this size a double's last place is worth 1, so the addition itself rounds, and the low 32
  // bits hold the integer in two's complement. In the default rounding mode halves go to the even
  // number: 2.5 gives 2, 3.5 gives 4. Results beyond 32 bits keep only their low bits.
  const double shifted = x + 6755399441055744.0;  // 1.5 * 2^52
  uint64_t bits;
  std::memcpy(&bits, &shifted, sizeof bits);
  return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

// Returns a reference to one of its arguments, a when they are equal, so the result must not
// outlive them.
const int32_t& MinByValue(const int32_t& a, const int32_t& b) { return b < a ? b : a; }

std::string FormatBitString(uint32_t value, int n) {
  // A shift by 32 or more would be undefined. 5 with n = 4 gives 0101; n of 0 or less gives empty
  // text.
  if (n > 32) n = 32;
  std::string text;
  for (int bit = n - 1; bit >= 0; --bit) text += ((value >> bit) & 1) ? '1' : '0';
  return text;
}

uint32_t ParseBitString(const char* text) {
  uint32_t value = 0;
  for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
    if (*c != '0' && *c != '1') throw CDAEError(DAEErrorCode::kUnexpected);
    // Highest bit first, so 0101 gives 5. Beyond 32 digits the earliest ones are shifted out; null
    // or empty text gives 0.
    value = (value << 1) | static_cast<uint32_t>(*c - '0');
  }
  return value;
}

void DsiPrintfFormatted(const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  DsiPrintf(text);
}

// The SSE control register's exception masks: denormal (0x0100) and
// underflow (0x0800).
constexpr unsigned kDenormalAndUnderflowMasks = 0x0100u | 0x0800u;

// A cleared mask bit lets the exception trap. The register belongs to the thread, so other threads
// are not affected.
void UnmaskFloatingPointTraps() { _mm_setcsr(_mm_getcsr() & ~kDenormalAndUnderflowMasks); }
void MaskFloatingPointTraps() { _mm_setcsr(_mm_getcsr() | kDenormalAndUnderflowMasks); }

intptr_t GetDAEIACFUnknown(int32_t argument) {
  typedef intptr_t (*GetUnknownProc)(int32_t);
  // Finds the engine only if it is already loaded, and adds no reference to it.
  HMODULE engine = GetModuleHandleA("DAE.DLL");
  FARPROC entry = engine != nullptr ? GetProcAddress(engine, "_FicGetDAEIACFUnknown@4") : nullptr;
  if (entry == nullptr) return -1;
  return reinterpret_cast<GetUnknownProc>(reinterpret_cast<void (*)()>(entry))(argument);
}

namespace {

// The resource of the current file with that kind and number, or null.
Handle FindResourceByNumber(OSType type, int16_t id) {
  DigiExt::CountResourcesProc count = DigiExt::CountResources();
  DigiExt::GetIndexedResourceProc byPosition = DigiExt::GetIndexedResource();
  DigiExt::GetResourceInfoProc info = DigiExt::GetResourceInfo();
  if (count == nullptr || byPosition == nullptr || info == nullptr) return nullptr;
  // Positions count from 1. Candidates that do not match are released on the way; the match is
  // returned unreleased for the caller to free.
  for (int16_t position = 1; position <= count(type); ++position) {
    Handle candidate = byPosition(type, position);
    if (candidate == nullptr) continue;
    int16_t number = 0;
    OSType kind = 0;
    unsigned char name[256];
    info(candidate, &number, &kind, name);
    if (number == id) return candidate;
    if (DigiExt::ReleaseResourceProc release = DigiExt::ReleaseResource()) release(candidate);
  }
  return nullptr;
}

int32_t* CopyAsDSPCode(OSType type, const uint8_t* data, int32_t size, bool asWords) {
  if (!asWords) {
    // Byte form: the size in bytes, then the data padded with zeros to whole words. 5 bytes take 1
    // + 2 words.
    auto* block = new (std::nothrow) int32_t[1 + (static_cast<size_t>(size) + 3) / 4]();
    if (block == nullptr) return nullptr;
    block[0] = size;
    std::memcpy(block + 1, data, static_cast<size_t>(size));
    return block;
  }
  // Word form: the group count, a zero, then one word for each 3 bytes. 7 bytes give 2 groups, and
  // the leftover byte is dropped.
  const int32_t count = size / 3;
  auto* block = new (std::nothrow) int32_t[static_cast<size_t>(count) + 2];
  if (block == nullptr) return nullptr;
  block[0] = count;
  block[1] = 0;
  const bool leastFirst = type == MakeOSType('S', 'A', 'C', 'D');
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* group = data + 3 * i;
    // The bytes 01 02 03 become 0x030201 for 'SACD' and 0x010203 otherwise; the top byte stays 0.
    block[2 + i] =
        leastFirst ? (group[2] << 16) | (group[1] << 8) | group[0] : (group[0] << 16) | (group[1] << 8) | group[2];
  }
  return block;
}

}  // namespace

int32_t* LoadResourceWords(OSType type, int16_t id, bool asWords) {
  CPlugInResourceFileScope scope;
  Handle resource = FindResourceByNumber(type, id);
  if (resource == nullptr) return nullptr;
  // Detached first, because the block is freed below, and locked while its address is in use for
  // the copy.
  if (DigiExt::DetachResourceProc detach = DigiExt::DetachResource()) detach(resource);
  if (DigiExt::LockBlockProc lock = DigiExt::LockBlock()) lock(resource);
  DigiExt::BlockSizeProc sizeOf = DigiExt::BlockSize();
  const int32_t size = sizeOf != nullptr ? sizeOf(resource) : 0;
  int32_t* block = size >= 1 && *resource != nullptr
                       ? CopyAsDSPCode(type, reinterpret_cast<const uint8_t*>(*resource), size, asWords)
                       : nullptr;
  if (DigiExt::UnlockBlockProc unlock = DigiExt::UnlockBlock()) unlock(resource);
  if (DigiExt::FreeBlockProc free = DigiExt::FreeBlock()) free(resource);
  return block;
}

// Pairs with the new[] in CopyAsDSPCode; null is allowed.
void DisposeDSPCode(int32_t* block) { delete[] block; }

bool HasPENResources() {
  CPlugInResourceFileScope scope;
  DigiExt::CountResourcesProc count = DigiExt::CountResources();
  return count != nullptr && count(MakeOSType('P', 'E', 'N', ' ')) > 0;
}

GroupCallGuard::GroupCallGuard() : entered_(false) {
  CProcessGroupInterface* group = GetLibraryGroup();
  if (GetInterfaceVersion() != 0 && group != nullptr) {
    group->EnterCall();
    // Remembered so that the destructor leaves only a call that was entered, even if the version
    // or group has changed meanwhile.
    entered_ = true;
  }
}

GroupCallGuard::~GroupCallGuard() {
  CProcessGroupInterface* group = GetLibraryGroup();
  if (entered_ && group != nullptr) group->LeaveCall();
}
