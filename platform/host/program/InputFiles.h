// Files the host program reads whole (automation, state files): regular
// files of a bounded size only, since a pipe or a device may never end.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// What a file's mode makes it, for messages: "a folder", "a FIFO", "a
// character device", "a block device", "a socket", "a symbolic link", "a
// regular file".
std::string FileKindName(mode_t mode);

// The whole of the regular file at path, if it holds at most maxBytes. A
// FIFO is opened without waiting for a writer, and nothing but a regular file
// is read. False with a reason naming the file: missing, its kind when it is
// not a regular file, too large, unreadable.
bool ReadWholeRegularFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error);
