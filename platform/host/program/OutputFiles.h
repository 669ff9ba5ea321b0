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
