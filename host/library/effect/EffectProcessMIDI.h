// The effect process of an instance that exchanges MIDI with the host: it
// registers as a direct MIDI client, numbers the instance in its group so
// that the host shows each node as its name and the number, and keeps the
// number in the "MIDI Connection Data" chunk.
#pragma once

#include <cstdint>

#include "host/library/chunks/ChunkDataParser.h"
#include "host/library/effect/EffectProcess.h"
#include "host/library/midi/MIDINodes.h"

constexpr uint32_t kMIDIConnectionChunkID = MakeOSType('m', 'i', 'd', 'i');

class CEffectGroupMIDI;

class CEffectProcessMIDI : public virtual CEffectProcess {
 public:
  // A chunk without a number, a client that is not registered, or no
  // instance number left to register with.
  static constexpr int32_t kNoInstanceNumber = -7082;

  CEffectProcessMIDI();
  ~CEffectProcessMIDI() override = default;

  // Reserves an instance number and registers at the highest version the
  // host accepts; the last host code.
  virtual int16_t RegisterMIDIClient();
  // The host's code; the number is given back to the group in any case.
  virtual int16_t UnregisterMIDIClient();
  // Fills the parser with the connection chunk's content; its size.
  virtual int32_t GetConnectionChunkSize();

  int32_t GetChunkSize(uint32_t chunkID, int32_t* size) override;
  int32_t GetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) override;
  // For 'midi': takes the saved number, or the next free one above it, and
  // renames the nodes. A chunk without a number (-7082) or a damaged one
  // (-7401) keeps the current number.
  int32_t SetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) override;
  int32_t ResetInstance() override;

  bool IsMIDIRegistered() const { return registered_ != 0; }
  int32_t GetInstanceNumber() const { return instanceNumber_; }
  SDirectMIDIClient& GetMIDIClient() { return client_; }
  void SetHighestMIDIVersion(int32_t version) { highestVersion_ = version; }

 private:
  CEffectGroupMIDI* MIDIGroup() const;

  ChunkDataParser parser_;
  int32_t connectionChunkSize_ = 0;
  int32_t highestVersion_ = kFicDirectMIDIVersion;
  uint8_t registered_ = 0;
  int32_t instanceNumber_ = 0;
  SDirectMIDIClient client_;
};
