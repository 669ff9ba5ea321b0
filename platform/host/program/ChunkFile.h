// The host program's state file: every chunk record an instance listed, byte
// for byte as the instance wrote it.
//
//   "TWCK", version (1), record count, then per record its length and its
//   bytes; the numbers are 32-bit big-endian. Each record is a whole host
//   chunk record (56-byte header, then the data), whose own size field is its
//   length and whose chunk identifier names it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using ChunkRecords = std::vector<std::vector<uint8_t>>;

// The most records a file may hold, and the largest file read.
constexpr uint32_t kMaximumChunkFileRecords = 256;
constexpr size_t kMaximumChunkFileSize = 64u * 1024u * 1024u;

std::vector<uint8_t> EncodeChunkFile(const ChunkRecords& records);
// False with a reason for anything but a whole, well-formed file: the
// marker, the version, lengths that stay inside the file and inside the
// host's record limits, records whose size field is their length, no
// identifier twice and nothing after the last record. `records` is only
// changed on success.
bool DecodeChunkFile(const std::vector<uint8_t>& bytes, ChunkRecords& records, std::string& error);

// Written whole or not at all: a write that fails keeps the previous file.
bool WriteChunkFile(const std::string& path, const ChunkRecords& records, std::string& error);
bool ReadChunkFile(const std::string& path, ChunkRecords& records, std::string& error);
