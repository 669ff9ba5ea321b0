// The host's chunk calls on one instance, as a host makes them when it saves
// an insert's state into its document, restores it and asks whether it
// changed: the instance's chunk list (62, 63, 64), size (65), get (66), set
// (67) and compare (128). Records are kept as the bytes the instance wrote.
#pragma once

#include "PlugInEntries.h"

#include <cstdint>
#include <string>
#include <vector>

namespace HostTestDriver {

// One instance as the host names it: the module's routine lookup, the type
// identifier and the instance number.
struct InstanceAddress {
  PIGetRoutineDescriptorProc routines = nullptr;
  uint32_t type = 0;
  int32_t instance = 0;
};

// The largest chunk record the host asks for or hands over.
constexpr int32_t kMaximumChunkRecordSize = 16 * 1024 * 1024;

// What one chunk call came to: the instance's answer, and what the host
// found wrong with the call (empty when nothing was).
struct ChunkCall {
  int32_t answer = 0;
  std::string fault;
  bool Succeeded() const { return answer == 0 && fault.empty(); }
  // The fault, or the answer when only that went wrong.
  std::string Reason() const;
};

struct ListedChunk {
  uint32_t id = 0;
  std::string name;
};

// The chunks the instance lists, in its order: the count, then each 1-based
// index's identifier and that identifier's name.
ChunkCall ListChunks(const InstanceAddress& address, std::vector<ListedChunk>& chunks);

// The size the instance announces for a chunk.
ChunkCall ChunkSize(const InstanceAddress& address, uint32_t id, int32_t& size);

// Asks the size, hands over a zeroed record of that size and keeps what the
// instance wrote into it. A size outside 56 to kMaximumChunkRecordSize, a
// write past the record's end or a size field other than the size announced
// is a fault; `record` is then empty.
ChunkCall GetChunkRecord(const InstanceAddress& address, uint32_t id, std::vector<uint8_t>& record);

// Every chunk the instance lists, in its order, as records (and, when asked
// for, the list itself); the first call that fails ends it, with the chunk
// named in its fault.
ChunkCall GetAllChunkRecords(const InstanceAddress& address, std::vector<std::vector<uint8_t>>& records,
                             std::vector<ListedChunk>* listed = nullptr);

// Hands a record over under the identifier it carries. A record shorter than
// its header, longer than the maximum or whose size field is not its length
// is not handed over (a fault).
ChunkCall SetChunkRecord(const InstanceAddress& address, const std::vector<uint8_t>& record);

// Asks whether a record holds the instance's state; checked as for setting.
ChunkCall CompareChunkRecord(const InstanceAddress& address, const std::vector<uint8_t>& record, bool& equal);

// The identifier a record carries (its header's chunk identifier); 0 for a
// record shorter than its header.
uint32_t ChunkRecordID(const std::vector<uint8_t>& record);
// A four-character code as text: 'abcd', or hexadecimal when not printable.
std::string FourCharText(uint32_t code);

}  // namespace HostTestDriver
