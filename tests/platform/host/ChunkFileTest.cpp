/*
 * Checks the chunk file format in memory and on disk, and the rules for replacing or refusing
 * output files. Records built here are encoded, compared with the expected bytes and decoded
 * again, then damaged one field at a time to see each refusal. The disk tests work in a scratch
 * folder and list its entries afterwards, so a leftover temporary file fails them.
 */
#include "platform/host/program/ChunkFile.h"
#include "platform/host/program/OutputFiles.h"
#include "testdriver/Paths.h"
#include "tests/support/ScratchFiles.h"

#include "HostTypes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Builds a record with a 56-byte header, zero except for its size and id, followed by the data.
// The size counts the header too, so 4 bytes of data give 60. Both numbers are stored in the
// machine's own byte order, unlike the big-endian fields the file puts around the records.
std::vector<uint8_t> Record(uint32_t id, const std::string& data) {
  std::vector<uint8_t> record(56 + data.size(), 0);
  const int32_t size = static_cast<int32_t>(record.size());
  std::memcpy(record.data() + offsetof(SFicPlugInChunk, fSize), &size, 4);
  std::memcpy(record.data() + offsetof(SFicPlugInChunk, fChunkID), &id, 4);
  std::memcpy(record.data() + 56, data.data(), data.size());
  return record;
}

TEST(ChunkFile, RecordsComeBackByteForByte) {
  const ChunkRecords records{Record(0x656C636B, std::string("\x01\x01\x01\x01", 4)), Record(0x54736C79, "<Preset/>")};
  const std::vector<uint8_t> bytes = EncodeChunkFile(records);
  // Marker, version 1 and the count, big-endian; then each length.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), std::string("TWCK\0\0\0\x01\0\0\0\x02", 12));
  // 0x3c is 60: the 56-byte header and 4 bytes of data. The explicit lengths keep std::string from
  // stopping at the first zero byte.
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), std::string("\0\0\0\x3c", 4));
  ChunkRecords read;
  std::string error;
  ASSERT_TRUE(DecodeChunkFile(bytes, read, error)) << error;
  EXPECT_EQ(read, records);

  Win32TestDriver::ScratchFolder scratch;
  const std::string path = scratch.LinuxPath() + "/chunk-file-test.twck";
  ASSERT_TRUE(WriteChunkFile(path, records, error)) << error;
  read.clear();
  ASSERT_TRUE(ReadChunkFile(path, read, error)) << error;
  EXPECT_EQ(read, records);
  std::remove(path.c_str());
  // The file has just been removed, so this read has to fail with an error text.
  EXPECT_FALSE(ReadChunkFile(path, read, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(ChunkFile, DamagedFilesAreRefusedAndChangeNothing) {
  // This file has 75 bytes: marker at 0, version at 4, count at 8, record length at 12, and the
  // 59-byte record from 16 on. The offsets in the cases below rely on that layout.
  const std::vector<uint8_t> good = EncodeChunkFile({Record(0x54736C79, "abc")});
  // Returns a copy of the good file with some bytes overwritten from the given offset, so the
  // cases do not affect each other. The bytes must fit within the file, as nothing grows it.
  const auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> damaged = good;
    std::copy(bytes.begin(), bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(at));
    return damaged;
  };
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  // The two records differ in data but share id 1, which is enough for a refusal.
  const std::vector<uint8_t> twice = EncodeChunkFile({Record(1, "a"), Record(1, "b")});
  const struct {
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {{}, "no TWCK marker"},
      {with(0, {'T', 'W', 'R', 'S'}), "no TWCK marker"},
      {with(4, {0, 0, 0, 2}), "version 2"},
      {with(8, {0, 0, 1, 1}), "claims 257 records"},
      {with(8, {0, 0, 0, 2}), "record 2 is missing"},
      {with(12, {0, 0, 0, 55}), "outside 56"},
      {with(12, {0x7F, 0xFF, 0xFF, 0xFF}), "outside 56"},
      {cut, "runs past the end"},
      {with(16, {60, 0, 0, 0}), "size field says 60 for 59"},
      {trailing, "1 bytes follow"},
      {twice, "repeats chunk 0x00000001"},
  };
  for (const auto& bad : cases) {
    // The record placed here beforehand must still be there after the failed decode.
    ChunkRecords records{Record(9, "kept")};
    std::string error;
    EXPECT_FALSE(DecodeChunkFile(bad.bytes, records, error)) << bad.reason;
    EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
    EXPECT_EQ(records.size(), 1u);
  }
}

// Reads the whole file unchanged. A file that cannot be opened gives an empty string, not an
// error.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ChunkFile, AFailedWriteKeepsThePreviousFile) {
  Win32TestDriver::ScratchFolder scratch;
  const std::string folder = scratch.LinuxPath();
  const std::string path = folder + "/state.twck";
  std::ofstream(path) << "the previous state";
  // 0640 differs from the 0644 that a new file gets under the common umask 022, so the later check
  // can tell kept permissions from default ones.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const ChunkRecords records{Record(0x54736C79, std::string(4096, 'x'))};

  // Under a file-size limit.
  std::string error;
  bool written = true;
  {
    // The 4096 bytes of data cannot fit under 1024, so the write fails partway. The block confines
    // the limit to the write, because a failure message from the checks might hit it as well.
    Tests::ScopedFileSizeLimit limit(1024);
    ASSERT_TRUE(limit.IsSet());
    written = WriteChunkFile(path, records, error);
  }

  EXPECT_FALSE(written);
  EXPECT_NE(error.find("file too large"), std::string::npos) << error;
  EXPECT_EQ(FileText(path), "the previous state");
  EXPECT_EQ(Tests::FolderEntries(folder), std::vector<std::string>{"state.twck"}) << "no temporary is left";

  // A write that succeeds replaces the file whole and keeps its permissions.
  ASSERT_TRUE(WriteChunkFile(path, records, error)) << error;
  ChunkRecords read;
  ASSERT_TRUE(ReadChunkFile(path, read, error)) << error;
  EXPECT_EQ(read, records);
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(Tests::FolderEntries(folder), std::vector<std::string>{"state.twck"});

  // Into a folder that does not exist: said so.
  EXPECT_FALSE(WriteChunkFile(folder + "/missing/state.twck", records, error));
  EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
}

TEST(OutputFiles, OutputsAreCheckedBeforeAnythingIsWritten) {
  Win32TestDriver::ScratchFolder scratch;
  const std::string folder = scratch.LinuxPath();
  const std::string locked = folder + "/locked.wav";
  std::ofstream(locked) << "kept";
  ASSERT_EQ(chmod(locked.c_str(), 0400), 0);
  std::string error;
  EXPECT_TRUE(CheckOutputCanBeCreated(folder + "/new.wav", error)) << error;
  const struct {
    std::string path;
    const char* reason;
  } refused[] = {
      {folder, "a folder is in the way"},
      {folder + "/missing/out.wav", "no such folder"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(CheckOutputCanBeCreated(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // A file that cannot be written (root writes anything).
  if (geteuid() != 0) {
    EXPECT_FALSE(CheckOutputCanBeCreated(locked, error));
  }
  // new.wav passed its check above, yet it must not show up here.
  EXPECT_EQ(Tests::FolderEntries(folder), std::vector<std::string>{"locked.wav"}) << "a check writes nothing";
}

}  // namespace
