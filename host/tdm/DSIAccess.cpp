/*
 * Binds the card interface's functions by name and puts one set of calls over two ways of reaching
 * its records. In direct mode a call reads or writes the record's field itself; in accessor mode
 * it forwards to the bound function. One process-wide flag, decided at the end of binding, selects
 * the way, and most calls test it first. The questions about cards and DSPs are built on these
 * accessors, walking the interface's linked lists and comparing card types or core bits. Binding
 * therefore has to come before anything that relies on a bound function.
 */
#include "host/tdm/DSIAccess.h"

#include "host/library/errors/DAEError.h"

#include <cstring>
#include <initializer_list>

namespace {

// Also the answer in direct mode when a record or an output pointer is null, so callers see one
// failure value in both modes.
constexpr int16_t kUnbound = -1;

// The names bound, in binding order; the last one decides the access mode.
const char* const kBoundNames[] = {
    "_DsiIsDSP321@8",
    "_DsiGetDSPCardIndex@8",
    "_DsiIsPresto@8",
    "_DsiIsTDM2@8",
    "_DsiGetCardTypeFromDSP@8",
    "_DsiDSPToDriverType@8",
    "_DsiGetNextDSP@8",
    "_DsiGetDSPClient@8",
    "_DsiGetDSPClientVal@8",
    "_DsiSetDSPClientVal@8",
    "_DsiGetDSPShell@8",
    "_DsiGetDSPInfoRecord@8",
    "_DsiGetDSPCoreType@8",
    "_DsiGetNextCard@8",
    "_DsiGetCardClient@8",
    "_DsiSetCardClient@8",
    "_DsiGetCardClientVal@8",
    "_DsiSetCardClientVal@8",
    "_DsiGetCardType@8",
    "_DsiGetFirstDSPOnCard@8",
    "_DsiGetNumDSPsOnCard@8",
    "_DsiIsCardTDM2@8",
    "_DsiDoHostCommand@12",
    "_DsiDoHostCommandOnEmptyHostPort@12",
    "_DsiDoHostCommandWithDataList@28",
    "_DsiWaitHostBit@16",
    "_DsiSendLo24of32@12",
    "_DsiGetLo24ofS32@12",
    "_DsiSendLo24of32Check@16",
    "_DsiGetLo24ofS32Check@16",
    "_DsiSetHostBit@12",
    "_DsiGetHostBit@12",
    "_DsiCreateShell@4",
    "_DsiDestroyShell@4",
    "_DsiGetShellClient@8",
    "_DsiGetShellClientVal@8",
    "_DsiSetShellID@8",
    "_DsiGetShellID@8",
    "_DsiSetShellIsStandard@8",
    "_DsiSetShellMaxLocation@8",
    "_DsiSetShellDSPCode@8",
    "_DsiShellDSPCodeIsNULL@8",
    "_DsiSetShellHostCodeHandler@8",
};
// BindDSIFunctions tests the entry at kBoundCount - 1, so a name added at the end of the table
// changes which function decides the mode.
constexpr size_t kBoundCount = sizeof kBoundNames / sizeof kBoundNames[0];
static_assert(kBoundCount == 43, "the interface binds 43 names");

bool g_accessorMode = false;
HMODULE g_library = nullptr;
// Runs parallel to kBoundNames: entry i is the address found for name i, or null.
FARPROC g_bound[kBoundCount] = {};

// Proc is not checked against the name, so it must match the function's real signature. The number
// after @ is the size of the arguments in bytes under the 32-bit stdcall naming: @12 means three
// 4-byte arguments.
template <typename Proc, typename... Arguments>
int16_t CallBound(const char* name, Arguments... arguments) {
  return CallBoundDSIFunction<Proc>(name, arguments...);
}

// Card type 30 counts here, although IsDSPOnTDM2CardType leaves it out; the two sets are not
// interchangeable.
bool IsTDM2CardType(int32_t type) { return type == 25 || type == 26 || type == 28 || type == 30 || type == 31; }

int32_t CardTypeOf(DSIDSPRecord* dsp) {
  // The status is ignored: a failed direct read leaves -1, which matches none of the card types
  // compared in this layer.
  int32_t type = -1;
  GetDSPCardType(dsp, &type);
  return type;
}

}  // namespace

FARPROC GetBoundDSIFunction(const char* name) {
  for (size_t i = 0; i < kBoundCount; ++i) {
    // A linear search with a string comparison runs on each call. A name outside the table and a
    // name that was not found in the library both end as null.
    if (std::strcmp(kBoundNames[i], name) == 0) return g_bound[i];
  }
  return nullptr;
}

int32_t BindDSIFunctions() {
  g_library = LoadLibraryA(kDSILibraryName);
  if (g_library == nullptr) return DAEErrorCode::kNullPointer;
  // A missing function leaves a null entry and does not stop the binding; calls to it answer -1
  // later.
  for (size_t i = 0; i < kBoundCount; ++i) g_bound[i] = GetProcAddress(g_library, kBoundNames[i]);
  // On this failure the library stays loaded and the other entries stay bound, while the mode is
  // left as it was.
  if (g_bound[kBoundCount - 1] == nullptr) return DAEErrorCode::kNullPointer;
  // On a first binding the flag is still false, so this search reads the card records directly. It
  // also starts the driver, and a failure there leaves by exception before the mode is changed.
  if (!IsCardPresent(18)) g_accessorMode = true;
  return 0;
}

void UnbindDSIFunctions() {
  if (g_library != nullptr) FreeLibrary(g_library);
  g_library = nullptr;
}

bool IsDSIAccessorMode() { return g_accessorMode; }

void ResetDSIAccessLayer() {
  UnbindDSIFunctions();
  g_accessorMode = false;
  for (FARPROC& entry : g_bound) entry = nullptr;
}

// In direct mode the records are read by field; in accessor mode the
// interface answers.
#define DSI_READ(proc, name, record, out, field)                 \
  if (g_accessorMode) return CallBound<proc>(name, record, out); \
  if (record == nullptr || out == nullptr) return kUnbound;      \
  *out = record->field;                                          \
  return 0

// The macro supplies the whole body, returns included. In direct mode a null dsp or next answers
// -1 and writes nothing; the end of the list is status 0 with a null next.
int16_t GetNextDSP(DSIDSPRecord* dsp, DSIDSPRecord** next) {
  DSI_READ(DSIDSPNextProc, "_DsiGetNextDSP@8", dsp, next, next);
}
int16_t GetDSPCardIndex(DSIDSPRecord* dsp, int32_t* index) {
  DSI_READ(DSIDSPValueProc, "_DsiGetDSPCardIndex@8", dsp, index, index);
}
int16_t GetDSPClient(DSIDSPRecord* dsp, void** client) {
  DSI_READ(DSIDSPClientProc, "_DsiGetDSPClient@8", dsp, client, client);
}
int16_t GetDSPClientValue(DSIDSPRecord* dsp, intptr_t* value) {
  DSI_READ(DSIDSPClientValueProc, "_DsiGetDSPClientVal@8", dsp, value, clientValue);
}
int16_t GetDSPShell(DSIDSPRecord* dsp, DSIShellRecord** shell) {
  DSI_READ(DSIDSPShellProc, "_DsiGetDSPShell@8", dsp, shell, shell);
}
int16_t GetDSPCoreType(DSIDSPRecord* dsp, uint32_t* bits) {
  DSI_READ(DSIDSPCoreTypeProc, "_DsiGetDSPCoreType@8", dsp, bits, coreType);
}
int16_t GetNextCard(DSICardRecord* card, DSICardRecord** next) {
  DSI_READ(DSICardNextProc, "_DsiGetNextCard@8", card, next, next);
}
int16_t GetCardType(DSICardRecord* card, int32_t* type) {
  DSI_READ(DSICardValueProc, "_DsiGetCardType@8", card, type, type);
}
int16_t GetFirstDSPOnCard(DSICardRecord* card, DSIDSPRecord** dsp) {
  DSI_READ(DSICardFirstDSPProc, "_DsiGetFirstDSPOnCard@8", card, dsp, firstDSP);
}
int16_t GetShellClient(DSIShellRecord* shell, void** client) {
  DSI_READ(DSIShellClientProc, "_DsiGetShellClient@8", shell, client, client);
}
int16_t GetShellClientValue(DSIShellRecord* shell, intptr_t* value) {
  DSI_READ(DSIShellClientValueProc, "_DsiGetShellClientVal@8", shell, value, clientValue);
}
int16_t GetShellID(DSIShellRecord* shell, uint32_t* id) {
  DSI_READ(DSIShellGetIDProc, "_DsiGetShellID@8", shell, id, shellID);
}
#undef DSI_READ

// The counterpart of DSI_READ for setters. Only the record is checked for null; the value is
// stored as given, so a null code or handler pointer can be used to clear the field.
#define DSI_WRITE(proc, name, record, value, field)                \
  if (g_accessorMode) return CallBound<proc>(name, record, value); \
  if (record == nullptr) return kUnbound;                          \
  record->field = value;                                           \
  return 0

int16_t SetDSPClientValue(DSIDSPRecord* dsp, intptr_t value) {
  DSI_WRITE(DSIDSPSetClientValueProc, "_DsiSetDSPClientVal@8", dsp, value, clientValue);
}
int16_t SetShellID(DSIShellRecord* shell, uint32_t id) {
  DSI_WRITE(DSIShellSetIDProc, "_DsiSetShellID@8", shell, id, shellID);
}
int16_t SetShellIsStandard(DSIShellRecord* shell, uint8_t flag) {
  DSI_WRITE(DSIShellSetFlagProc, "_DsiSetShellIsStandard@8", shell, flag, isStandard);
}
int16_t SetShellMaxLocation(DSIShellRecord* shell, int32_t value) {
  DSI_WRITE(DSIShellSetValueProc, "_DsiSetShellMaxLocation@8", shell, value, maxLocation);
}
int16_t SetShellDSPCode(DSIShellRecord* shell, void* code) {
  DSI_WRITE(DSIShellSetPointerProc, "_DsiSetShellDSPCode@8", shell, code, dspCode);
}
int16_t SetShellHostCodeHandler(DSIShellRecord* shell, void* handler) {
  DSI_WRITE(DSIShellSetPointerProc, "_DsiSetShellHostCodeHandler@8", shell, handler, hostCodeHandler);
}
#undef DSI_WRITE

int16_t GetDSPCardType(DSIDSPRecord* dsp, int32_t* type) {
  if (g_accessorMode) return CallBound<DSIDSPValueProc>("_DsiGetCardTypeFromDSP@8", dsp, type);
  // The type belongs to the card, not to the DSP record, so a DSP without a card answers -1 here.
  if (dsp == nullptr || type == nullptr || dsp->card == nullptr) return kUnbound;
  *type = dsp->card->type;
  return 0;
}

int16_t GetDSPDriverType(DSIDSPRecord* dsp, int32_t* type) {
  if (g_accessorMode) return CallBound<DSIDSPValueProc>("_DsiDSPToDriverType@8", dsp, type);
  if (type == nullptr) return kUnbound;
  // In direct mode an unlisted card type still returns status 0, with -1 as the driver type. A
  // null dsp ends the same way, because CardTypeOf gives -1 for it. Callers have to look at the
  // value as well as the status: type 26 gives 0xEEC0, type 22 gives -1.
  switch (CardTypeOf(dsp)) {
    case 10:
      *type = 0x430;
      break;
    case 18:
      *type = 0xEE20;
      break;
    case 20:
      *type = 0xEE80;
      break;
    case 21:
      *type = 0xEE90;
      break;
    case 25:
    case 26:
    case 28:
    case 29:
    case 31:
      *type = 0xEEC0;
      break;
    default:
      *type = -1;
  }
  return 0;
}

int16_t GetDSPInfoRecord(DSIDSPRecord* dsp, uint8_t info[80]) {
  if (g_accessorMode) return CallBound<DSIDSPInfoProc>("_DsiGetDSPInfoRecord@8", dsp, info);
  if (dsp == nullptr || info == nullptr) return kUnbound;
  // The number of bytes copied follows the record's info field, so the caller's 80-byte buffer
  // must be at least that large.
  std::memcpy(info, &dsp->info, sizeof dsp->info);
  return 0;
}

int16_t GetDSPBusSyncAddress(DSIDSPRecord* dsp, uintptr_t* address) {
  // The address is cleared before the mode is tested, so accessor mode and a DSP without a card
  // both leave 0 behind.
  if (address == nullptr) return kUnbound;
  *address = 0;
  if (g_accessorMode) return 0;
  if (dsp == nullptr || dsp->card == nullptr) return kUnbound;
  *address = dsp->card->busSyncAddress;
  return 0;
}

int16_t CreateDSIShell(DSIShellRecord** shell) {
  // The mode also decides who allocates. A shell must be destroyed in the mode it was created in,
  // because the direct path pairs new with delete and the other path leaves both to the interface.
  if (g_accessorMode) return CallBound<DSICreateShellProc>("_DsiCreateShell@4", shell);
  if (shell == nullptr) return kUnbound;
  *shell = new DSIShellRecord{};
  return 0;
}

int16_t DestroyDSIShell(DSIShellRecord* shell) {
  if (g_accessorMode) return CallBound<DSIDestroyShellProc>("_DsiDestroyShell@4", shell);
  delete shell;
  return 0;
}

int16_t IsShellDSPCodeNull(DSIShellRecord* shell, uint8_t* flag) {
  if (g_accessorMode) return CallBound<DSIShellFlagProc>("_DsiShellDSPCodeIsNULL@8", shell, flag);
  if (shell == nullptr || flag == nullptr) return kUnbound;
  *flag = shell->dspCode == nullptr;
  return 0;
}

bool IsCardPresent(int32_t type) {
  // The driver is started before the card list is fetched, for type 29 as well.
  ThrowDAEErrorIfError(InitSADriver());
  DSICardRecord* card = GetCardList();
  if (type == 29) return IsAnyDSPTDM2();
  while (card != nullptr) {
    // Reset for each card, so a failed direct read cannot match with the type of the card before
    // it.
    int32_t cardType = -1;
    GetCardType(card, &cardType);
    if (cardType == type) return true;
    DSICardRecord* next = nullptr;
    // A failed step ends the walk, and the answer is then based on the cards seen so far.
    if (GetNextCard(card, &next) != 0) break;
    card = next;
  }
  return false;
}

namespace {

// Walks the DSP list until the test accepts one; an empty list gives false. Unlike IsCardPresent,
// it does not start the driver itself.
template <class Test>
bool AnyDSP(Test test) {
  DSIDSPRecord* dsp = GetDSPList();
  while (dsp != nullptr) {
    if (test(dsp)) return true;
    DSIDSPRecord* next = nullptr;
    if (GetNextDSP(dsp, &next) != 0) break;
    dsp = next;
  }
  return false;
}

bool AskFlag(const char* name, DSIDSPRecord* dsp) {
  uint8_t flag = 0;
  // A failed or unbound call counts as "no", the same as a zero flag.
  return CallBound<DSIDSPFlagProc>(name, dsp, &flag) == 0 && flag != 0;
}

}  // namespace

bool IsAnyDSPTDM2() { return AnyDSP(&IsDSPTDM2Class); }
bool IsAnyDSP321() { return AnyDSP(&IsDSP321); }

bool IsDSPTDM2Class(DSIDSPRecord* dsp) {
  if (g_accessorMode) return AskFlag("_DsiIsTDM2@8", dsp);
  return IsTDM2CardType(CardTypeOf(dsp));
}

bool IsDSP321(DSIDSPRecord* dsp) {
  if (g_accessorMode) return AskFlag("_DsiIsDSP321@8", dsp);
  uint32_t bits = 0;
  return GetDSPCoreType(dsp, &bits) == 0 && (bits & 0x200) != 0;
}

bool IsPrestoDSP(DSIDSPRecord* dsp) {
  if (g_accessorMode) return AskFlag("_DsiIsPresto@8", dsp);
  const int32_t type = CardTypeOf(dsp);
  int32_t index = 0;
  GetDSPCardIndex(dsp, &index);
  // On card types 28 and 31 the position on the card decides: index 2 qualifies on both, index 3
  // only on type 31. An index that cannot be read directly stays 0 and so qualifies. Accessor mode
  // does not use these rules.
  return type == 26 || (type == 28 && index < 3) || (type == 31 && index <= 3);
}

bool IsDSPOnCardType18(DSIDSPRecord* dsp) { return CardTypeOf(dsp) == 18; }
bool IsDSPOnCardType21(DSIDSPRecord* dsp) { return CardTypeOf(dsp) == 21; }

bool IsDSPOnCardType20Or21(DSIDSPRecord* dsp) {
  const int32_t type = CardTypeOf(dsp);
  return type == 20 || type == 21;
}

bool IsDSPOnTDM2CardType(DSIDSPRecord* dsp) {
  const int32_t type = CardTypeOf(dsp);
  return type == 25 || type == 26 || type == 28 || type == 31;
}

bool IsDSPOnCardType20Or21OrTDM2(DSIDSPRecord* dsp) { return IsDSPOnCardType20Or21(dsp) || IsDSPOnTDM2CardType(dsp); }

bool HasDSPCoreBit4(DSIDSPRecord* dsp) {
  uint32_t bits = 0;
  return GetDSPCoreType(dsp, &bits) == 0 && (bits & 0x10) != 0;
}

bool IsAnyTDMCardPresent() {
  for (int32_t type : {20, 21, 26, 28, 31}) {
    if (IsCardPresent(type)) return true;
  }
  // Asked last, as a question about DSPs and not cards. In direct mode it also finds types 25 and
  // 30, which the list above leaves out.
  return IsCardPresent(29);
}

bool IsCardType22Present() { return IsCardPresent(22); }
bool IsCardType15Present() { return IsCardPresent(15); }
bool IsCardType28Present() { return IsCardPresent(28); }
bool IsCardType31Present() { return IsCardPresent(31); }

bool GetDSIHostBit(DSIDSPRecord* dsp, int32_t bit) {
  // There is no direct path for host bits, so the function must be bound in both modes. False
  // means either a clear bit or a failed read.
  int32_t value = 0;
  return CallBound<DSIGetHostBitProc>("_DsiGetHostBit@12", dsp, bit, &value) == 0 && value != 0;
}

void SetDSIHostBit(DSIDSPRecord* dsp, int32_t bit, bool value) {
  CallBound<DSISetHostBitProc>("_DsiSetHostBit@12", dsp, bit, value ? 1 : 0);
}
