/*
 * Connects a plug-in instance's MIDI nodes to the host through one shared client record.
 * Registration must come first, since it supplies the interface and version that the nodes check.
 * A node's Connect then claims a place in the record's tables, creates the host node for that slot
 * and names it. Direct events come back through DeliverDirectMIDI, which finds the node in the
 * same tables, while buffered events are read and written in the host's buffer entries. Detach
 * gives the place back.
 */
#include "host/library/midi/MIDINodes.h"

#include <cstring>

namespace {

using MIDINodeError::kRefused;

// Kind 1 has a single place, kind 0 takes the lowest free slot. `slot` is written only on success.
// A caller without an all-channel place may pass null for it only with kind 0, because the kind 1
// branch dereferences it.
template <typename Node>
int16_t AttachTo(Node** table, Node** allChannel, Node* node, int32_t kind, int32_t* slot) {
  if (kind == 1) {
    if (*allChannel != nullptr) return kRefused;
    *allChannel = node;
    *slot = kFicMIDIAllChannelEntry;
    return 0;
  }
  if (kind != 0) return kRefused;
  for (int32_t s = 0; s < kFicMIDISlots; ++s) {
    if (table[s] == nullptr) {
      table[s] = node;
      *slot = s;
      return 0;
    }
  }
  return kRefused;
}

// Comparing with `node` means only places that hold this node are cleared, so detaching twice
// cannot evict a node that has since taken the slot.
template <typename Node>
void DetachFrom(Node** table, Node** allChannel, Node* node, int32_t slot) {
  if (slot >= 0 && slot < kFicMIDISlots && table[slot] == node) table[slot] = nullptr;
  if (allChannel != nullptr && *allChannel == node) *allChannel = nullptr;
}

}  // namespace

// With `highest` 7 and a host that accepts 5, versions 7, 6 and 5 are tried in turn. A `highest`
// below 1 is refused without asking the host. The record's address is handed over as the callback
// context, so the record must stay where it is while registered.
int16_t RegisterDirectMIDIClient(SDirectMIDIClient& client, int32_t highest, const void* conversantInfo) {
  int16_t result = kRefused;
  for (int32_t version = highest; version >= 1; --version) {
    // Reset before each try, so that a pointer left by a rejected version is not taken for
    // success.
    client.midi = nullptr;
    result = FicRegisterDirectMIDIClient(version, &client.midi, conversantInfo, &client);
    if (result == 0 && client.midi != nullptr) {
      client.version = version;
      return 0;
    }
    if (result == 0) result = kRefused;  // success without an interface is none
  }
  client.midi = nullptr;
  client.version = 0;
  return result;
}

int16_t UnregisterDirectMIDIClient(SDirectMIDIClient& client) {
  const int16_t result = FicUnRegisterDirectMIDIClient(client.midi);
  // This also empties the node tables and the instance number. The node objects keep their own
  // slot and created flag, so each needs Detach before it can Connect again.
  if (result == 0) client = SDirectMIDIClient();
  return result;
}

// Kind 0 goes to the one node the slot names; kind 1 goes to every attached direct node, the
// all-channel one included, whatever the slot. Other kinds and empty slots are ignored.
void DeliverDirectMIDI(int32_t kind, const SFicMIDIEvent* event, void* context, int32_t slot) {
  auto* client = static_cast<SDirectMIDIClient*>(context);
  if (client == nullptr) return;
  if (kind == 0) {
    const CEffectMIDIDirectDeliveryNode* node = nullptr;
    if (slot >= 0 && slot < kFicMIDISlots) {
      node = client->direct[slot];
    } else if (slot == kFicMIDIAllChannelSlot) {
      node = client->allChannelDirect;
    }
    if (node != nullptr) node->Deliver(0, event);
  } else if (kind == 1) {
    for (const CEffectMIDIDirectDeliveryNode* node : client->direct) {
      if (node != nullptr) node->Deliver(1, event);
    }
    if (client->allChannelDirect != nullptr) client->allChannelDirect->Deliver(1, event);
  }
}

std::string CEffectMIDIAbstractNode::HostName(const std::string& name) const {
  return name + " " + std::to_string(client_->instanceNumber);
}

// The member pointer picks the host's naming call, so direct, buffered and output nodes share
// these checks. A refused call leaves the old name in place; once the checks pass, the new name is
// kept whatever the host answers.
int16_t CEffectMIDIAbstractNode::SendName(int32_t minimumVersion,
                                          int16_t (*SFicDirectMIDIFunctions::*operation)(SFicDirectMIDIInterface*,
                                                                                         int32_t, const char*),
                                          const std::string& name) {
  if (!IsCreated() || !client_->IsRegistered() || client_->version < minimumVersion || slot_ >= kFicMIDISlots) {
    return kRefused;
  }
  name_ = name;
  return (Functions().*operation)(client_->midi, slot_, HostName(name).c_str());
}

// Input nodes.

int16_t CEffectMIDINode::Connect(uint32_t mask, bool enabled) {
  if (!client_->IsRegistered() || IsCreated()) return kRefused;
  // Attach comes before creation because the host call for kind 0 is given the slot it picks.
  int16_t result = Attach();
  if (result != 0) return result;
  if (kind_ == 0) {
    result = CreateHostNode(mask, name_);
    if (result != 0) return result;
    mask_ = mask;
    // Must be set before the next two calls, which refuse a node that is not created. Their
    // results are dropped, so a client too old for naming still connects. SetName also replaces
    // the bare name used at creation with the one carrying the instance number.
    created_ = 1;
    SetName(name_);
    SetEnabled(enabled ? 1 : 0);
    return 0;
  }
  // SetEnabled refuses kind 1, so a disabled all-channel node is expressed by an empty mask. When
  // enabled, the bit 4 is added: a mask of 1 is sent and remembered as 5.
  const uint32_t sent = enabled ? (mask | 4) : 0;
  result = CreateHostNode(sent, std::string());
  if (result != 0) return result;
  mask_ = sent;
  created_ = 1;
  return 0;
}

SFicMIDIEvent* CEffectMIDINode::GetEventBuffer() const {
  const SFicMIDIBuffer* entry = InputEntry();
  return entry != nullptr ? entry->fEvents : nullptr;
}

// Direct-delivery nodes.

int16_t CEffectMIDIDirectDeliveryNode::Attach() {
  return AttachTo(client_->direct, &client_->allChannelDirect, this, kind_, &slot_);
}

int16_t CEffectMIDIDirectDeliveryNode::Detach() {
  int16_t result = 0;
  // Only a kind 0 node is deleted at the host. The local state is cleared even when that call
  // fails, and its code is still returned.
  if (kind_ == 0 && client_->IsRegistered() && slot_ < kFicMIDISlots) {
    result = Functions().DeleteDirectNode(client_->midi, slot_);
  }
  DetachFrom(client_->direct, &client_->allChannelDirect, this, slot_);
  slot_ = kDetached;
  created_ = 0;
  return kind_ == 1 ? 0 : result;
}

int16_t CEffectMIDIDirectDeliveryNode::CreateHostNode(uint32_t mask, const std::string& name) {
  if (kind_ == 0) {
    // The callback gets no node pointer; it recovers the node from the client record and the slot,
    // so the slot must match the table entry.
    return Functions().NewDirectNode(client_->midi, slot_, name.c_str(), mask, creationValue_, &DeliverDirectMIDI);
  }
  if (kind_ == 1) return Functions().NewAllChannelDirectNode(client_->midi, mask, creationValue_, &DeliverDirectMIDI);
  return kRefused;
}

int16_t CEffectMIDIDirectDeliveryNode::SetName(const std::string& name) {
  if (kind_ != 0) return kRefused;
  return SendName(6, &SFicDirectMIDIFunctions::NameDirectNode, name);
}

int16_t CEffectMIDIDirectDeliveryNode::SetEnabled(uint8_t enabled) {
  // An unchanged value succeeds before any other check, even on an unregistered client. A refusal
  // further down leaves the stored flag as it was.
  if (enabled == enabled_) return 0;
  if (client_->version < 3 || !IsCreated() || kind_ != 0 || !client_->IsRegistered()) return kRefused;
  const int16_t result = Functions().EnableDirectNode(client_->midi, slot_, enabled);
  enabled_ = enabled;
  return result;
}

// Buffered input nodes.

int16_t CEffectMIDIBufferedNode::Attach() {
  return AttachTo(client_->buffered, &client_->allChannelBuffered, this, kind_, &slot_);
}

int16_t CEffectMIDIBufferedNode::Detach() {
  int16_t result = 0;
  if (kind_ == 0 && client_->IsRegistered() && slot_ < kFicMIDISlots) {
    result = Functions().DeleteBufferedNode(client_->midi, slot_);
  }
  DetachFrom(client_->buffered, &client_->allChannelBuffered, this, slot_);
  slot_ = kDetached;
  created_ = 0;
  return kind_ == 1 ? 0 : result;
}

int16_t CEffectMIDIBufferedNode::SetName(const std::string& name) {
  if (kind_ != 0) return kRefused;
  // Naming starts at version 2 for buffered nodes, but at 6 for direct nodes and 7 for outputs.
  return SendName(2, &SFicDirectMIDIFunctions::NameBufferedNode, name);
}

int16_t CEffectMIDIBufferedNode::SetEnabled(uint8_t enabled) {
  if (enabled == enabled_) return 0;
  if (client_->version < 3 || !IsCreated() || kind_ != 0 || !client_->IsRegistered()) return kRefused;
  const int16_t result = Functions().EnableBufferedNode(client_->midi, slot_, enabled);
  enabled_ = enabled;
  return result;
}

int16_t CEffectMIDIRTASBufferedNode::CreateHostNode(uint32_t mask, const std::string& name) {
  if (kind_ == 0) return Functions().NewRTASBufferedNode(client_->midi, slot_, name.c_str(), mask, buffer_);
  // The all-channel form passes neither the buffer nor the name; its events are read through the
  // host's all-channel entry.
  if (kind_ == 1) return Functions().NewRTASAllChannelNode(client_->midi, mask);
  return kRefused;
}

int16_t CEffectMIDIOtherBufferedNode::CreateHostNode(uint32_t mask, const std::string& name) {
  if (kind_ == 0) return Functions().NewBufferedNode(client_->midi, slot_, name.c_str(), mask, nodeWord_, buffer_);
  if (kind_ == 1) return Functions().NewAllChannelBufferedNode(client_->midi, mask, nodeWord_, buffer_);
  return kRefused;
}

int16_t CEffectMIDIOtherBufferedNode::SetNodeWord(int32_t word) {
  // A detached node has slot 256 and is refused here, which leaves the stored word unchanged.
  if (!client_->IsRegistered() || client_->version < 2 || slot_ >= kFicMIDISlots) return kRefused;
  nodeWord_ = word;
  return Functions().SetNodeWord(client_->midi, slot_, word);
}

// Output nodes.

int16_t CEffectMIDIOutputNode::Connect(uint32_t mask) {
  if (!client_->IsRegistered() || client_->version < 7 || IsCreated()) return kRefused;
  int16_t result = Attach();
  if (result != 0) return result;
  result = CreateHostNode(mask, name_);
  if (result != 0) return result;
  mask_ = mask;
  created_ = 1;
  // As with input nodes, this needs the created flag set first, and its result does not affect the
  // answer.
  SetName(name_);
  return 0;
}

// The template argument is spelled out because a null pointer gives the compiler nothing to deduce
// the node type from.
int16_t CEffectMIDIOutputNode::Attach() {
  // Outputs have no all-channel place: kind 0 only.
  return AttachTo<CEffectMIDIOutputNode>(client_->outputs, nullptr, this, 0, &slot_);
}

int16_t CEffectMIDIOutputNode::Detach() {
  if (client_->IsRegistered() && client_->version >= 7 && slot_ < kFicMIDISlots) {
    Functions().DeleteOutputNode(client_->midi, slot_);
  }
  DetachFrom<CEffectMIDIOutputNode>(client_->outputs, nullptr, this, slot_);
  slot_ = kDetached;
  created_ = 0;
  return 0;
}

int16_t CEffectMIDIOutputNode::SetName(const std::string& name) {
  return SendName(7, &SFicDirectMIDIFunctions::NameOutputNode, name);
}

int16_t CEffectMIDIRTASBufferedOutputNode::CreateHostNode(uint32_t mask, const std::string& name) {
  return Functions().NewOutputNode(client_->midi, slot_, name.c_str(), mask, capacity_);
}

// Slot numbers start at 0 but slot entries start at 1, so slot 0 uses entry 1. Null when
// unregistered or detached.
SFicMIDIBuffer* CEffectMIDIBufferedOutputNode::OutputEntry() const {
  if (!client_->IsRegistered() || client_->midi->fOutputBuffers == nullptr) return nullptr;
  if (slot_ < 0 || slot_ >= kFicMIDISlots) return nullptr;
  return &client_->midi->fOutputBuffers[slot_ + 1];
}

// With a capacity of 4, counts 0 to 3 accept an event and answer 1 to 4; the next call is refused.
// The event is copied before the count is raised, so the count covers only filled records.
int32_t CEffectMIDIBufferedOutputNode::AddEvent(const SFicMIDIEvent& event) {
  SFicMIDIBuffer* entry = OutputEntry();
  if (entry == nullptr || entry->fEvents == nullptr) return kRefused;
  const int32_t count = entry->fCount;
  if (count < 0 || count >= capacity_) return kRefused;
  std::memcpy(&entry->fEvents[count], &event, sizeof(event));
  entry->fCount = count + 1;
  return entry->fCount;
}

// Only replaces an event already counted; the index must be below both the count and the capacity.
int16_t CEffectMIDIBufferedOutputNode::SetEvent(const SFicMIDIEvent& event, int32_t index) {
  SFicMIDIBuffer* entry = OutputEntry();
  if (entry == nullptr || entry->fEvents == nullptr || index < 0 || index >= entry->fCount || index >= capacity_) {
    return kRefused;
  }
  std::memcpy(&entry->fEvents[index], &event, sizeof(event));
  return 0;
}

int32_t CEffectMIDIBufferedOutputNode::GetEventCount() const {
  const SFicMIDIBuffer* entry = OutputEntry();
  return entry != nullptr ? entry->fCount : 0;
}

// The capacity itself is allowed here, as this is a count and not an index. Only the count
// changes: 0 empties the list, and raising it exposes whatever the records already hold.
int16_t CEffectMIDIBufferedOutputNode::SetEventCount(int32_t count) {
  SFicMIDIBuffer* entry = OutputEntry();
  if (entry == nullptr || count < 0 || count > capacity_) return kRefused;
  entry->fCount = count;
  return 0;
}

SFicMIDIEvent* CEffectMIDIBufferedOutputNode::GetEventBuffer() const {
  const SFicMIDIBuffer* entry = OutputEntry();
  return entry != nullptr ? entry->fEvents : nullptr;
}
