// Files the host program writes, written whole or not at all.
//
// What a path names decides how it is written, as Unix tools do it: a
// regular file (or none yet) is written through a new file beside it that
// takes its place at the end; a symbolic link is followed, and the file it
// resolves to is written that way while the link stays a link; a FIFO or a
// character device is written straight through, in order. A folder, a
// socket, a block device and a link that leads nowhere are refused.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Why a write failed, in a few words ("file too large", "permission
// denied", ...), for an errno value.
std::string WriteFailureReason(int error);

// Where the bytes written to a path go.
struct OutputTarget {
  enum class Kind {
    kNewFile,      // nothing there yet: a new file is made
    kRegularFile,  // replaced whole
    kStream,       // a FIFO or a character device, written straight through
  };
  Kind kind = Kind::kNewFile;
  // The file written: the path itself, or the file a symbolic link there
  // resolves to.
  std::string file;
};

// Resolves a path for writing. False with a reason naming the path (and
// where a link there leads) for a folder, a socket, a block device, a link
// to nothing or one that cannot be followed.
bool ResolveOutputTarget(const std::string& path, OutputTarget& target, std::string& error);

// Writes bytes to path: through a new file of a unique name beside the file
// written, made exclusively, flushed to the disk and then renamed over it; a
// stream gets the bytes directly. When anything fails the new file is
// removed, a file already there is left as it was, and error says why. A
// file replaced keeps its permissions.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// The file such a write goes through, for a file written a piece at a time:
// for a regular file a new file made exclusively beside it under a unique
// name, with the permissions the file there has (else those a plain create
// gives), renamed over it by Commit; until then the file is untouched, and a
// new file never committed is removed. For a stream, the stream itself
// (opening a FIFO waits for its reader).
class OutputFile {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // False with a reason.
  bool Create(std::string& error);
  // The open file, -1 before Create and after Commit.
  int Descriptor() const { return file_; }
  // Whether the bytes go straight to a FIFO or a device, which cannot seek.
  bool IsStream() const { return target_.kind == OutputTarget::Kind::kStream; }
  // Closes the file (a new file flushed to the disk first when `sync`) and
  // renames a new file over the one it replaces; `failure`, when not 0, is
  // the errno of a write that failed before, and makes the commit fail with
  // its reason instead. False with a reason; a new file is removed then.
  bool Commit(bool sync, int failure, std::string& error);
  // Gives the write up for a reason of the caller's own: a new file is
  // removed (the file it was to replace stays as it was), a stream closed.
  // The error names the path and the reason.
  void Abandon(const std::string& reason, std::string& error);

 private:
  // The error for a write that failed for that reason.
  std::string FailureText(const std::string& reason) const;

  std::string path_;
  OutputTarget target_;
  std::string temporary_;
  int file_ = -1;
};

// Whether a file can be written at path: ResolveOutputTarget takes it, the
// folder of the file written is there and open to a new file, and a file or
// device already there is open to writing. False with a reason. Checked
// before a command does its work, so that its work is not lost to an output
// that cannot be written; nothing is opened (a FIFO would wait).
bool CheckOutputCanBeCreated(const std::string& path, std::string& error);
