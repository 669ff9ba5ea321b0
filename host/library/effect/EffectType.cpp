/*
 * Answers the host's questions about one effect type from values set beforehand, and creates its
 * processes together with their host-side objects. The Define and Set methods fill in names,
 * counts, formats and a set of selectors, which the query methods read back. The chunk methods
 * write or check the product identifier before the base class does the rest.
 * CreateInstanceWithHostSide makes the process first, picks the host-side object by the process's
 * class, and takes the process back if that second step fails.
 */
#include "host/library/effect/EffectType.h"

#include <algorithm>
#include <cstring>

#include "host/library/effect/EffectProcess.h"
#include "host/library/effect/EffectProcessAS.h"
#include "host/library/effect/EffectProcessRTAS.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/library/utilities/CountedString.h"
#include "host/library/utilities/NameVariants.h"
#include "host/tdm/DSIAccess.h"
#include "host/tdm/DSIUtilities.h"

namespace {

// These values index cardValues_, so their order must match its layout.
enum CardIndex { kDefaultCard = 0, kCard18, kCard21, kCard26, kCard29 };

int CardSlot(int32_t card) {
  switch (card) {
    case 18:
      return kCard18;
    case 21:
      return kCard21;
    case 26:
      return kCard26;
    case 29:
      return kCard29;
    default:
      return -1;
  }
}

}  // namespace

void WriteNameVariant(char* destination, const std::string& variants, int32_t maximumLength) {
  if (destination == nullptr) return;
  // A negative maximum becomes 0, and the upper limit keeps the text within what a counted string
  // can hold.
  const int length = static_cast<int>(std::clamp<int32_t>(maximumLength, 0, kMaxCountedStringLength));
  char text[kLargeCountedStringSize];
  SelectNameVariant(text, variants.c_str(), length);
  SetCountedString(reinterpret_cast<StringPtr>(destination), text, length);
}

// The family starts as 'grID' and stays so until SetTypeFamily replaces it.
CEffectType::CEffectType(uint32_t typeID, uint32_t productID, int32_t kind, int32_t category)
    : CDSPProcessType(nullptr),
      typeID_(typeID),
      productID_(productID),
      family_(MakeOSType('g', 'r', 'I', 'D')),
      kind_(kind),
      category_(category) {
  SetKindCode(static_cast<uint32_t>(kind));
}

void CEffectType::DefineStemFormats(int32_t inputFormat, int32_t outputFormat, int32_t third) {
  AddSelector(29);
  formats_ = {{inputFormat, outputFormat, third}};
  // A format of -1 leaves the count as it was, so an earlier DefineChannelCounts still shows
  // through on that side.
  if (inputFormat != -1) inputs_ = GetFormatChannelCount(static_cast<int16_t>(inputFormat));
  if (outputFormat != -1) outputs_ = GetFormatChannelCount(static_cast<int16_t>(outputFormat));
}

void CEffectType::DefineChannelCounts(int16_t inputs, int16_t outputs) {
  AddSelector(29);
  // Both formats become -1, so the counts no longer follow from a format and stand on their own.
  formats_ = {{-1, -1, 0}};
  inputs_ = inputs;
  outputs_ = outputs;
}

void CEffectType::SetCardValue(int32_t value, int32_t card) {
  if (card == -1) {
    cardValues_[kDefaultCard] = value;
  } else if (card == 29 || card == 26) {
    // Three bits are kept, so 9 is stored as 1.
    cardValues_[CardSlot(card)] = value & 7;
  } else if (card == 21 || card == 18) {
    // One bit is kept, so 2 is stored as 0 and 3 as 1.
    cardValues_[CardSlot(card)] = value & 1;
  }
}

int32_t CEffectType::GetCardValue(int32_t card) const {
  if (card == -1) return cardValues_[kDefaultCard];
  const int slot = CardSlot(card);
  // An unknown card answers 1, the same value the known cards start with.
  return slot < 0 ? 1 : cardValues_[slot];
}

void CEffectType::GetProductAndFamily(uint32_t* product, uint32_t* family) const {
  if (product != nullptr) *product = productID_;
  if (family != nullptr) *family = family_;
}

void CEffectType::AddSelector(int32_t selector) {
  selectors_.insert(selector);
  // Removing 41 later leaves 30 in the set, since RemoveSelector erases just the selector it is
  // given.
  if (selector == 41) selectors_.insert(30);
}

uintptr_t CEffectType::GetHostContext() const {
  return hostContextSource_ != nullptr ? hostContextSource_->GetHostContext() : 0;
}

int32_t CEffectType::HandleProcessEvent(int32_t instance, EventRecord* event) {
  return CallProcess(instance, int32_t(DAEErrorCode::kNoProcessInstance), [&](CProcess& process) {
    // The base class deals in plain CProcess objects; one that is not an effect process is
    // answered with the same code as a missing instance.
    auto* effect = dynamic_cast<CEffectProcess*>(&process);
    return effect != nullptr ? effect->HandleEvent(event) : int32_t(DAEErrorCode::kNoProcessInstance);
  });
}

int32_t CEffectType::GetTypeName(int32_t maximumLength, char* name) {
  WriteNameVariant(name, typeNames_, maximumLength);
  return 0;
}

int32_t CEffectType::GetTypeID(uint32_t* typeID) {
  if (typeID == nullptr) return DAEErrorCode::kNullPointer;
  *typeID = typeID_;
  return 0;
}

int32_t CEffectType::GetStemFormats(int32_t, SFicPlugInStemFormats* formats) {
  if (formats == nullptr) return DAEErrorCode::kNullPointer;
  *formats = formats_;
  return 0;
}

int32_t CEffectType::GetTypeInputCount(int32_t, int16_t* count) {
  if (count == nullptr) return DAEErrorCode::kNullPointer;
  *count = inputs_;
  return 0;
}

int32_t CEffectType::GetTypeOutputCount(int32_t, int16_t* count) {
  if (count == nullptr) return DAEErrorCode::kNullPointer;
  *count = outputs_;
  return 0;
}

int32_t CEffectType::GetChunk(int32_t instance, uint32_t chunkID, SFicPlugInChunk* chunk) {
  if (chunk == nullptr) return DAEErrorCode::kNullPointer;
  chunk->fProductID = productID_;
  chunk->fTypeID = typeID_;
  chunk->fChunkID = chunkID;
  // A zero first byte makes the name empty whether it is read as a counted or as a C string.
  std::memset(chunk->fName, 0, 4);
  return CDSPProcessType::GetChunk(instance, chunkID, chunk);
}

int32_t CEffectType::SetChunk(int32_t instance, uint32_t chunkID, SFicPlugInChunk* chunk) {
  if (chunk == nullptr) return DAEErrorCode::kNullPointer;
  // Refused before the base class sees it, so another product's data does not reach the process.
  // The type identifier is not compared here.
  if (chunk->fProductID != productID_) return DAEErrorCode::kChunkNotSupported;
  return CDSPProcessType::SetChunk(instance, chunkID, chunk);
}

int32_t CEffectType::CompareChunk(int32_t instance, SFicPlugInChunk* chunk, uint8_t* differs) {
  if (chunk == nullptr) return DAEErrorCode::kNullPointer;
  if (chunk->fProductID != productID_) return DAEErrorCode::kChunkNotSupported;
  return CDSPProcessType::CompareChunk(instance, chunk, differs);
}

int32_t CEffectType::QueryTypeProperty(int32_t which, int32_t* value) {
  if (value == nullptr) return DAEErrorCode::kNullPointer;
  // Properties 21 and 32 are answered whether or not they are in the selector set. Any other one
  // answers 1 when selected and 0 when not, except a selected 5, which answers the input count
  // plus one: 3 for a two-input type.
  if (which == 21) {
    *value = category_;
  } else if (which == 32) {
    // Only kind 0 depends on the cards present, tried in the order 29, 26, 21. A stored value of 1
    // for card 29 gives way to the value of card 26.
    if (kind_ != 0) {
      *value = cardValues_[kDefaultCard];
    } else if (IsCardPresent(29) && IsAnyDSP321()) {
      *value = cardValues_[kCard29] == 1 ? cardValues_[kCard26] : cardValues_[kCard29];
    } else if (IsCardPresent(26)) {
      *value = cardValues_[kCard26];
    } else if (IsCardPresent(21)) {
      *value = cardValues_[kCard21];
    }
  } else if (HasSelector(which)) {
    *value = which == 5 ? inputs_ + 1 : 1;
  } else {
    *value = 0;
  }
  return 0;
}

int32_t CEffectType::GetTypeIDText(uint8_t* text) {
  // Without a text of its own the type leaves the answer to the base class.
  if (typeIDText_.empty()) return CDSPProcessType::GetTypeIDText(text);
  if (text == nullptr) return DAEErrorCode::kNullPointer;
  SetCountedString(text, typeIDText_.c_str());
  return 0;
}

SPlugInIdentification CEffectType::MakeCreationRecord(int32_t reference) const {
  uint32_t product = 0, family = 0;
  GetProductAndFamily(&product, &family);
  SPlugInIdentification record{};
  record.words[0] = static_cast<int32_t>(product);
  record.words[1] = static_cast<int32_t>(family);
  record.words[2] = static_cast<int32_t>(GetTypeIdentifierCode());
  // The record's words are 32 bits wide, so the upper half of a 64-bit context is dropped; with no
  // context source the word is 0.
  record.words[3] = static_cast<int32_t>(GetHostContext() & 0xFFFFFFFFu);
  record.link = reference;
  return record;
}

int32_t CEffectType::CreateInstanceWithHostSide(int32_t* instance) {
  int32_t reference = 0;
  // The call is qualified because the derived types' CreateInstance overrides lead back here; a
  // virtual call would recurse without end. The local reference lets the work go on when the
  // caller passes null.
  if (const int32_t result = CDSPProcessType::CreateInstance(&reference)) {
    if (instance != nullptr) *instance = 0;
    return result;
  }
  if (instance != nullptr) *instance = reference;
  CProcess* process = FindProcess(reference);
  // This result stands if neither cast below succeeds, which includes a null process, so such an
  // instance is deleted again.
  int32_t result = kNoHostSideProcess;
  if (auto* audioSuite = dynamic_cast<CEffectProcessAS*>(process)) {
    result = audioSuite->CreateAdaptor(MakeCreationRecord(reference));
  } else if (auto* realTime = dynamic_cast<CEffectProcessRTAS*>(process)) {
    result = realTime->CreateHostInstance(MakeCreationRecord(reference));
  }
  if (result != 0) {
    // The result of the deletion is ignored, so the caller learns why the host-side object failed,
    // and the reference already handed out is set back to 0.
    CDSPProcessType::DeleteInstance(reference);
    if (instance != nullptr) *instance = 0;
  }
  return result;
}
