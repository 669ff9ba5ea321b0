// Files the host program writes, written whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Why a write failed, in a few words ("disk full", "file too large", ...),
// for an errno value.
std::string WriteFailureReason(int error);

// Writes bytes to path through a new file of a unique name beside it, made
// exclusively, flushed to the disk and then renamed over path. When anything
// fails the new file is removed, a file already at path is left as it was,
// and error says why. A file at path keeps its permissions.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Whether a file can be written at path: not a folder, its folder there and
// open to a new file, and a file already there open to writing. False with
// a reason. Checked before a command does its work, so that its work is not
// lost to an output that cannot be written.
bool CheckOutputCanBeCreated(const std::string& path, std::string& error);
