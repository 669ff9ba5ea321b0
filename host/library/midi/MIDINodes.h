// A plug-in instance's direct MIDI client and its nodes: the named MIDI
// inputs and outputs the host shows for the instance. Buffered input nodes
// get each block's events into a buffer, direct-delivery nodes through a
// callback, output nodes hand events to the host.
#pragma once

#include <cstdint>
#include <string>

#include "DAEMIDI.h"

class CEffectMIDIBufferedNode;
class CEffectMIDIDirectDeliveryNode;
class CEffectMIDIOutputNode;

namespace MIDINodeError {
// Not registered, version too low, node not created or already created, slot
// table full, wrong kind, output full, index out of range.
constexpr int16_t kRefused = -9145;
}  // namespace MIDINodeError

// The client record: the host writes the interface; the nodes read all of it.
struct SDirectMIDIClient {
  SFicDirectMIDIInterface* midi = nullptr;
  int32_t version = 0;  // 0: not registered
  int32_t instanceNumber = 0;
  CEffectMIDIBufferedNode* buffered[kFicMIDISlots] = {};
  CEffectMIDIDirectDeliveryNode* direct[kFicMIDISlots] = {};
  CEffectMIDIBufferedNode* allChannelBuffered = nullptr;
  CEffectMIDIDirectDeliveryNode* allChannelDirect = nullptr;
  CEffectMIDIOutputNode* outputs[kFicMIDISlots] = {};

  bool IsRegistered() const { return midi != nullptr && version > 0; }
};

// Registers the client at the highest version the host accepts, from
// `highest` down to 1, with the record as the delivery context. Answers the
// last host code (0 on success, when the version is stored).
int16_t RegisterDirectMIDIClient(SDirectMIDIClient& client, int32_t highest, const void* conversantInfo);
// Unregisters; on success the whole record is cleared. Answers the host code.
int16_t UnregisterDirectMIDIClient(SDirectMIDIClient& client);
// The callback handed to the host for direct nodes.
void DeliverDirectMIDI(int32_t kind, const SFicMIDIEvent* event, void* client, int32_t slot);

class CEffectMIDIAbstractNode {
 public:
  static constexpr int32_t kDetached = 256;

  CEffectMIDIAbstractNode(SDirectMIDIClient* client, const std::string& name) : client_(client), name_(name) {}
  CEffectMIDIAbstractNode(const CEffectMIDIAbstractNode&) = delete;
  CEffectMIDIAbstractNode& operator=(const CEffectMIDIAbstractNode&) = delete;

  virtual int16_t Detach() = 0;
  // Keeps the name and shows it to the host followed by a space and the
  // instance number.
  virtual int16_t SetName(const std::string& name) = 0;
  virtual int16_t Attach() = 0;
  virtual int16_t CreateHostNode(uint32_t mask, const std::string& name) = 0;

  const std::string& GetName() const { return name_; }
  int32_t GetSlot() const { return slot_; }
  uint32_t GetChannelMask() const { return mask_; }
  bool IsCreated() const { return created_ != 0; }

 protected:
  ~CEffectMIDIAbstractNode() = default;
  // The text the host shows: the name, a space, the instance number.
  std::string HostName(const std::string& name) const;
  const SFicDirectMIDIFunctions& Functions() const { return *client_->midi->fFunctions; }
  int16_t SendName(int32_t minimumVersion,
                   int16_t (*SFicDirectMIDIFunctions::*operation)(SFicDirectMIDIInterface*, int32_t, const char*),
                   const std::string& name);

  SDirectMIDIClient* client_;
  std::string name_;
  int32_t slot_ = kDetached;
  uint32_t mask_ = 0;
  uint8_t created_ = 0;
};

// An input node: kind 0 takes one of the 16 slots, kind 1 is the all-channel node.
class CEffectMIDINode : public CEffectMIDIAbstractNode {
 public:
  CEffectMIDINode(SDirectMIDIClient* client, int32_t kind, const std::string& name)
      : CEffectMIDIAbstractNode(client, name), kind_(kind) {}

  virtual int16_t SetEnabled(uint8_t enabled) = 0;

  // Attaches, creates the host node and, for kind 0, names and enables it.
  int16_t Connect(uint32_t mask, bool enabled);
  // Host operation 8; -9145 when the client is not registered. Inline, like
  // the count: the audio thread reads every block.
  int16_t ReadBlockEvents(int32_t blockPosition, int32_t sampleCount) {
    if (!client_->IsRegistered()) return MIDINodeError::kRefused;
    Functions().ReadBlockEvents(client_->midi, blockPosition, sampleCount);
    return 0;
  }
  // The count (at most the buffer's records) and array of the node's input
  // buffer entry; 0 when unregistered.
  int32_t GetEventCount() const {
    const SFicMIDIBuffer* entry = InputEntry();
    if (entry == nullptr || entry->fCount < 0) return 0;
    return entry->fCount < kFicMIDIBufferEvents ? entry->fCount : kFicMIDIBufferEvents;
  }
  SFicMIDIEvent* GetEventBuffer() const;
  int32_t GetKind() const { return kind_; }
  uint8_t IsEnabled() const { return enabled_; }

 protected:
  ~CEffectMIDINode() = default;
  const SFicMIDIBuffer* InputEntry() const {
    if (!client_->IsRegistered() || client_->midi->fInputBuffers == nullptr) return nullptr;
    if (kind_ == 1) return &client_->midi->fInputBuffers[kFicMIDIAllChannelEntry];
    if (slot_ < 0 || slot_ >= kFicMIDISlots) return nullptr;
    return &client_->midi->fInputBuffers[slot_ + 1];
  }

  uint8_t enabled_ = 1;
  int32_t kind_;
};

class CEffectMIDIDirectDeliveryNode final : public CEffectMIDINode {
 public:
  typedef void (*DeliveryFunction)(int32_t kind, const SFicMIDIEvent* event, int32_t context);

  CEffectMIDIDirectDeliveryNode(SDirectMIDIClient* client, int32_t creationValue, DeliveryFunction deliver,
                                int32_t context, int32_t kind, const std::string& name)
      : CEffectMIDINode(client, kind, name), deliver_(deliver), context_(context), creationValue_(creationValue) {}

  int16_t Detach() override;
  int16_t SetName(const std::string& name) override;
  int16_t Attach() override;
  int16_t CreateHostNode(uint32_t mask, const std::string& name) override;
  int16_t SetEnabled(uint8_t enabled) override;

  int32_t GetCreationValue() const { return creationValue_; }
  void Deliver(int32_t kind, const SFicMIDIEvent* event) const {
    if (deliver_ != nullptr) deliver_(kind, event, context_);
  }

 private:
  DeliveryFunction deliver_;
  int32_t context_;
  int32_t creationValue_;
};

class CEffectMIDIBufferedNode : public CEffectMIDINode {
 public:
  // The buffer holds kFicMIDIBufferEvents records.
  CEffectMIDIBufferedNode(SDirectMIDIClient* client, int32_t kind, const std::string& name, SFicMIDIEvent* buffer)
      : CEffectMIDINode(client, kind, name), buffer_(buffer) {}

  int16_t Detach() override;
  int16_t SetName(const std::string& name) override;
  int16_t Attach() override;
  int16_t SetEnabled(uint8_t enabled) override;

 protected:
  ~CEffectMIDIBufferedNode() = default;
  SFicMIDIEvent* buffer_;
};

class CEffectMIDIRTASBufferedNode final : public CEffectMIDIBufferedNode {
 public:
  using CEffectMIDIBufferedNode::CEffectMIDIBufferedNode;
  int16_t CreateHostNode(uint32_t mask, const std::string& name) override;
};

class CEffectMIDIOtherBufferedNode final : public CEffectMIDIBufferedNode {
 public:
  CEffectMIDIOtherBufferedNode(SDirectMIDIClient* client, int32_t nodeWord, int32_t kind, const std::string& name,
                               SFicMIDIEvent* buffer)
      : CEffectMIDIBufferedNode(client, kind, name, buffer), nodeWord_(nodeWord) {}
  int16_t CreateHostNode(uint32_t mask, const std::string& name) override;

  int32_t GetNodeWord() const { return nodeWord_; }
  // Needs version 2 and an attached slot; passes the word to the host.
  int16_t SetNodeWord(int32_t word);

 private:
  int32_t nodeWord_;
};

class CEffectMIDIOutputNode : public CEffectMIDIAbstractNode {
 public:
  CEffectMIDIOutputNode(SDirectMIDIClient* client, const std::string& name) : CEffectMIDIAbstractNode(client, name) {}

  int16_t Detach() override;
  int16_t SetName(const std::string& name) override;
  int16_t Attach() override;
  // Needs version 7.
  int16_t Connect(uint32_t mask);

 protected:
  ~CEffectMIDIOutputNode() = default;
};

class CEffectMIDIBufferedOutputNode : public CEffectMIDIOutputNode {
 public:
  CEffectMIDIBufferedOutputNode(SDirectMIDIClient* client, const std::string& name, int32_t capacity)
      : CEffectMIDIOutputNode(client, name), capacity_(capacity) {}

  // Appends to this block's events; the new count, or -9145 when full or
  // unregistered.
  int32_t AddEvent(const SFicMIDIEvent& event);
  int16_t SetEvent(const SFicMIDIEvent& event, int32_t index);
  int32_t GetEventCount() const;
  int16_t SetEventCount(int32_t count);
  SFicMIDIEvent* GetEventBuffer() const;
  int32_t GetCapacity() const { return capacity_; }

 protected:
  ~CEffectMIDIBufferedOutputNode() = default;
  SFicMIDIBuffer* OutputEntry() const;

  int32_t capacity_;
};

class CEffectMIDIRTASBufferedOutputNode final : public CEffectMIDIBufferedOutputNode {
 public:
  using CEffectMIDIBufferedOutputNode::CEffectMIDIBufferedOutputNode;
  int16_t CreateHostNode(uint32_t mask, const std::string& name) override;
};
