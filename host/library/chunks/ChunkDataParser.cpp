/*
 * Keeps a list of named, typed values and converts it to and from a chunk's byte layout. Names,
 * raw 64-bit values and types lie in three parallel vectors that Append grows and Clear empties
 * together, so one index addresses an entry in all three. The typed adders and getters convert
 * between their own type and the raw bits. Get and SetDouble look entries up through FindEntry and
 * so move its cursor. Write lays the entries out in list order; Parse clears the object before
 * rebuilding them from a chunk.
 */
#include "host/library/chunks/ChunkDataParser.h"

#include <cstring>

#include "host/library/errors/DAEError.h"

namespace {

constexpr uint8_t kMarker[4] = {1, 1, 1, 1};
constexpr size_t kLongestKey = 255;

size_t RoundUpTo4(size_t n) { return (n + 3) & ~static_cast<size_t>(3); }

// A short counts as 4 because its slot is padded; Write and Parse pick out the 2 bytes that carry
// it.
size_t ValueSize(int32_t type) { return type == ChunkDataParser::kDouble ? 8 : 4; }

char PrefixOf(int32_t type) {
  switch (type) {
    case ChunkDataParser::kDouble:
      return 'd';
    case ChunkDataParser::kFloat:
      return 'f';
    case ChunkDataParser::kShort:
      return 's';
    default:
      return 'l';
  }
}

// Stores the lowest `bytes` bytes, highest first: 0x0102 in 2 bytes is shifted by 8, then by 0,
// giving 01 02.
void PutBigEndian(uint8_t* at, uint64_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

uint64_t GetBigEndian(const uint8_t* at, size_t bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < bytes; ++i) value = (value << 8) | at[i];
  return value;
}

}  // namespace

void ChunkDataParser::Clear() {
  names_.clear();
  values_.clear();
  types_.clear();
  cursor_ = -1;
  version_ = -1;
}

void ChunkDataParser::Append(const std::string& name, uint64_t value, EntryType type) {
  names_.push_back(name);
  values_.push_back(value);
  types_.push_back(type);
}

void ChunkDataParser::AddDouble(const std::string& name, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  Append(name, bits, kDouble);
}

void ChunkDataParser::AddFloat(const std::string& name, uint32_t pattern) { Append(name, pattern, kFloat); }

void ChunkDataParser::AddLong(const std::string& name, int32_t value) {
  // Going through uint32_t keeps the upper half zero for negative values, which is also what Parse
  // yields for the same entry.
  Append(name, static_cast<uint32_t>(value), kLong);
}

void ChunkDataParser::AddShort(const std::string& name, int16_t value) {
  Append(name, static_cast<uint16_t>(value), kShort);
}

// Starts one past the cursor and wraps, trying the last hit itself at the end. With 3 entries and
// the cursor at 2, step 1 gives (2 + 1 + 3) % 3 = 0; adding count also keeps a cursor of -1 from
// going negative. An empty list never reaches the modulo. Among duplicate names, repeated lookups
// take turns.
int32_t ChunkDataParser::FindEntry(const std::string& name) {
  const int32_t count = GetNumEntries();
  for (int32_t step = 1; step <= count; ++step) {
    const int32_t index = (cursor_ + step + count) % count;
    if (names_[static_cast<size_t>(index)] == name) {
      cursor_ = index;
      return index;
    }
  }
  return -1;
}

bool ChunkDataParser::Get(const std::string& name, EntryType type, uint64_t* value) {
  const int32_t index = FindEntry(name);
  if (index < 0) return false;
  // A type mismatch fails, yet the cursor has already moved to this entry.
  if (!types_.empty() && types_[static_cast<size_t>(index)] != type) return false;
  *value = values_[static_cast<size_t>(index)];
  return true;
}

bool ChunkDataParser::GetDouble(const std::string& name, double* value) {
  uint64_t bits;
  if (!Get(name, kDouble, &bits)) return false;
  std::memcpy(value, &bits, sizeof(*value));
  return true;
}

bool ChunkDataParser::GetFloat(const std::string& name, uint32_t* pattern) {
  uint64_t bits;
  if (!Get(name, kFloat, &bits)) return false;
  *pattern = static_cast<uint32_t>(bits);
  return true;
}

bool ChunkDataParser::GetLong(const std::string& name, int32_t* value) {
  uint64_t bits;
  if (!Get(name, kLong, &bits)) return false;
  *value = static_cast<int32_t>(static_cast<uint32_t>(bits));
  return true;
}

bool ChunkDataParser::GetShort(const std::string& name, int16_t* value) {
  uint64_t bits;
  if (!Get(name, kShort, &bits)) return false;
  *value = static_cast<int16_t>(static_cast<uint16_t>(bits));
  return true;
}

bool ChunkDataParser::SetDouble(const std::string& name, double value) {
  const int32_t index = FindEntry(name);
  if (index < 0 || types_[static_cast<size_t>(index)] != kDouble) return false;
  std::memcpy(&values_[static_cast<size_t>(index)], &value, sizeof(value));
  return true;
}

int32_t ChunkDataParser::GetDataSize() const {
  size_t size = sizeof(kMarker);
  // The 3 extra bytes are the two prefix characters and the terminating zero. A double named
  // "Gain" takes 4 + 3 = 7, rounded to 8, plus 8 for its value: 16 bytes.
  for (size_t i = 0; i < names_.size(); ++i) size += RoundUpTo4(names_[i].size() + 3) + ValueSize(types_[i]);
  return static_cast<int32_t>(size);
}

int32_t ChunkDataParser::Write(SFicPlugInChunk* chunk, int32_t capacity) const {
  const int32_t length = GetDataSize();
  if (chunk == nullptr || capacity < kPlugInChunkHeaderSize + length) return DAEErrorCode::kChunkNotSupported;
  chunk->fSize = length + kPlugInChunkHeaderSize;
  uint8_t* data = chunk->fData;
  // The zeros supply each key's terminator and padding and the unused half of a short's slot, none
  // of which the loop writes.
  std::memset(data, 0, static_cast<size_t>(length));
  std::memcpy(data, kMarker, sizeof(kMarker));
  size_t at = sizeof(kMarker);
  for (size_t i = 0; i < names_.size(); ++i) {
    data[at] = static_cast<uint8_t>(PrefixOf(types_[i]));
    data[at + 1] = '_';
    std::memcpy(data + at + 2, names_[i].data(), names_[i].size());
    at += RoundUpTo4(names_[i].size() + 3);
    const size_t bytes = types_[i] == kShort ? 2 : ValueSize(types_[i]);
    PutBigEndian(data + at, values_[i], bytes);
    at += ValueSize(types_[i]);
  }
  return 0;
}

int32_t ChunkDataParser::Parse(const SFicPlugInChunk* chunk) {
  Clear();
  // Must precede the subtraction below, where a smaller size would turn into a huge unsigned
  // length.
  if (chunk == nullptr || chunk->fSize < kPlugInChunkHeaderSize) return DAEErrorCode::kUnexpected;
  version_ = chunk->fVersion;
  const size_t n = static_cast<size_t>(chunk->fSize - kPlugInChunkHeaderSize);
  const uint8_t* data = chunk->fData;
  // A chunk that is only a header counts as valid and empty; 1 to 3 bytes cannot hold the marker.
  if (n < sizeof(kMarker)) return n == 0 ? 0 : DAEErrorCode::kUnexpected;
  if (std::memcmp(data, kMarker, sizeof(kMarker)) != 0) return DAEErrorCode::kUnexpected;

  size_t at = sizeof(kMarker);
  while (at < n) {
    const uint8_t* key = data + at;
    const void* end = std::memchr(key, 0, n - at);
    if (end == nullptr) return DAEErrorCode::kUnexpected;  // key cut by the end
    const size_t keyLength = static_cast<size_t>(static_cast<const uint8_t*>(end) - key);
    // Rounds the offset from the start of the data, while Write rounds the key's length. Both
    // agree because the marker and every value slot are multiples of 4, so each entry starts on
    // one.
    at = RoundUpTo4(at + keyLength + 1);
    size_t valueSize = 0;
    EntryType type = kLong;
    switch (keyLength > 0 ? key[0] : 0) {
      case 'd':
        type = kDouble;
        valueSize = 8;
        break;
      case 'f':
        type = kFloat;
        valueSize = 4;
        break;
      case 'l':
        type = kLong;
        valueSize = 4;
        break;
      case 's':
        type = kShort;
        valueSize = 4;
        break;
      default:
        // Not an entry: bytes after the entries (zeros or anything else),
        // or a key of a type whose value's size is not known, after which
        // nothing could be read with certainty. Damaged data, as a cut one.
        return DAEErrorCode::kUnexpected;
    }
    // The rounding can carry `at` beyond n, so that is tested first; otherwise n - at would wrap
    // around.
    if (at > n || n - at < valueSize) return DAEErrorCode::kUnexpected;  // value cut by the end
    // Cuts only the stored name, to 253 characters after the prefix; `at` has already moved by the
    // full key length.
    const size_t copied = keyLength < kLongestKey ? keyLength : kLongestKey;
    const std::string name =
        copied > 2 ? std::string(reinterpret_cast<const char*>(key) + 2, copied - 2) : std::string();
    Append(name, GetBigEndian(data + at, type == kShort ? 2 : valueSize), type);
    at += valueSize;
  }
  return 0;
}
