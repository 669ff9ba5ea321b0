/*
 * Answers the host's questions about a library of effect plug-ins, finds the effect type that fits
 * a wanted channel layout, and hands out MIDI instance numbers. The maker's identifier is written
 * into outgoing chunks and checked on incoming ones before the base class sees them. A conversion
 * request goes from ApplyPlugInSpec to ResolveStemConnection, which searches the group's types and
 * edits the caller's spec in place.
 */
#include "host/library/effect/EffectGroup.h"

#include <cstdint>

#include <cstring>

#include "host/library/effect/EffectType.h"
#include "host/library/errors/DAEError.h"
#include "host/library/utilities/NameVariants.h"

namespace {
constexpr int32_t kNotAnEffectType = -77;
constexpr int32_t kBaseNameElementLength = 127;
constexpr size_t kLongestBaseName = 255;
}  // namespace

// Copying with memcpy allows an offset that is not aligned for a 32-bit read. No bound is tested,
// so offset + 4 must lie within the spec.
uint32_t GetPlugInSpecField(const SFicPlugInSpec& spec, size_t offset) {
  uint32_t value;
  std::memcpy(&value, spec.bytes + offset, sizeof(value));
  return value;
}

void SetPlugInSpecField(SFicPlugInSpec& spec, size_t offset, uint32_t value) {
  std::memcpy(spec.bytes + offset, &value, sizeof(value));
}

void CEffectGroup::DefineManufacturer(const std::string& names, uint32_t makerID) {
  makerNames_ = names;
  makerID_ = makerID;
}

void CEffectGroup::DefinePlugIn(const std::string& names, uint32_t version) {
  plugInNames_ = names;
  version_ = version;
}

void CEffectGroup::GetBaseName(char* name) {
  // Names or a version defined after the first call no longer change the result. Only the low byte
  // of the version goes in: 0x0203 ends the path in "/3".
  if (baseName_.empty()) {
    char maker[kBaseNameElementLength + 1];
    char plugIn[kBaseNameElementLength + 1];
    SelectNameVariant(maker, makerNames_.c_str(), kBaseNameElementLength);
    SelectNameVariant(plugIn, plugInNames_.c_str(), kBaseNameElementLength);
    baseName_ = std::string("Plug-Ins/") + maker + "/" + plugIn + "/" + std::to_string(version_ & 0xFF);
  }
  // A null name is allowed and just builds the stored name.
  if (name == nullptr) return;
  const size_t length = std::min(baseName_.size(), kLongestBaseName);
  std::memcpy(name, baseName_.data(), length);
  name[length] = '\0';
}

void CEffectGroup::AddEffectType(CEffectType* type) {
  if (type != nullptr && type->GetKind() == CEffectType::kRealTimeKind) type->SetHostContextSource(this);
  AddProcessType(type);
}

int32_t CEffectGroup::GetGroupName(int32_t maximumLength, char* name) {
  WriteNameVariant(name, makerNames_, maximumLength);
  return 0;
}

int32_t CEffectGroup::GetGroupNameOfLength(char* name, int32_t length) {
  WriteNameVariant(name, plugInNames_, length);
  return 0;
}

int32_t CEffectGroup::GetTypeIdentifiers(int32_t index, uint32_t* maker, uint32_t* product, uint32_t* type) {
  // The lookup takes a 16-bit index. Without this test 65537 would be cut to 1 and describe the
  // wrong type.
  if (index < INT16_MIN || index > INT16_MAX) return kNotAnEffectType;
  CProcessType* found = nullptr;
  try {
    found = &FindProcessTypeByIndex(static_cast<int16_t>(index));
  } catch (const CDAEError&) {
    return kNotAnEffectType;
  }
  auto* effect = dynamic_cast<CEffectType*>(found);
  if (effect == nullptr) return kNotAnEffectType;
  if (maker != nullptr) *maker = makerID_;
  if (product != nullptr) *product = effect->GetProductID();
  if (type != nullptr) *type = effect->GetTypeIdentifierCode();
  return 0;
}

int32_t CEffectGroup::GetChunk(uint32_t type, int32_t instance, uint32_t chunkID, SFicPlugInChunk* chunk) {
  if (chunk == nullptr) return DAEErrorCode::kNullPointer;
  chunk->fVersion = static_cast<int32_t>(version_);
  chunk->fManufacturerID = makerID_;
  return CDSPProcessGroup::GetChunk(type, instance, chunkID, chunk);
}

int32_t CEffectGroup::SetChunk(uint32_t type, int32_t instance, uint32_t chunkID, SFicPlugInChunk* chunk) {
  if (chunk == nullptr) return DAEErrorCode::kNullPointer;
  // The version is not compared, so a chunk of the same maker but another version goes on to the
  // base class.
  if (chunk->fManufacturerID != makerID_) return DAEErrorCode::kChunkNotSupported;
  return CDSPProcessGroup::SetChunk(type, instance, chunkID, chunk);
}

int32_t CEffectGroup::CompareChunk(uint32_t type, int32_t instance, SFicPlugInChunk* chunk, uint8_t* differs) {
  if (chunk == nullptr) return DAEErrorCode::kNullPointer;
  if (chunk->fManufacturerID != makerID_) return DAEErrorCode::kChunkNotSupported;
  return CDSPProcessGroup::CompareChunk(type, instance, chunk, differs);
}

CEffectType& CEffectGroup::FindEffectType(uint32_t typeID) {
  auto* effect = dynamic_cast<CEffectType*>(&FindProcessType(typeID));
  if (effect == nullptr) throw CDAEError(DAEErrorCode::kForeignPlugInSpec);
  return *effect;
}

int32_t CEffectGroup::ApplyPlugInSpec(SFicPlugInSpec* spec, int32_t a, int32_t b) {
  if (spec == nullptr) return DAEErrorCode::kNullPointer;
  try {
    CEffectType& type = FindEffectType(GetPlugInSpecField(*spec, kSpecTypeOffset));
    int32_t kind = type.GetKind();
    int32_t inputs = a;
    int32_t outputs = b;
    // With a of -3, b is the wanted kind and the type keeps its own channel counts; otherwise a
    // and b are the wanted counts and the kind stays.
    if (a == -3) {
      kind = b;
      inputs = type.GetInputChannels();
      outputs = type.GetOutputChannels();
    }
    // Mono or stereo only: stem format 0 or 1.
    if (inputs < 1 || inputs > 2 || outputs < 1 || outputs > 2) return 0;
    // Other counts have already been answered with 0 and an untouched spec. The format is the
    // count less one: 1 in and 2 out become formats 0 and 1.
    return ResolveStemConnection(spec, kind, static_cast<uint32_t>(inputs), outputs, static_cast<uint32_t>(inputs - 1),
                                 outputs - 1);
  } catch (const CDAEError& error) {
    return error.GetCode();
  }
}

int32_t CEffectGroup::ResolveStemConnection(SFicPlugInSpec* spec, int32_t kind, uint32_t inputs, int32_t outputs,
                                            uint32_t inputFormat, int32_t outputFormat) {
  if (spec == nullptr) return DAEErrorCode::kNullPointer;
  if (GetPlugInSpecField(*spec, kSpecMakerOffset) != makerID_) return DAEErrorCode::kForeignPlugInSpec;
  try {
    // Read before the loop, which overwrites the type field; later on, the family would be that of
    // a candidate.
    const uint32_t family = FindEffectType(GetPlugInSpecField(*spec, kSpecTypeOffset)).GetTypeFamily();
    const int32_t wantedInput = static_cast<int32_t>(inputFormat);
    OneBasedPtrVector<CProcessType>* types = ProcessTypes();
    if (types == nullptr) return DAEErrorCode::kForeignPlugInSpec;
    for (CProcessType* type : *types) {
      auto* candidate = dynamic_cast<CEffectType*>(type);
      if (candidate == nullptr) continue;
      // Written before the test, so on a match the spec already names the chosen type. Only a
      // result of 0 makes these fields an answer.
      SetPlugInSpecField(*spec, kSpecTypeOffset, candidate->GetTypeIdentifierCode());
      SetPlugInSpecField(*spec, kSpecProductOffset, candidate->GetProductID());
      const SFicPlugInStemFormats& formats = candidate->GetStemFormatValues();
      bool matches = candidate->GetTypeFamily() == family && candidate->GetKind() == kind &&
                     formats.formats[0] == wantedInput && formats.formats[1] == outputFormat;
      // Format -1 does not settle the width, so the channel counts must agree too: for 6 inputs, a
      // candidate with format -1 and 8 inputs is turned down here.
      if (matches && (wantedInput == -1 || outputFormat == -1)) {
        matches =
            candidate->GetInputChannels() == static_cast<int32_t>(inputs) && candidate->GetOutputChannels() == outputs;
      }
      if (matches) return 0;
    }
    return DAEErrorCode::kForeignPlugInSpec;
  } catch (const CDAEError& error) {
    return error.GetCode();
  }
}

int32_t CEffectGroup::QueryTypeProperty(uint32_t type, int32_t which, int32_t* value) {
  if (value == nullptr) return DAEErrorCode::kNullPointer;
  // Here value is input as well as output: the caller's code is read before it is replaced.
  if (which == 28) {
    *value = static_cast<uint32_t>(*value) == MakeOSType('m', 'i', 'd', 'i') ? 2 : 0;
    return 0;
  }
  *value = 1;
  // A group selector is answered with 1 whatever the type ID, without asking the base class.
  if (groupSelectors_.count(which) != 0) return 0;
  *value = 0;
  return CDSPProcessGroup::QueryTypeProperty(type, which, value);
}

CEffectGroupMIDI::CEffectGroupMIDI() { SetInterfaceVersion(0); }

bool CEffectGroupMIDI::FindFreeInstanceNumber(int32_t low, int32_t high, int32_t& number) const {
  // 64 bits let the candidate step past INT32_MAX without overflow. The set is ordered, so the
  // walk ends at the first gap: with 1, 2 and 4 in use, a search from 1 gives 3.
  int64_t candidate = low;
  for (auto used = numbers_.lower_bound(low); used != numbers_.end() && *used == candidate && candidate <= high;
       ++used) {
    ++candidate;
  }
  if (candidate > high) return false;
  number = static_cast<int32_t>(candidate);
  return true;
}

bool CEffectGroupMIDI::ReserveInstanceNumber(int32_t* number) {
  if (number == nullptr) return false;
  const int32_t start = *number <= 0 ? 1 : *number;
  int32_t candidate = 0;
  // The second search wraps round to the numbers below the start. For a start of 1 its range is 1
  // to 0, which is empty and fails at once.
  if (!FindFreeInstanceNumber(start, INT32_MAX, candidate) && !FindFreeInstanceNumber(1, start - 1, candidate)) {
    return false;
  }
  numbers_.insert(candidate);
  *number = candidate;
  return true;
}

void CEffectGroupMIDI::ReleaseInstanceNumber(int32_t number) { numbers_.erase(number); }
