// The keyed binary format of the library's own chunks: the marker 01 01 01 01,
// then entries of a type-prefixed, zero-terminated key padded to a multiple of
// 4 and a big-endian value ("d_" double, "f_" float pattern, "l_" long, "s_"
// short in 4 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "HostTypes.h"

class ChunkDataParser {
 public:
  enum EntryType : int32_t { kFloat = 1, kLong = 2, kDouble = 3, kShort = 4 };

  ChunkDataParser() = default;
  virtual ~ChunkDataParser() = default;

  // Empties the entries; cursor and version back to -1.
  void Clear();

  // Append an entry (a name already present is appended again).
  void AddDouble(const std::string& name, double value);
  void AddFloat(const std::string& name, uint32_t pattern);
  void AddLong(const std::string& name, int32_t value);
  void AddShort(const std::string& name, int16_t value);

  // True and the value when an entry of that name and type exists; otherwise
  // false and the output untouched.
  bool GetDouble(const std::string& name, double* value);
  bool GetFloat(const std::string& name, uint32_t* pattern);
  bool GetLong(const std::string& name, int32_t* value);
  bool GetShort(const std::string& name, int16_t* value);
  // Replaces the value of an existing double entry; false when there is none.
  bool SetDouble(const std::string& name, double value);

  // The entry's index or -1. Searches onwards from the last entry found, so
  // lookups in list order cost one comparison each.
  int32_t FindEntry(const std::string& name);
  bool IsEmpty() const { return names_.empty(); }
  int32_t GetNumEntries() const { return static_cast<int32_t>(names_.size()); }
  int32_t GetVersion() const { return version_; }

  // Bytes of the data part, and of the whole chunk with its header.
  int32_t GetDataSize() const;
  int32_t GetChunkSize() const { return GetDataSize() + kPlugInChunkHeaderSize; }

  // Writes the total size and the data into a chunk of `capacity` bytes
  // (header included). Answers 0, or -7157 without writing when the content
  // does not fit.
  int32_t Write(SFicPlugInChunk* chunk, int32_t capacity) const;

  // Replaces the entries with those of the chunk, reading nothing outside the
  // size the chunk gives. Answers 0 for well-formed data; -7401 for damaged
  // data: a size below the header, data without the marker (no entries), an
  // entry cut short by the end, or anything after the marker that is not an
  // entry of a known type (zeros or other bytes after the entries); the
  // entries before the damage are kept, and callers change nothing on -7401.
  int32_t Parse(const SFicPlugInChunk* chunk);

 private:
  void Append(const std::string& name, uint64_t value, EntryType type);
  bool Get(const std::string& name, EntryType type, uint64_t* value);

  int32_t cursor_ = -1;
  int32_t version_ = -1;
  std::vector<std::string> names_;
  std::vector<uint64_t> values_;
  std::vector<int32_t> types_;
};
