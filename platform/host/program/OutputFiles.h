// Files the host program writes, written whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Why a write failed, in a few words ("disk full", "file too large", ...),
// for an errno value.
std::string WriteFailureReason(int error);

// Writes bytes to path through a new file of a unique name beside it, made
// exclusively, flushed to the disk and then renamed over path. When anything
// fails the new file is removed, a file already at path is left as it was,
// and error says why. A file at path keeps its permissions.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// The new file such a write goes through, for a file written a piece at a
// time: made exclusively beside path under a unique name, with the
// permissions a file at path has (else those a plain create gives), and
// renamed over path by Commit. Until then path is untouched; a file never
// committed is removed.
class ReplacementFile {
 public:
  explicit ReplacementFile(std::string path) : path_(std::move(path)) {}
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  // False with a reason.
  bool Create(std::string& error);
  // The open file, -1 before Create and after Commit.
  int Descriptor() const { return file_; }
  // Closes the new file (flushed to the disk first when `sync`) and renames
  // it over path; `failure`, when not 0, is the errno of a write that failed
  // before, and makes the commit fail with its reason instead. False with a
  // reason; the new file is removed then.
  bool Commit(bool sync, int failure, std::string& error);

 private:
  std::string path_;
  std::string temporary_;
  int file_ = -1;
  bool previous_ = false;
};

// Whether a file can be written at path: not a folder, its folder there and
// open to a new file, and a file already there open to writing. False with
// a reason. Checked before a command does its work, so that its work is not
// lost to an output that cannot be written.
bool CheckOutputCanBeCreated(const std::string& path, std::string& error);
