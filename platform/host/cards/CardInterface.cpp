// The DSP-card interface: no cards unless a test offers some. Its functions
// bound by decorated name are exported through the stand-in's name table.
#include "DSI.h"
#include "hostdriver/Cards.h"
#include "platform/host/LibraryName.h"
#include "platform/host/cards/CardState.h"

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>

namespace {

using HostCards::GetState;

// Atomic because the accessors below count without taking the state's mutex, while the host-port
// functions count with it held.
std::atomic<int> g_boundCalls{0};

// The success path of the accessors: `return Count();` records the call and answers 0 in one step.
// Calls refused with kParameterError return earlier and so are not counted.
int16_t Count() {
  HostCards::CountBoundCall();
  return 0;
}

constexpr int16_t kParameterError = -50;

// The accessors: each checks its record and answers from its fields.
int16_t IsDSP321(DSIDSPRecord* dsp, uint8_t* flag) {
  if (!dsp || !flag) return kParameterError;
  *flag = (dsp->coreType & 0x200) != 0;
  return Count();
}
int16_t GetDSPCardIndex(DSIDSPRecord* dsp, int32_t* index) {
  if (!dsp || !index) return kParameterError;
  *index = dsp->index;
  return Count();
}
// Reads the record unchecked, so callers test it for null first. A DSP without a card gives -1,
// which matches none of the types compared below: the flags become 0 and DSPToDriverType takes its
// default.
int16_t CardTypeOf(DSIDSPRecord* dsp) { return dsp->card ? static_cast<int16_t>(dsp->card->type) : -1; }
int16_t IsPresto(DSIDSPRecord* dsp, uint8_t* flag) {
  if (!dsp || !flag) return kParameterError;
  // Two of the types also depend on the DSP's place on its card. Index 3 gives 1 on type 31 but 0
  // on type 28, whose last accepted index is 2.
  const int type = CardTypeOf(dsp);
  *flag = type == 26 || (type == 28 && dsp->index < 3) || (type == 31 && dsp->index <= 3);
  return Count();
}
int16_t IsTDM2(DSIDSPRecord* dsp, uint8_t* flag) {
  if (!dsp || !flag) return kParameterError;
  // This set is not the one DSPToDriverType groups together: type 30 is in here and not there,
  // type 29 there and not here. IsCardTDM2 repeats the list for a card record, so the two must
  // change together.
  const int type = CardTypeOf(dsp);
  *flag = type == 25 || type == 26 || type == 28 || type == 30 || type == 31;
  return Count();
}
int16_t GetCardTypeFromDSP(DSIDSPRecord* dsp, int32_t* type) {
  if (!dsp || !type) return kParameterError;
  *type = CardTypeOf(dsp);
  return Count();
}
int16_t DSPToDriverType(DSIDSPRecord* dsp, int32_t* type) {
  if (!dsp || !type) return kParameterError;
  // A type without a case, including the -1 of a DSP without a card, is still a successful call:
  // the caller sees 0 as the result and -1 in `type`.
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
  return Count();
}
// OfferCards links the DSPs of all cards into one chain, so the next DSP may sit on another card.
// The last one answers null.
int16_t GetNextDSP(DSIDSPRecord* dsp, DSIDSPRecord** next) {
  if (!dsp || !next) return kParameterError;
  *next = dsp->next;
  return Count();
}
int16_t GetDSPClient(DSIDSPRecord* dsp, void** client) {
  if (!dsp || !client) return kParameterError;
  *client = dsp->client;
  return Count();
}
int16_t GetDSPClientVal(DSIDSPRecord* dsp, intptr_t* value) {
  if (!dsp || !value) return kParameterError;
  *value = dsp->clientValue;
  return Count();
}
int16_t SetDSPClientVal(DSIDSPRecord* dsp, intptr_t value) {
  if (!dsp) return kParameterError;
  dsp->clientValue = value;
  return Count();
}
int16_t GetDSPShell(DSIDSPRecord* dsp, DSIShellRecord** shell) {
  if (!dsp || !shell) return kParameterError;
  *shell = dsp->shell;
  return Count();
}
int16_t GetDSPInfoRecord(DSIDSPRecord* dsp, uint8_t* info) {
  if (!dsp || !info) return kParameterError;
  // Copies the raw bytes of the record, so the caller's buffer must have room for sizeof dsp->info
  // bytes; the size is not passed and cannot be checked here.
  std::memcpy(info, &dsp->info, sizeof dsp->info);
  return Count();
}
int16_t GetDSPCoreType(DSIDSPRecord* dsp, uint32_t* bits) {
  if (!dsp || !bits) return kParameterError;
  *bits = dsp->coreType;
  return Count();
}
int16_t GetNextCard(DSICardRecord* card, DSICardRecord** next) {
  if (!card || !next) return kParameterError;
  *next = card->next;
  return Count();
}
// Nothing is stored for a card's client. The two setters check the card, count the call and drop
// the value, and the two getters answer null and 0 whatever was set before.
int16_t CardClient(DSICardRecord* card, void** client) {
  if (!card || !client) return kParameterError;
  *client = nullptr;
  return Count();
}
int16_t SetCardClient(DSICardRecord* card, void*) { return card ? Count() : kParameterError; }
int16_t CardClientVal(DSICardRecord* card, intptr_t* value) {
  if (!card || !value) return kParameterError;
  *value = 0;
  return Count();
}
int16_t SetCardClientVal(DSICardRecord* card, intptr_t) { return card ? Count() : kParameterError; }
int16_t GetCardType(DSICardRecord* card, int32_t* type) {
  if (!card || !type) return kParameterError;
  *type = card->type;
  return Count();
}
int16_t GetFirstDSPOnCard(DSICardRecord* card, DSIDSPRecord** dsp) {
  if (!card || !dsp) return kParameterError;
  *dsp = card->firstDSP;
  return Count();
}
int16_t GetNumDSPsOnCard(DSICardRecord* card, int32_t* count) {
  if (!card || !count) return kParameterError;
  *count = 0;
  // Relies on OfferCards placing the DSPs of one card next to each other: the walk ends at the
  // first DSP of another card. With two cards of 2 and 3 DSPs, the first card stops at the third
  // record and answers 2. A card without DSPs has a null firstDSP and answers 0.
  for (DSIDSPRecord* dsp = card->firstDSP; dsp && dsp->card == card; dsp = dsp->next) ++*count;
  return Count();
}
int16_t IsCardTDM2(DSICardRecord* card, uint8_t* flag) {
  if (!card || !flag) return kParameterError;
  *flag = card->type == 25 || card->type == 26 || card->type == 28 || card->type == 30 || card->type == 31;
  return Count();
}
int16_t CreateShell(DSIShellRecord** shell) {
  if (!shell) return kParameterError;
  *shell = new DSIShellRecord{};
  // The set remembers which shells exist, and DestroyShell accepts nothing outside it. The caller
  // keeps the shell until it passes it there.
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().shells.insert(*shell);
  return Count();
}
int16_t DestroyShell(DSIShellRecord* shell) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  // Erasing doubles as the ownership test. A pointer that is not in the set, such as a shell
  // already destroyed, is refused before the delete, which would otherwise free it twice.
  if (GetState().shells.erase(shell) == 0) return kParameterError;
  delete shell;
  return Count();
}
int16_t GetShellClient(DSIShellRecord* shell, void** client) {
  if (!shell || !client) return kParameterError;
  *client = shell->client;
  return Count();
}
int16_t GetShellClientVal(DSIShellRecord* shell, intptr_t* value) {
  if (!shell || !value) return kParameterError;
  *value = shell->clientValue;
  return Count();
}
int16_t SetShellID(DSIShellRecord* shell, uint32_t id) {
  if (!shell) return kParameterError;
  shell->shellID = id;
  return Count();
}
int16_t GetShellID(DSIShellRecord* shell, uint32_t* id) {
  if (!shell || !id) return kParameterError;
  *id = shell->shellID;
  return Count();
}
int16_t SetShellIsStandard(DSIShellRecord* shell, uint8_t flag) {
  if (!shell) return kParameterError;
  shell->isStandard = flag;
  return Count();
}
int16_t SetShellMaxLocation(DSIShellRecord* shell, int32_t value) {
  if (!shell) return kParameterError;
  shell->maxLocation = value;
  return Count();
}
int16_t SetShellDSPCode(DSIShellRecord* shell, void* code) {
  if (!shell) return kParameterError;
  shell->dspCode = code;
  return Count();
}
// Reports on the pointer last stored by SetShellDSPCode; the code itself is not looked at.
int16_t ShellDSPCodeIsNULL(DSIShellRecord* shell, uint8_t* flag) {
  if (!shell || !flag) return kParameterError;
  *flag = shell->dspCode == nullptr;
  return Count();
}
int16_t SetShellHostCodeHandler(DSIShellRecord* shell, void* handler) {
  if (!shell) return kParameterError;
  shell->hostCodeHandler = handler;
  return Count();
}

// Erases a function's type so that differing signatures fit in one table. The step through void
// (*)() keeps compilers from warning about a cast between unlike function types. Whoever takes an
// address from the table must cast it back to the real signature before calling.
template <typename Proc>
FARPROC Export(Proc proc) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

extern "C" {
// The table is reached inside the library by a hidden name, so that another
// stand-in library exporting its own table cannot take its place.
__attribute__((visibility("hidden"))) Win32NamedExport TracewellDSINameTable[] = {
    {"_DsiIsDSP321@8", Export(&IsDSP321)},
    {"_DsiGetDSPCardIndex@8", Export(&GetDSPCardIndex)},
    {"_DsiIsPresto@8", Export(&IsPresto)},
    {"_DsiIsTDM2@8", Export(&IsTDM2)},
    {"_DsiGetCardTypeFromDSP@8", Export(&GetCardTypeFromDSP)},
    {"_DsiDSPToDriverType@8", Export(&DSPToDriverType)},
    {"_DsiGetNextDSP@8", Export(&GetNextDSP)},
    {"_DsiGetDSPClient@8", Export(&GetDSPClient)},
    {"_DsiGetDSPClientVal@8", Export(&GetDSPClientVal)},
    {"_DsiSetDSPClientVal@8", Export(&SetDSPClientVal)},
    {"_DsiGetDSPShell@8", Export(&GetDSPShell)},
    {"_DsiGetDSPInfoRecord@8", Export(&GetDSPInfoRecord)},
    {"_DsiGetDSPCoreType@8", Export(&GetDSPCoreType)},
    {"_DsiGetNextCard@8", Export(&GetNextCard)},
    {"_DsiGetCardClient@8", Export(&CardClient)},
    {"_DsiSetCardClient@8", Export(&SetCardClient)},
    {"_DsiGetCardClientVal@8", Export(&CardClientVal)},
    {"_DsiSetCardClientVal@8", Export(&SetCardClientVal)},
    {"_DsiGetCardType@8", Export(&GetCardType)},
    {"_DsiGetFirstDSPOnCard@8", Export(&GetFirstDSPOnCard)},
    {"_DsiGetNumDSPsOnCard@8", Export(&GetNumDSPsOnCard)},
    {"_DsiIsCardTDM2@8", Export(&IsCardTDM2)},
    {"_DsiDoHostCommand@12", Export(&HostCards::DoHostCommand)},
    {"_DsiDoHostCommandOnEmptyHostPort@12", Export(&HostCards::DoHostCommandOnEmptyHostPort)},
    {"_DsiDoHostCommandWithDataList@28", Export(&HostCards::DoHostCommandWithDataList)},
    {"_DsiWaitHostBit@16", Export(&HostCards::WaitHostBit)},
    {"_DsiSendLo24of32@12", Export(&HostCards::SendLo24of32)},
    {"_DsiGetLo24ofS32@12", Export(&HostCards::GetLo24ofS32)},
    {"_DsiSendLo24of32Check@16", Export(&HostCards::SendLo24of32Check)},
    {"_DsiGetLo24ofS32Check@16", Export(&HostCards::GetLo24ofS32Check)},
    {"_DsiSetHostBit@12", Export(&HostCards::SetHostBit)},
    {"_DsiGetHostBit@12", Export(&HostCards::GetHostBit)},
    {"_DsiCreateShell@4", Export(&CreateShell)},
    {"_DsiDestroyShell@4", Export(&DestroyShell)},
    {"_DsiGetShellClient@8", Export(&GetShellClient)},
    {"_DsiGetShellClientVal@8", Export(&GetShellClientVal)},
    {"_DsiSetShellID@8", Export(&SetShellID)},
    {"_DsiGetShellID@8", Export(&GetShellID)},
    {"_DsiSetShellIsStandard@8", Export(&SetShellIsStandard)},
    {"_DsiSetShellMaxLocation@8", Export(&SetShellMaxLocation)},
    {"_DsiSetShellDSPCode@8", Export(&SetShellDSPCode)},
    {"_DsiShellDSPCodeIsNULL@8", Export(&ShellDSPCodeIsNULL)},
    {"_DsiSetShellHostCodeHandler@8", Export(&SetShellHostCodeHandler)},
    {nullptr, nullptr},
};
// A second, exported name for the same storage, not a copy: an address withheld in the table is
// also gone when seen through this name. The bound is computed from the table, so added entries
// need no change here, and it includes the closing null entry.
__attribute__((visibility("default"), alias("TracewellDSINameTable"))) extern Win32NamedExport
    Win32StandInNameTable[sizeof TracewellDSINameTable / sizeof TracewellDSINameTable[0]];
}

namespace {

// Each name's own address, kept while a test withholds it.
std::vector<std::pair<Win32NamedExport*, FARPROC>>& Withheld() {
  // Allocated on first use and not destroyed, so it stays usable during static initialisation and
  // while other static objects are being torn down.
  static auto* withheld = new std::vector<std::pair<Win32NamedExport*, FARPROC>>;
  return *withheld;
}

// Exists for its constructor, which runs with the library's static initialisation and so ties the
// library name to the table without a call from the test.
struct NameAtLoad {
  NameAtLoad() { HostStandIn::MapOwnName(kDSILibraryName, &TracewellDSINameTable); }
} nameAtLoad;

}  // namespace

// Answers what SetInitSADriverResult stored, or 0 after ResetCards. Like the other functions
// exported by plain name here, it does not add to the bound-call count.
extern "C" int16_t InitSADriver() {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  return GetState().initResult;
}

// Gives the head of the list; the caller follows `next` from there, without the lock. The records
// live until the next OfferCards or ResetCards, after which pointers kept from here dangle.
extern "C" DSICardRecord* GetCardList() {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  return GetState().cards.empty() ? nullptr : &GetState().cards.front();
}

extern "C" DSIDSPRecord* GetDSPList() {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  return GetState().dsps.empty() ? nullptr : &GetState().dsps.front();
}

extern "C" DSIClientRecord* GetClientList() {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  return GetState().clients.empty() ? nullptr : &GetState().clients.front();
}

extern "C" DSIShellRecord* GetShellList() { return HostTestDriver::StandardShell(); }

// The message is recorded before its client is looked up, so a test also sees messages sent to an
// unknown client, which are answered with kParameterError. A null message leaves no record.
extern "C" int16_t DsiSendMsg(DSIMessage* message) {
  if (message == nullptr) return kParameterError;
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().sent.push_back({message->client, message->what, message->size, message->argument});
  for (size_t i = 0; i < GetState().clients.size(); ++i) {
    // Clients are recognised by the address of their record, and the position found selects the
    // answer. That works because AddDSIClient appends to both containers together.
    if (&GetState().clients[i] == message->client) return GetState().clientAnswers[i];
  }
  return kParameterError;
}

extern "C" void DsiPrintf(const char* text) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().printed.push_back(text != nullptr ? text : "");
}

namespace HostCards {

State& GetState() {
  static State* state = new State;  // outlives every plug-in's static destructors
  return *state;
}

// Must not take the state's mutex: the host-port functions call this while holding it, and
// std::mutex cannot be locked twice by one thread.
void CountBoundCall() { ++g_boundCalls; }

}  // namespace HostCards

namespace HostTestDriver {

// Replaces the whole installation rather than adding to it. Ports are keyed by DSP address, so
// they are dropped along with the records; otherwise a new DSP at a reused address could inherit
// old replies and calls.
void OfferCards(const std::vector<OfferedCard>& offered) {
  HostCards::State& state = GetState();
  std::lock_guard<std::mutex> lock(state.mutex);
  HostCards::ForgetHostPorts();
  state.cards.clear();
  state.busSyncs.clear();
  state.dsps.clear();
  for (const OfferedCard& card : offered) {
    // The containers are deques because push_back leaves references to their elements valid.
    // `record`, the card pointers in the DSPs and the bus sync address all depend on that; a
    // vector would move the elements as it grew.
    state.cards.push_back(DSICardRecord{nullptr, card.type, nullptr, 0});
    DSICardRecord& record = state.cards.back();
    if (card.busSync) {
      state.busSyncs.emplace_back();
      record.busSyncAddress = reinterpret_cast<uintptr_t>(&state.busSyncs.back().word);
    }
    for (int i = 0; i < card.dspCount; ++i) {
      // The index restarts at 0 on each card. The record must be in its final place before
      // MakeRegisters, which uses its address as the key of the port.
      state.dsps.push_back(DSIDSPRecord{nullptr, nullptr, 0, &record, i, nullptr, {}, card.coreType});
      HostCards::MakeRegisters(state.dsps.back());
      if (i == 0) record.firstDSP = &state.dsps.back();
    }
  }
  // Linked once everything is in place. Writing the test as i + 1 < size() keeps it correct for an
  // empty list, where size() - 1 would wrap around to a huge number.
  for (size_t i = 0; i + 1 < state.cards.size(); ++i) state.cards[i].next = &state.cards[i + 1];
  for (size_t i = 0; i + 1 < state.dsps.size(); ++i) state.dsps[i].next = &state.dsps[i + 1];
}

// Clears the address and leaves the name, so the table keeps its length and its end mark. An entry
// already withheld has a null address and is skipped; saving it again would make RestoreDSINames
// put back null. An unknown name changes nothing.
void WithholdDSIName(const std::string& name) {
  for (Win32NamedExport* entry = TracewellDSINameTable; entry->name != nullptr; ++entry) {
    if (name == entry->name && entry->address != nullptr) {
      Withheld().push_back({entry, entry->address});
      entry->address = nullptr;
    }
  }
}

void RestoreDSINames() {
  for (auto& withheld : Withheld()) withheld.first->address = withheld.second;
  Withheld().clear();
}

void SetInitSADriverResult(int16_t result) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().initResult = result;
}

void AddDSIClient(uint32_t kind, intptr_t messagePort, int16_t answer) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().clients.push_back(DSIClientRecord{nullptr, kind, messagePort});
  GetState().clientAnswers.push_back(answer);
  // The record that was last now needs a successor, so the chain is linked again from the start.
  // Earlier clients keep their addresses, since push_back on a deque does not move them.
  for (size_t i = 0; i + 1 < GetState().clients.size(); ++i) GetState().clients[i].next = &GetState().clients[i + 1];
}

// Returns a copy made under the lock, so the caller can walk it while further messages arrive.
std::vector<SentMessage> SentDSIMessages() {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  return GetState().sent;
}

std::vector<std::string> DSIPrintedTexts() {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  return GetState().printed;
}

int DSIBoundCallCount() { return g_boundCalls; }

// Brings cards, names, shells and recorded calls back to the starting state between tests.
// Pointers to card, DSP and client records taken before this call are no longer valid.
void ResetCards() {
  OfferCards({});
  RestoreDSINames();
  HostCards::ResetShells();
  // Taken after OfferCards, which locks the same mutex itself; holding it from the top of the
  // function would deadlock.
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().initResult = 0;
  GetState().clients.clear();
  GetState().clientAnswers.clear();
  GetState().sent.clear();
  GetState().printed.clear();
  GetState().answers.clear();
  GetState().shellCalls.clear();
  GetState().codeName.clear();
  g_boundCalls = 0;
}

}  // namespace HostTestDriver
