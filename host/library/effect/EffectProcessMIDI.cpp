/*
 * Gives an instance its MIDI identity: a number reserved in the effect group, carried into the
 * client record and saved in a chunk of its own. Registration must come first, because an
 * unregistered instance writes no number and refuses one from a chunk. Writing and reading that
 * chunk share one parser, so its content is rebuilt before each write. Other chunks go to the base
 * class.
 */
#include "host/library/effect/EffectProcessMIDI.h"

#include "host/library/effect/EffectGroup.h"
#include "host/library/errors/DAEError.h"
#include "host/library/types/ProcessType.h"

namespace {
// Tried in this order when reading, so the first name found wins; only the first is ever written.
const char* const kNumberNames[] = {"Instance ID", "Node ID", "OMS Node ID"};
}

CEffectProcessMIDI::CEffectProcessMIDI() { AddChunk(kMIDIConnectionChunkID, "MIDI Connection Data", -152); }

CEffectGroupMIDI* CEffectProcessMIDI::MIDIGroup() const {
  // Null without an owner type or when the group is of another class; callers then go on without
  // reserving or releasing numbers.
  CProcessType* type = GetOwnerType();
  return dynamic_cast<CEffectGroupMIDI*>(type != nullptr ? type->GetGroup() : nullptr);
}

int16_t CEffectProcessMIDI::RegisterMIDIClient() {
  CEffectGroupMIDI* group = MIDIGroup();
  if (group != nullptr && !group->ReserveInstanceNumber(&instanceNumber_)) return kNoInstanceNumber;
  client_.instanceNumber = instanceNumber_;
  int16_t result;
  try {
    SConversantInfoFromCDSPProcess info(*this);
    result = RegisterDirectMIDIClient(client_, highestVersion_, &info);
  } catch (const CDAEError& error) {
    // A thrown library error becomes an ordinary result code, leaving registered_ unchanged.
    result = static_cast<int16_t>(error.GetCode());
  }
  client_.instanceNumber = instanceNumber_;
  if (result == 0) registered_ = 1;
  return result;
}

int16_t CEffectProcessMIDI::UnregisterMIDIClient() {
  const int16_t result = UnregisterDirectMIDIClient(client_);
  if (result == 0) registered_ = 0;
  if (CEffectGroupMIDI* group = MIDIGroup()) group->ReleaseInstanceNumber(instanceNumber_);
  return result;
}

int32_t CEffectProcessMIDI::GetConnectionChunkSize() {
  // Without clearing, entries from an earlier build or a parsed chunk would be counted too.
  parser_.Clear();
  if (registered_ != 0) parser_.AddLong(kNumberNames[0], instanceNumber_);
  return parser_.GetChunkSize();
}

int32_t CEffectProcessMIDI::GetChunkSize(uint32_t chunkID, int32_t* size) {
  if (chunkID != kMIDIConnectionChunkID) return CEffectProcess::GetChunkSize(chunkID, size);
  if (size == nullptr) return DAEErrorCode::kNullPointer;
  // Computed once and then kept, so later queries answer the same size.
  if (connectionChunkSize_ == 0) connectionChunkSize_ = GetConnectionChunkSize();
  *size = connectionChunkSize_;
  return 0;
}

int32_t CEffectProcessMIDI::GetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) {
  if (chunkID != kMIDIConnectionChunkID) return CEffectProcess::GetChunk(chunkID, chunk);
  int32_t told = 0;
  GetChunkSize(chunkID, &told);
  // Refills the parser even when the size was already known, since SetChunk may have left the
  // host's content in it.
  GetConnectionChunkSize();
  // A registration since the size was told may make the content larger than
  // the host's chunk: then nothing is written.
  return parser_.Write(chunk, told);
}

int32_t CEffectProcessMIDI::SetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) {
  if (chunkID != kMIDIConnectionChunkID) return CEffectProcess::SetChunk(chunkID, chunk);
  const int32_t parsed = parser_.Parse(chunk);
  // Leaves before any state is touched, so a damaged chunk keeps the current number.
  if (parsed != 0) return parsed;
  int32_t saved = 0;
  bool found = false;
  for (const char* name : kNumberNames) {
    if (parser_.GetLong(name, &saved)) {
      found = true;
      break;
    }
  }
  if (!found || registered_ == 0) return kNoInstanceNumber;
  // Numbers start at 1, so a saved 0 or -3 asks for 1.
  if (saved < 1) saved = 1;

  CEffectGroupMIDI* group = MIDIGroup();
  if (group != nullptr) {
    // Released first so that the instance can get its own number back: with 3 held and 3 saved, 3
    // would otherwise count as taken.
    group->ReleaseInstanceNumber(instanceNumber_);
    if (!group->ReserveInstanceNumber(&saved)) {  // never: the number just released is free
      saved = instanceNumber_;
      group->ReserveInstanceNumber(&saved);
    }
  }
  instanceNumber_ = saved;
  client_.instanceNumber = saved;
  for (int32_t slot = 0; slot < kFicMIDISlots; ++slot) {
    // Setting a node's own name again refreshes what the host shows with the new number, so
    // client_ must already hold it. Empty slots are skipped.
    if (client_.buffered[slot] != nullptr) client_.buffered[slot]->SetName(client_.buffered[slot]->GetName());
    if (client_.outputs[slot] != nullptr) client_.outputs[slot]->SetName(client_.outputs[slot]->GetName());
    if (client_.direct[slot] != nullptr) client_.direct[slot]->SetName(client_.direct[slot]->GetName());
  }
  return 0;
}

int32_t CEffectProcessMIDI::ResetInstance() {
  // Unregisters before the base resets; the answer is the base's alone.
  if (registered_ != 0) UnregisterMIDIClient();
  return CEffectProcess::ResetInstance();
}
