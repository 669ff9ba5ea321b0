// The engine's connection calls: a record of every call, answers set by the
// test driver per call and channel, and the preparation bracket's state.
#include "DAEConnections.h"
#include "hostdriver/Connections.h"

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace {

// One mutex guards all the members. Results are keyed by the call's text and its channel together.
struct ConnectionState {
  std::mutex mutex;
  std::vector<HostTestDriver::ConnectionCall> calls;
  std::map<std::pair<std::string, int16_t>, OSErr> results;
  bool prepared = false;
};

ConnectionState& State() {
  static ConnectionState* state = new ConnectionState;  // outlives every plug-in's static destructors
  return *state;
}

// Records the call first, so one with a null spec is recorded as well, though it answers -50
// whatever was set. Otherwise the answer is the one set for exactly this call and channel: a
// result for "deactivate talker" on channel 2 leaves channel 3 answering 0.
OSErr Change(const char* call, SFicPlugInSpec* spec, int16_t channel) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().calls.push_back({call, channel});
  if (spec == nullptr) return -50;
  auto it = State().results.find({call, channel});
  return it == State().results.end() ? 0 : it->second;
}

// Writes the word in the machine's own byte order. The caller must keep offset plus 4 within the
// spec's bytes.
void WriteWord(SFicPlugInSpec* spec, size_t offset, uint32_t word) { std::memcpy(spec->bytes + offset, &word, 4); }

}  // namespace

extern "C" OSErr FicReactivateTalker(SFicPlugInSpec* spec, int16_t channel) {
  return Change("reactivate talker", spec, channel);
}
extern "C" OSErr FicDeactivateTalker(SFicPlugInSpec* spec, int16_t channel) {
  return Change("deactivate talker", spec, channel);
}
extern "C" OSErr FicReactivateListener(SFicPlugInSpec* spec, int16_t channel) {
  return Change("reactivate listener", spec, channel);
}
extern "C" OSErr FicDeactivateListener(SFicPlugInSpec* spec, int16_t channel) {
  return Change("deactivate listener", spec, channel);
}

extern "C" OSErr FicPrepareForConnections(void*, int16_t prepare) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().calls.push_back({"prepare", prepare});
  // A flag, not a count: after two prepares a single call with 0 ends the preparation. The results
  // table isn't consulted here.
  State().prepared = prepare != 0;
  return 0;
}

extern "C" uint8_t FicPrepareForConnectionsStatus(void*) {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().prepared ? 1 : 0;
}

extern "C" OSErr FicCreatePlugInSpec(OSType manufacturer, OSType product, OSType type, SFicPlugInSpec* spec) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // The type is recorded in the field that holds the channel for other calls.
  State().calls.push_back({"create spec", static_cast<int32_t>(type)});
  if (spec == nullptr) return -50;
  // The three words fill bytes 32 to 43. The rest of the spec keeps what the caller had in it.
  WriteWord(spec, 32, manufacturer);
  WriteWord(spec, 36, product);
  WriteWord(spec, 40, type);
  return 0;
}

namespace HostTestDriver {

std::vector<ConnectionCall> ConnectionCalls() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().calls;
}

// The text must match what the call records, such as "reactivate listener". Results set for
// "prepare" or "create spec" have no effect, because those calls don't look them up.
void SetConnectionResult(const std::string& call, int16_t channel, OSErr result) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().results[{call, channel}] = result;
}

bool ConnectionsPrepared() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().prepared;
}

void ResetConnections() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().calls.clear();
  State().results.clear();
  State().prepared = false;
}

}  // namespace HostTestDriver
