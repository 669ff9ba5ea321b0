// The engine's direct MIDI clients and their nodes.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "DAEMIDI.h"
#include "hostdriver/MIDI.h"

namespace {

constexpr int16_t kParameterError = -50;

// One type serves input and output nodes, each using only some of the fields. A default Node is a
// free slot, so deleting a node means assigning a fresh one.
struct Node {
  bool exists = false;
  std::string name;
  uint32_t mask = 0;
  bool enabled = true;
  int32_t nodeWord = 0;
  int32_t creationValue = 0;
  int32_t capacity = 0;
  // Points either at memory the plug-in passed in, which must last as long as the node, or at
  // owned's storage.
  SFicMIDIEvent* buffer = nullptr;   // where the host writes a buffered node's events
  std::vector<SFicMIDIEvent> owned;  // the host's own array (outputs, real-time all-channel node)
  FicMIDIDeliveryProc deliver = nullptr;
  std::deque<SFicMIDIEvent> pending;  // injected, not yet read
};

// The interface handed to the plug-in lives inside this object and points at its two entry arrays,
// so a Client must not move or be copied once registered. The node in a slot uses entry slot + 1
// of inputs or outputs: slot 0 uses entry 1.
struct Client {
  SFicDirectMIDIInterface midi{};
  SFicMIDIBuffer inputs[kFicMIDIInputEntries] = {};
  SFicMIDIBuffer outputs[kFicMIDIOutputEntries] = {};
  Node buffered[kFicMIDISlots];
  Node direct[kFicMIDISlots];
  Node output[kFicMIDISlots];
  Node allBuffered;
  Node allDirect;
  int32_t version = 0;
  void* context = nullptr;
  // The client map is sorted by address, so this number is what preserves the order of
  // registration.
  uint64_t order = 0;
};

struct MIDIState {
  std::recursive_mutex mutex;
  int32_t cap = kFicDirectMIDIVersion;
  std::vector<int32_t> attempts;
  std::map<const SFicDirectMIDIInterface*, std::unique_ptr<Client>> clients;
  uint64_t registrations = 0;
  // Any negative value means counts are reported as they are; 0 is itself a forced count.
  int32_t forcedCount = -1;
  // Whether a block read may have anything to do: an event queued for a
  // buffered node, an input entry whose count is not 0, or a forced count.
  // Raised under the mutex; a read that finds it down answers at once,
  // without the mutex, and a read that finds it up sets it anew.
  std::atomic<bool> readWork{false};
};

MIDIState& State() {
  static MIDIState* state = new MIDIState;  // outlives every plug-in's static destructors
  return *state;
}

// Looks the pointer up without following it, so one that is null or already unregistered just
// gives null. The caller must hold the mutex, and the result is good only while it does.
Client* Find(SFicDirectMIDIInterface* midi) {
  auto it = State().clients.find(midi);
  return it == State().clients.end() ? nullptr : it->second.get();
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kFicMIDISlots; }

// Runs an operation on a client's node table slot, under the state's lock.
template <typename Operation>
int16_t OnClient(SFicDirectMIDIInterface* midi, Operation operation) {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  Client* client = Find(midi);
  return client == nullptr ? kParameterError : operation(*client);
}

// A slot in use is refused, not replaced; the node must be deleted first. Assigning a default Node
// clears the slot before it is filled, and a null name becomes an empty one.
int16_t NewNode(Node& node, const char* name, uint32_t mask) {
  if (node.exists) return kParameterError;
  node = Node();
  node.exists = true;
  node.name = name != nullptr ? name : "";
  node.mask = mask;
  return 0;
}

int16_t NewRTASBufferedNode(SFicDirectMIDIInterface* midi, int32_t slot, const char* name, uint32_t mask,
                            SFicMIDIEvent* buffer) {
  return OnClient(midi, [&](Client& c) -> int16_t {
    if (!ValidSlot(slot) || buffer == nullptr) return kParameterError;
    const int16_t result = NewNode(c.buffered[slot], name, mask);
    // The input entry points straight at the plug-in's buffer, so events copied there by Deliver
    // are visible through the entry without another copy. The buffer must stay valid until the
    // node is deleted.
    if (result == 0) c.buffered[slot].buffer = buffer, c.inputs[slot + 1] = {0, buffer};
    return result;
  });
}

// Creates the node and sets its word in two separately locked steps. The second uses the slot
// without checking it, which holds because the first succeeds only for a valid slot.
int16_t NewBufferedNode(SFicDirectMIDIInterface* midi, int32_t slot, const char* name, uint32_t mask, int32_t nodeWord,
                        SFicMIDIEvent* buffer) {
  const int16_t result = NewRTASBufferedNode(midi, slot, name, mask, buffer);
  if (result == 0) OnClient(midi, [&](Client& c) -> int16_t { return c.buffered[slot].nodeWord = nodeWord, 0; });
  return result;
}

// A direct node gets no input entry: its events go to the deliver procedure, which is why a null
// one is refused.
int16_t NewDirectNode(SFicDirectMIDIInterface* midi, int32_t slot, const char* name, uint32_t mask,
                      int32_t creationValue, FicMIDIDeliveryProc deliver) {
  return OnClient(midi, [&](Client& c) -> int16_t {
    if (!ValidSlot(slot) || deliver == nullptr) return kParameterError;
    const int16_t result = NewNode(c.direct[slot], name, mask);
    if (result == 0) c.direct[slot].creationValue = creationValue, c.direct[slot].deliver = deliver;
    return result;
  });
}

int16_t NewRTASAllChannelNode(SFicDirectMIDIInterface* midi, uint32_t mask) {
  return OnClient(midi, [&](Client& c) -> int16_t {
    const int16_t result = NewNode(c.allBuffered, "", mask);
    if (result == 0) {
      // Sized before its address is taken, and not resized afterwards, since the input entry keeps
      // pointing at this storage.
      c.allBuffered.owned.resize(kFicMIDIBufferEvents);
      c.allBuffered.buffer = c.allBuffered.owned.data();
      c.inputs[kFicMIDIAllChannelEntry] = {0, c.allBuffered.buffer};
    }
    return result;
  });
}

// Shares the client's one all-channel buffered node with NewRTASAllChannelNode, so whichever is
// called second is refused. Here the events go into the caller's buffer.
int16_t NewAllChannelBufferedNode(SFicDirectMIDIInterface* midi, uint32_t mask, int32_t nodeWord,
                                  SFicMIDIEvent* buffer) {
  return OnClient(midi, [&](Client& c) -> int16_t {
    if (buffer == nullptr) return kParameterError;
    const int16_t result = NewNode(c.allBuffered, "", mask);
    if (result == 0) {
      c.allBuffered.buffer = buffer;
      c.allBuffered.nodeWord = nodeWord;
      c.inputs[kFicMIDIAllChannelEntry] = {0, buffer};
    }
    return result;
  });
}

int16_t NewAllChannelDirectNode(SFicDirectMIDIInterface* midi, uint32_t mask, int32_t creationValue,
                                FicMIDIDeliveryProc deliver) {
  return OnClient(midi, [&](Client& c) -> int16_t {
    if (deliver == nullptr) return kParameterError;
    const int16_t result = NewNode(c.allDirect, "", mask);
    if (result == 0) c.allDirect.creationValue = creationValue, c.allDirect.deliver = deliver;
    return result;
  });
}

int16_t DeleteBufferedNode(SFicDirectMIDIInterface* midi, int32_t slot) {
  return OnClient(midi, [&](Client& c) -> int16_t {
    if (!ValidSlot(slot) || !c.buffered[slot].exists) return kParameterError;
    // Events still waiting in the node are dropped with it. Clearing the entry as well keeps it
    // from pointing at a buffer the plug-in may now free.
    c.buffered[slot] = Node();
    c.inputs[slot + 1] = {0, nullptr};
    return 0;
  });
}

int16_t DeleteDirectNode(SFicDirectMIDIInterface* midi, int32_t slot) {
  return OnClient(midi, [&](Client& c) -> int16_t {
    if (!ValidSlot(slot) || !c.direct[slot].exists) return kParameterError;
    c.direct[slot] = Node();
    return 0;
  });
}

// Moves a buffered node's queue into its buffer, as many as the buffer holds.
void Deliver(Node& node, SFicMIDIBuffer& entry) {
  int32_t count = 0;
  // What doesn't fit stays queued, in order, for the next read.
  while (node.enabled && !node.pending.empty() && count < kFicMIDIBufferEvents) {
    node.buffer[count++] = node.pending.front();
    node.pending.pop_front();
  }
  // A disabled node loses what was waiting, so enabling it later doesn't bring out old events.
  if (!node.enabled) node.pending.clear();
  // Written on each delivery, so the previous block's count falls to 0 when nothing new came. A
  // forced count changes just the number reported: with 3 events waiting and 7 forced, 3 are
  // copied and the entry says 7.
  entry.fCount = State().forcedCount >= 0 ? State().forcedCount : count;
}

// Whether some client's read has anything to do; under the mutex.
bool AnyReadWork() {
  if (State().forcedCount >= 0) return true;
  for (const auto& entry : State().clients) {
    const Client& c = *entry.second;
    for (const SFicMIDIBuffer& input : c.inputs) {
      // An entry left at a nonzero count still needs a read to bring it back to 0. After a read
      // that delivers 2 events the flag therefore stays up; the next read writes 0 and can lower
      // it. Without this test the plug-in would see the same 2 events in every later block.
      if (input.fCount != 0) return true;
    }
    for (const Node& node : c.buffered) {
      if (!node.pending.empty()) return true;
    }
    if (!c.allBuffered.pending.empty()) return true;
  }
  return false;
}

// Fills every existing buffered node's entry for one client. A negative sample count doesn't take
// the early return, so it reaches the check that refuses it. While the flag is down the client
// isn't looked up at all.
int16_t ReadBlockEvents(SFicDirectMIDIInterface* midi, int32_t, int32_t sampleCount) {
  // The audio thread's common case, nothing to read anywhere, takes no lock.
  if (sampleCount >= 0 && !State().readWork.load(std::memory_order_acquire)) return 0;
  return OnClient(midi, [&](Client& c) -> int16_t {
    if (sampleCount < 0) return kParameterError;
    for (int32_t slot = 0; slot < kFicMIDISlots; ++slot) {
      if (c.buffered[slot].exists) Deliver(c.buffered[slot], c.inputs[slot + 1]);
    }
    if (c.allBuffered.exists) Deliver(c.allBuffered, c.inputs[kFicMIDIAllChannelEntry]);
    // Worked out over all clients, not just this one: another client may still have events
    // waiting, and lowering the flag on this client's account would keep its reads from fetching
    // them.
    State().readWork.store(AnyReadWork(), std::memory_order_release);
    return 0;
  });
}

// A null name is refused here, while NewNode takes it as empty. After a rename, InjectMIDIEvent
// and TakeMIDIOutput find the node by its new name only.
int16_t NameNode(Node* table, int32_t slot, const char* name) {
  if (!ValidSlot(slot) || name == nullptr || !table[slot].exists) return kParameterError;
  table[slot].name = name;
  return 0;
}

int16_t NameBufferedNode(SFicDirectMIDIInterface* midi, int32_t slot, const char* name) {
  return OnClient(midi, [&](Client& c) { return NameNode(c.buffered, slot, name); });
}
int16_t NameDirectNode(SFicDirectMIDIInterface* midi, int32_t slot, const char* name) {
  return OnClient(midi, [&](Client& c) { return NameNode(c.direct, slot, name); });
}
int16_t NameOutputNode(SFicDirectMIDIInterface* midi, int32_t slot, const char* name) {
  return OnClient(midi, [&](Client& c) { return NameNode(c.output, slot, name); });
}

int16_t SetNodeWord(SFicDirectMIDIInterface* midi, int32_t slot, int32_t word) {
  return OnClient(midi, [&](Client& c) -> int16_t {
    if (!ValidSlot(slot) || !c.buffered[slot].exists) return kParameterError;
    c.buffered[slot].nodeWord = word;
    return 0;
  });
}

// Changes the flag alone. Events already queued on a buffered node stay until the next read, which
// drops them if the node is still disabled by then.
int16_t Enable(Node* table, int32_t slot, uint8_t enabled) {
  if (!ValidSlot(slot) || !table[slot].exists) return kParameterError;
  table[slot].enabled = enabled != 0;
  return 0;
}
int16_t EnableBufferedNode(SFicDirectMIDIInterface* midi, int32_t slot, uint8_t enabled) {
  return OnClient(midi, [&](Client& c) { return Enable(c.buffered, slot, enabled); });
}
int16_t EnableDirectNode(SFicDirectMIDIInterface* midi, int32_t slot, uint8_t enabled) {
  return OnClient(midi, [&](Client& c) { return Enable(c.direct, slot, enabled); });
}

// The event array belongs to the host, and the plug-in reaches it through the output entry. The
// capacity must be 1 to 65536, and TakeMIDIOutput later uses it to limit how many events it reads.
int16_t NewOutputNode(SFicDirectMIDIInterface* midi, int32_t slot, const char* name, uint32_t mask, int32_t capacity) {
  return OnClient(midi, [&](Client& c) -> int16_t {
    if (!ValidSlot(slot) || capacity <= 0 || capacity > 65536) return kParameterError;
    Node& node = c.output[slot];
    const int16_t result = NewNode(node, name, mask);
    if (result == 0) {
      node.capacity = capacity;
      node.owned.resize(static_cast<size_t>(capacity));
      c.outputs[slot + 1] = {0, node.owned.data()};
    }
    return result;
  });
}

int16_t DeleteOutputNode(SFicDirectMIDIInterface* midi, int32_t slot) {
  return OnClient(midi, [&](Client& c) -> int16_t {
    if (!ValidSlot(slot) || !c.output[slot].exists) return kParameterError;
    // Frees the host's array, so the entry that pointed at it has to be cleared too. Output not
    // yet taken is lost.
    c.output[slot] = Node();
    c.outputs[slot + 1] = {0, nullptr};
    return 0;
  });
}

// Does nothing, but still tells a registered client, which gets 0, from an unknown one, which gets
// kParameterError.
int16_t Reserved(SFicDirectMIDIInterface* midi, int32_t, int32_t) {
  return OnClient(midi, [](Client&) -> int16_t { return 0; });
}

// Filled by position, so the order must match the members of SFicDirectMIDIFunctions. The Reserved
// entries hold their places; removing one would shift each function after it.
const SFicDirectMIDIFunctions kFunctions = {
    &NewRTASBufferedNode,
    &NewBufferedNode,
    &NewDirectNode,
    &NewRTASAllChannelNode,
    &NewAllChannelBufferedNode,
    &NewAllChannelDirectNode,
    &DeleteBufferedNode,
    &DeleteDirectNode,
    &ReadBlockEvents,
    &NameBufferedNode,
    &Reserved,
    &Reserved,
    &Reserved,
    &SetNodeWord,
    &EnableBufferedNode,
    &EnableDirectNode,
    &Reserved,
    &Reserved,
    &NameDirectNode,
    &Reserved,
    &Reserved,
    &Reserved,
    &Reserved,
    &Reserved,
    &NewOutputNode,
    &DeleteOutputNode,
    &NameOutputNode,
    &Reserved,
};

}  // namespace

extern "C" int16_t FicRegisterDirectMIDIClient(int32_t version, SFicDirectMIDIInterface** midi,
                                               const void* conversantInfo, void* context) {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  // Recorded before any check, so refused attempts are listed too.
  State().attempts.push_back(version);
  if (midi == nullptr) return kParameterError;
  *midi = nullptr;
  if (conversantInfo == nullptr) return kParameterError;
  // With the cap set to 1, version 2 is refused with its own code, which a caller can tell from a
  // bad parameter and answer by trying a lower version.
  if (version < 1 || version > State().cap) return kFicDirectMIDIVersionRefused;
  auto client = std::make_unique<Client>();
  client->version = version;
  client->context = context;
  client->order = ++State().registrations;
  // These pointers lead into the client itself. It is held by unique_ptr, so its address stays the
  // same when the map takes it over.
  client->midi = {&kFunctions, client->inputs, client->outputs};
  *midi = &client->midi;
  // std::move is only a cast, so client still holds the object when the key's address is taken;
  // ownership passes in the assignment itself.
  State().clients[&client->midi] = std::move(client);
  return 0;
}

// Erasing destroys the client with its nodes and the host's own arrays, so the interface pointer
// and its entries are invalid from then on. A second call with the same pointer finds nothing and
// answers kParameterError.
extern "C" int16_t FicUnRegisterDirectMIDIClient(SFicDirectMIDIInterface* midi) {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  return State().clients.erase(midi) ? 0 : kParameterError;
}

namespace HostTestDriver {

// Applies to later registrations; clients already registered stay as they are.
void SetDirectMIDIVersionCap(int32_t highest) {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  State().cap = highest;
}

std::vector<int32_t> DirectMIDIRegistrationAttempts() {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  return State().attempts;
}

int DirectMIDIClientCount() {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  return static_cast<int>(State().clients.size());
}

namespace {

// Sorts by registration number so that results don't depend on where clients happen to lie in
// memory. Call it with the mutex held and drop the pointers before releasing it.
std::vector<Client*> ClientsInOrder() {
  std::vector<Client*> clients;
  for (auto& entry : State().clients) clients.push_back(entry.second.get());
  std::sort(clients.begin(), clients.end(), [](Client* a, Client* b) { return a->order < b->order; });
  return clients;
}

void AddView(std::vector<MIDINodeView>& views, const Node& node, MIDINodeKind kind, int32_t slot, int32_t version) {
  if (node.exists) views.push_back({kind, slot, node.name, node.mask, node.enabled, node.nodeWord, version});
}

}  // namespace

// Lists clients in order of registration, and within each slot the buffered, direct and output
// nodes, then the two all-channel nodes with -1 for a slot. Free slots are left out.
std::vector<MIDINodeView> DirectMIDINodes() {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  std::vector<MIDINodeView> views;
  for (Client* c : ClientsInOrder()) {
    for (int32_t slot = 0; slot < kFicMIDISlots; ++slot) {
      AddView(views, c->buffered[slot], MIDINodeKind::kBufferedInput, slot, c->version);
      AddView(views, c->direct[slot], MIDINodeKind::kDirectInput, slot, c->version);
      AddView(views, c->output[slot], MIDINodeKind::kOutput, slot, c->version);
    }
    AddView(views, c->allBuffered, MIDINodeKind::kAllChannelBuffered, -1, c->version);
    AddView(views, c->allDirect, MIDINodeKind::kAllChannelDirect, -1, c->version);
  }
  return views;
}

// Takes the first node with this name, by client, then slot, with buffered before direct. A
// buffered node queues the event for the next ReadBlockEvents; a direct node's procedure is called
// before this returns. All-channel nodes aren't searched. A disabled match gives false, and the
// search doesn't go on to another node of the same name.
bool InjectMIDIEvent(const std::string& nodeName, const SFicMIDIEvent& event) {
  FicMIDIDeliveryProc deliver = nullptr;
  void* context = nullptr;
  int32_t slot = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(State().mutex);
    for (Client* c : ClientsInOrder()) {
      for (slot = 0; slot < kFicMIDISlots && deliver == nullptr; ++slot) {
        Node& buffered = c->buffered[slot];
        if (buffered.exists && buffered.name == nodeName) {
          if (!buffered.enabled) return false;
          buffered.pending.push_back(event);
          // Raised after the event is queued and still under the mutex, so a read can't recompute
          // the flag between the two steps and miss the event.
          State().readWork.store(true, std::memory_order_release);
          return true;
        }
        Node& direct = c->direct[slot];
        if (direct.exists && direct.name == nodeName) {
          if (!direct.enabled) return false;
          deliver = direct.deliver;
          context = c->context;
          // Leaves the loop before ++slot runs, so slot still names the matching node when it is
          // passed to the procedure.
          break;
        }
      }
      if (deliver != nullptr) break;
    }
  }
  if (deliver == nullptr) return false;
  deliver(0, &event, context, slot);  // outside the lock: the plug-in may call the host back
  return true;
}

// Empties the first output node with this name and returns its events; an unknown name gives an
// empty list.
std::vector<SFicMIDIEvent> TakeMIDIOutput(const std::string& nodeName) {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  for (Client* c : ClientsInOrder()) {
    for (int32_t slot = 0; slot < kFicMIDISlots; ++slot) {
      Node& node = c->output[slot];
      if (!node.exists || node.name != nodeName) continue;
      SFicMIDIBuffer& entry = c->outputs[slot + 1];
      // The plug-in writes this count, so it is held to the array's size: with a capacity of 16, a
      // count of 20 reads 16 events and a count of -3 reads none.
      const int32_t count = std::max(0, std::min(entry.fCount, node.capacity));
      std::vector<SFicMIDIEvent> events(node.owned.begin(), node.owned.begin() + count);
      // Starts the entry over, so the next take doesn't return these events again.
      entry.fCount = 0;
      return events;
    }
  }
  return {};
}

void ForceReportedMIDIEventCount(int32_t count) {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  State().forcedCount = count;
  // Raised for a negative count as well, so that the next read replaces forced counts with real
  // ones.
  State().readWork.store(true, std::memory_order_release);
}

// Destroys all clients, so interface pointers from before the reset are no longer valid. The
// registration number runs on, which still sorts later clients correctly. The read flag is left
// too: if it is up, the next read by a registered client sets it anew.
void ResetDirectMIDI() {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  State().clients.clear();
  State().attempts.clear();
  State().cap = kFicDirectMIDIVersion;
  State().forcedCount = -1;
}

}  // namespace HostTestDriver
