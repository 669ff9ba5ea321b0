// The host's chunk calls on an instance: the routines it asks, the records it
// hands over, and the checks it makes of what comes back.
#include "hostdriver/Chunks.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace HostTestDriver {

namespace {

// Bytes past an announced record that the instance must leave alone.
constexpr size_t kGuardBytes = 64;
constexpr uint8_t kGuardByte = 0xA5;

// Looks up the routine for a selector and calls it with the address's type and instance ahead of
// the given arguments. The cast builds the function's signature from Args, so callers spell those
// types out; a deduced type that differed from the routine's real parameter would make the call
// undefined.
template <typename... Args>
int32_t CallRoutine(const InstanceAddress& address, uint32_t selector, Args... args) {
  PIRoutine routine = nullptr;
  if (address.routines == nullptr) return kSelectorNotServed;
  const int32_t found = address.routines(selector, &routine);
  // A nonzero lookup answer is passed on as it is. A lookup that answers 0 but leaves the routine
  // null counts as not served.
  if (found != 0 || routine == nullptr) return found != 0 ? found : kSelectorNotServed;
  return reinterpret_cast<int32_t (*)(uint32_t, int32_t, Args...)>(routine)(address.type, address.instance, args...);
}

// Copies the bytes out, so the record needs no particular alignment. The caller must make sure the
// field lies within the record.
int32_t SizeField(const uint8_t* record) {
  int32_t size = 0;
  std::memcpy(&size, record + offsetof(SFicPlugInChunk, fSize), sizeof size);
  return size;
}

// Why a record cannot be handed over; empty when it can.
std::string RecordProblem(const std::vector<uint8_t>& record) {
  if (record.size() < static_cast<size_t>(kPlugInChunkHeaderSize)) {
    return "the record has " + std::to_string(record.size()) + " bytes, fewer than its 56-byte header";
  }
  if (record.size() > static_cast<size_t>(kMaximumChunkRecordSize)) {
    return "the record has " + std::to_string(record.size()) + " bytes, more than the host hands over";
  }
  const int32_t size = SizeField(record.data());
  // The size field counts the whole record, header included: 60 bytes whose field says 56 are
  // refused.
  if (size < 0 || static_cast<size_t>(size) != record.size()) {
    return "the record's size field says " + std::to_string(size) + " for " + std::to_string(record.size()) + " bytes";
  }
  return {};
}

// The result points into the vector's own storage and is good only until the vector is resized or
// destroyed.
SFicPlugInChunk* AsChunk(std::vector<uint8_t>& bytes) { return reinterpret_cast<SFicPlugInChunk*>(bytes.data()); }

}  // namespace

// A fault found by the host comes before the instance's answer, because a fault can be set while
// the answer is 0.
std::string ChunkCall::Reason() const {
  if (!fault.empty()) return fault;
  return answer == 0 ? std::string() : "the instance answered " + std::to_string(answer);
}

std::string FourCharText(uint32_t code) {
  // Shifting takes the highest byte first whatever the machine's byte order: 0x44696769 gives
  // 'Digi'. One unprintable byte turns the whole code into hexadecimal, so 0x00000001 stays
  // 0x00000001.
  const unsigned char bytes[4] = {static_cast<unsigned char>(code >> 24), static_cast<unsigned char>(code >> 16),
                                  static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
  bool printable = true;
  for (unsigned char byte : bytes) printable = printable && std::isprint(byte);
  char text[16];
  if (printable) {
    std::snprintf(text, sizeof text, "'%c%c%c%c'", bytes[0], bytes[1], bytes[2], bytes[3]);
  } else {
    std::snprintf(text, sizeof text, "0x%08x", code);
  }
  return text;
}

// A record shorter than its header gives 0 instead of reading past its end.
uint32_t ChunkRecordID(const std::vector<uint8_t>& record) {
  uint32_t id = 0;
  if (record.size() >= static_cast<size_t>(kPlugInChunkHeaderSize)) {
    std::memcpy(&id, record.data() + offsetof(SFicPlugInChunk, fChunkID), sizeof id);
  }
  return id;
}

// Asks for the count, then each chunk's identifier by index, then its name by that identifier. A
// failure part way returns at once and leaves the chunks read so far in the list.
ChunkCall ListChunks(const InstanceAddress& address, std::vector<ListedChunk>& chunks) {
  chunks.clear();
  ChunkCall call;
  int32_t count = 0;
  call.answer = CallRoutine<int32_t*>(address, 62, &count);
  if (call.answer != 0) return call;
  // This sets a fault while the answer stays 0, so a caller that looked at the answer alone would
  // miss it.
  if (count < 0 || count > 1024) {
    call.fault = "the instance lists " + std::to_string(count) + " chunks";
    return call;
  }
  // Indexes start at 1: a count of 3 asks for 1, 2 and 3.
  for (int32_t index = 1; index <= count; ++index) {
    ListedChunk chunk;
    call.answer = CallRoutine<int32_t, uint32_t*>(address, 63, index, &chunk.id);
    if (call.answer != 0) {
      call.fault =
          "asking the identifier of chunk " + std::to_string(index) + " answered " + std::to_string(call.answer);
      return call;
    }
    // The name comes back as a length byte and up to 255 characters, which 256 bytes just hold.
    // Zeroing makes a name the instance doesn't write read as empty.
    unsigned char name[256] = {};
    call.answer = CallRoutine<uint32_t, unsigned char*>(address, 64, chunk.id, name);
    if (call.answer != 0) {
      call.fault = "asking the name of chunk " + FourCharText(chunk.id) + " answered " + std::to_string(call.answer);
      return call;
    }
    chunk.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    chunks.push_back(chunk);
  }
  return call;
}

ChunkCall ChunkSize(const InstanceAddress& address, uint32_t id, int32_t& size) {
  ChunkCall call;
  size = 0;
  call.answer = CallRoutine<uint32_t, int32_t*>(address, 65, id, &size);
  return call;
}

// Asks for the size, lends the instance a block of that size and checks what comes back. The
// record is filled only after every check has passed, so it is empty on any failure.
ChunkCall GetChunkRecord(const InstanceAddress& address, uint32_t id, std::vector<uint8_t>& record) {
  record.clear();
  int32_t size = 0;
  ChunkCall call = ChunkSize(address, id, size);
  if (call.answer != 0) return call;
  // The lower bound also matters for the writes below: the size and identifier fields need a full
  // header to go into.
  if (size < kPlugInChunkHeaderSize || size > kMaximumChunkRecordSize) {
    call.fault = "chunk " + FourCharText(id) + " announced " + std::to_string(size) + " bytes";
    return call;
  }
  // The host's block: the record it announced, zeroed, with its size and
  // identifier, and a guard after it.
  std::vector<uint8_t> block(static_cast<size_t>(size) + kGuardBytes, kGuardByte);
  std::memset(block.data(), 0, static_cast<size_t>(size));
  SFicPlugInChunk* chunk = AsChunk(block);
  chunk->fSize = size;
  chunk->fChunkID = id;
  call.answer = CallRoutine<uint32_t, SFicPlugInChunk*>(address, 66, id, chunk);
  if (call.answer != 0) return call;
  // For an announced size of 100 the block has 164 bytes, and bytes 100 to 163 must still hold the
  // guard value.
  for (size_t at = static_cast<size_t>(size); at < block.size(); ++at) {
    if (block[at] != kGuardByte) {
      call.fault =
          "chunk " + FourCharText(id) + " was written past the " + std::to_string(size) + " bytes it announced";
      return call;
    }
  }
  // The size was filled in before the call, so an instance that leaves the field alone passes; one
  // that writes a different size is refused.
  if (SizeField(block.data()) != size) {
    call.fault = "chunk " + FourCharText(id) + " announced " + std::to_string(size) + " bytes and wrote a size of " +
                 std::to_string(SizeField(block.data()));
    return call;
  }
  record.assign(block.begin(), block.begin() + size);
  return call;
}

// All or nothing: if one chunk fails, the records already collected are dropped and the caller's
// list is not touched. The fault is prefixed with the step that failed.
ChunkCall GetAllChunkRecords(const InstanceAddress& address, std::vector<std::vector<uint8_t>>& records,
                             std::vector<ListedChunk>* listed) {
  records.clear();
  std::vector<ListedChunk> chunks;
  ChunkCall call = ListChunks(address, chunks);
  if (!call.Succeeded()) {
    call.fault = "listing the chunks: " + call.Reason();
    return call;
  }
  for (const ListedChunk& chunk : chunks) {
    std::vector<uint8_t> record;
    call = GetChunkRecord(address, chunk.id, record);
    if (!call.Succeeded()) {
      call.fault = "getting chunk " + FourCharText(chunk.id) + ": " + call.Reason();
      records.clear();
      return call;
    }
    records.push_back(std::move(record));
  }
  if (listed != nullptr) *listed = std::move(chunks);
  return call;
}

// A malformed record is refused before the instance is called. The identifier passed along is read
// from the record itself, so the two agree.
ChunkCall SetChunkRecord(const InstanceAddress& address, const std::vector<uint8_t>& record) {
  ChunkCall call;
  call.fault = RecordProblem(record);
  if (!call.fault.empty()) return call;
  std::vector<uint8_t> block(record);  // the host's own copy, which the instance may touch
  call.answer = CallRoutine<uint32_t, SFicPlugInChunk*>(address, 67, ChunkRecordID(record), AsChunk(block));
  return call;
}

ChunkCall CompareChunkRecord(const InstanceAddress& address, const std::vector<uint8_t>& record, bool& equal) {
  ChunkCall call;
  equal = false;
  call.fault = RecordProblem(record);
  if (!call.fault.empty()) return call;
  std::vector<uint8_t> block(record);  // the host's own copy, which the instance may touch
  // Starts at 0, so an instance that answers 0 without writing a verdict counts as not equal.
  unsigned char answer = 0;
  call.answer = CallRoutine<SFicPlugInChunk*, unsigned char*>(address, 128, AsChunk(block), &answer);
  equal = call.answer == 0 && answer != 0;
  return call;
}

}  // namespace HostTestDriver
