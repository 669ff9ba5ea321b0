/*
 * Turns a list of chunk records into the bytes of a state file and back, and moves those bytes to
 * and from disk. Encoding only lays the records out one after another; the limits are checked when
 * decoding. The decoder walks the bytes once with a single position that only moves forward, and
 * each check makes the next read possible, so their order matters. Decoded records gather in a
 * local list until the whole file has passed.
 */
#include "platform/host/program/ChunkFile.h"

#include "hostdriver/Chunks.h"
#include "platform/host/program/InputFiles.h"
#include "platform/host/program/OutputFiles.h"

#include <cstring>
#include <set>

namespace {

constexpr char kMarker[4] = {'T', 'W', 'C', 'K'};
constexpr uint32_t kVersion = 1;

void PutWord(std::vector<uint8_t>& out, uint32_t word) {
  // The highest byte goes first and the cast keeps the low eight bits of each shift, so 258 is
  // written as 0, 0, 1, 2.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(word >> shift));
}

// The word at `at`, if four bytes are left there.
bool GetWord(const std::vector<uint8_t>& bytes, size_t& at, uint32_t& word) {
  // The subtraction cannot wrap, because `at` only moves past bytes already known to be there.
  if (bytes.size() - at < 4) return false;
  // Each byte is widened before its shift: as a plain int, a byte of 128 or more shifted by 24
  // would overflow the sign.
  word = static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
         static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
  at += 4;
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeChunkFile(const ChunkRecords& records) {
  std::vector<uint8_t> out(kMarker, kMarker + 4);
  PutWord(out, kVersion);
  PutWord(out, static_cast<uint32_t>(records.size()));
  for (const auto& record : records) {
    PutWord(out, static_cast<uint32_t>(record.size()));
    out.insert(out.end(), record.begin(), record.end());
  }
  return out;
}

bool DecodeChunkFile(const std::vector<uint8_t>& bytes, ChunkRecords& records, std::string& error) {
  // Twelve bytes hold the marker, the version and the count, so the two reads below cannot fail
  // and their answers are not looked at.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), kMarker, 4) != 0) {
    error = "not a state file (no TWCK marker)";
    return false;
  }
  size_t at = 4;
  uint32_t version = 0, count = 0;
  GetWord(bytes, at, version);
  GetWord(bytes, at, count);
  if (version != kVersion) {
    error = "state file version " + std::to_string(version) + " is not known (1 is)";
    return false;
  }
  if (count > kMaximumChunkFileRecords) {
    error = "the state file claims " + std::to_string(count) + " records, more than " +
            std::to_string(kMaximumChunkFileRecords);
    return false;
  }
  ChunkRecords read;
  std::set<uint32_t> ids;
  for (uint32_t index = 1; index <= count; ++index) {
    const std::string which = "record " + std::to_string(index);
    uint32_t length = 0;
    if (!GetWord(bytes, at, length)) {
      error = which + " is missing: the file ends early";
      return false;
    }
    // The lower limit also guarantees a whole header, which the size field and the identifier are
    // read from below.
    if (length < static_cast<uint32_t>(kPlugInChunkHeaderSize) ||
        length > static_cast<uint32_t>(HostTestDriver::kMaximumChunkRecordSize)) {
      error = which + " has a length of " + std::to_string(length) + " bytes, outside 56 to " +
              std::to_string(HostTestDriver::kMaximumChunkRecordSize);
      return false;
    }
    // Compared with what is left rather than as a sum, so a large length cannot overflow.
    if (bytes.size() - at < length) {
      error = which + " runs past the end of the file";
      return false;
    }
    std::vector<uint8_t> record(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
    int32_t sizeField = 0;
    // Copied out because the bytes carry no alignment for an int32_t. Unlike the file's own
    // numbers, this field is read in the machine's byte order.
    std::memcpy(&sizeField, record.data() + offsetof(SFicPlugInChunk, fSize), sizeof sizeField);
    if (sizeField < 0 || static_cast<uint32_t>(sizeField) != length) {
      error = which + "'s size field says " + std::to_string(sizeField) + " for " + std::to_string(length) + " bytes";
      return false;
    }
    const uint32_t id = HostTestDriver::ChunkRecordID(record);
    if (!ids.insert(id).second) {
      error = which + " repeats chunk " + HostTestDriver::FourCharText(id);
      return false;
    }
    read.push_back(std::move(record));
  }
  if (at != bytes.size()) {
    error = std::to_string(bytes.size() - at) + " bytes follow the last record";
    return false;
  }
  records = std::move(read);
  return true;
}

bool WriteChunkFile(const std::string& path, const ChunkRecords& records, std::string& error) {
  return WriteFileAtomically(path, EncodeChunkFile(records), error);
}

bool ReadChunkFile(const std::string& path, ChunkRecords& records, std::string& error) {
  // A regular file only: a FIFO or a device might never end.
  std::string text;
  if (!ReadWholeRegularFile(path, kMaximumChunkFileSize, text, error)) return false;
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  // The decoder knows no file name, so the path is put before its reason here.
  if (!DecodeChunkFile(bytes, records, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}
