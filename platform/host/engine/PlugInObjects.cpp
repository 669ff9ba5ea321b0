// The host's plug-in object service: it keeps a record of every call, copies
// each published description before the call returns, and gives every data
// object published to it a buffer of its own, whose address it writes into
// the word the data message points at.
#include "PlugInObjectService.h"
#include "hostdriver/PlugInObjects.h"
#include "platform/host/engine/Engine.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

using HostTestDriver::ObjectCall;
using HostTestDriver::ObjectServiceAnswer;
using HostTestDriver::ObjectServiceCall;

// A data message: 1, the data kind, the length in bytes, the address of the
// word that is to hold the host's buffer.
constexpr size_t kDataMessageWords = 4;

// The mutex guards all the fields and is not recursive. Calls are kept after their object is
// unregistered, while kinds and buffers hold only what has not been removed yet.
struct ServiceState {
  std::mutex mutex;
  ObjectServiceAnswer answer = ObjectServiceAnswer::kOffered;
  int requests = 0;
  std::vector<ObjectServiceCall> calls;
  std::map<void*, int32_t> kinds;  // live objects and their kinds
  std::map<void*, std::vector<uint8_t>> buffers;
};

ServiceState& State() {
  static ServiceState* state = new ServiceState;  // outlives every plug-in's static destructors
  return *state;
}

// The caller must hold the mutex. An object that was never registered, or is already unregistered,
// has kind 0.
int32_t KindOf(void* object) {
  auto it = State().kinds.find(object);
  return it == State().kinds.end() ? 0 : it->second;
}

struct Service final : IHostPlugInObjectService {
  int32_t RegisterObject(void* object, int32_t kind) override {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().calls.push_back({ObjectCall::kRegister, object, kind, {}});
    State().kinds[object] = kind;
    return 0;
  }

  int32_t UnregisterObject(void* object) override {
    std::lock_guard<std::mutex> lock(State().mutex);
    // The kind is looked up before the erase below; afterwards the record would show 0.
    State().calls.push_back({ObjectCall::kUnregister, object, KindOf(object), {}});
    State().kinds.erase(object);
    State().buffers.erase(object);
    return 0;
  }

  int32_t PublishObject(void* object, const SPlugInObjectMessageBlock* block) override {
    std::lock_guard<std::mutex> lock(State().mutex);
    ObjectServiceCall call{ObjectCall::kPublish, object, KindOf(object), {}};
    if (block != nullptr && block->words != nullptr && block->length > 0) {
      // The length is in bytes and only whole words are kept: with 8-byte words, 35 bytes give 4
      // words and the last 3 bytes are dropped.
      const size_t count = static_cast<size_t>(block->length) / sizeof(uintptr_t);
      call.words.assign(block->words, block->words + count);
    }
    // The kind comes from the earlier RegisterObject call, not from the message, so an object has
    // to be registered as data before its message can earn it a buffer.
    if (call.kind == kPlugInObjectData && call.words.size() == kDataMessageWords && call.words[0] == 1) {
      auto& buffer = State().buffers[object];
      // Publishing again reuses the object's buffer: bytes within the new length are kept and
      // added ones are zero. Growing may move the storage, which is why the address is written out
      // again each time. Buffers of other objects do not move.
      buffer.resize(static_cast<size_t>(call.words[2]));
      auto* hostBufferWord = reinterpret_cast<void**>(call.words[3]);
      if (hostBufferWord != nullptr) *hostBufferWord = buffer.data();
    }
    State().calls.push_back(std::move(call));
    return 0;
  }
};

Service g_service;

}  // namespace

namespace HostEngine {

// The handle is used as the address of the word that receives the service pointer. The request is
// counted whatever the answer. A refusal leaves the word alone, whereas success without service
// returns 0 and writes null, so a plug-in must check the pointer as well as the result.
OSErr AnswerObjectServiceRequest(Handle servicePointer) {
  constexpr OSErr kServiceRefused = -5551;
  auto* out = reinterpret_cast<IHostPlugInObjectService**>(servicePointer);
  std::lock_guard<std::mutex> lock(State().mutex);
  ++State().requests;
  switch (State().answer) {
    case ObjectServiceAnswer::kOffered:
      if (out == nullptr) return -50;
      *out = &g_service;
      return 0;
    case ObjectServiceAnswer::kRefused:
      return kServiceRefused;
    case ObjectServiceAnswer::kSuccessWithoutService:
      if (out != nullptr) *out = nullptr;
      return 0;
  }
  // Reached only if the answer holds a value outside the three cases.
  return kServiceRefused;
}

}  // namespace HostEngine

namespace HostTestDriver {

void SetObjectServiceAnswer(ObjectServiceAnswer answer) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().answer = answer;
}

int ObjectServiceRequestCount() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().requests;
}

std::vector<ObjectServiceCall> ObjectServiceCalls() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().calls;
}

// Counts objects registered and not yet unregistered; registering the same address twice counts
// once.
int LiveObjectCount() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return static_cast<int>(State().kinds.size());
}

// Returns a copy taken under the lock, and an empty one for an object without a buffer.
std::vector<uint8_t> HostDataBuffer(void* dataObject) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto it = State().buffers.find(dataObject);
  return it == State().buffers.end() ? std::vector<uint8_t>() : it->second;
}

// The address holds only until the object is published with a larger length or unregistered, or
// the service is reset.
const void* HostDataBufferAddress(void* dataObject) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto it = State().buffers.find(dataObject);
  return it == State().buffers.end() ? nullptr : it->second.data();
}

bool WriteHostDataBuffer(void* dataObject, int32_t offset, const void* bytes, int32_t size) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto it = State().buffers.find(dataObject);
  // Negative values are refused first, since the casts would turn them into huge sizes. The end
  // may touch the buffer's end: in 16 bytes, offset 12 with size 4 is written, offset 13 with size
  // 4 is refused and nothing changes.
  if (it == State().buffers.end() || offset < 0 || size < 0 ||
      static_cast<size_t>(offset) + static_cast<size_t>(size) > it->second.size())
    return false;
  std::memcpy(it->second.data() + offset, bytes, static_cast<size_t>(size));
  return true;
}

// Buffers are freed here too, so addresses handed to plug-ins earlier must no longer be used.
void ResetObjectService() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().answer = ObjectServiceAnswer::kOffered;
  State().requests = 0;
  State().calls.clear();
  State().kinds.clear();
  State().buffers.clear();
}

}  // namespace HostTestDriver
