// The stand-in's resource file: a small indexed container of typed, numbered
// resources, written at build time from a text description and read by the
// host extension when a plug-in opens it. Every number in the file is
// big-endian, as in the host's resource format.
//
//   "TWRS", version (16 bits, 1), resource count (16 bits)
//   per resource: type (32), number (16, signed), name length (8), name,
//                 data offset from the file's start (32), data size (32)
//   the resources' data
#pragma once

#include "HostTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace HostResources {

struct Resource {
  OSType type = 0;
  int16_t id = 0;
  std::string name;  // at most 255 characters
  std::vector<uint8_t> data;
};

// The file's bytes; false (with a reason) for a name longer than 255
// characters, more than 65535 resources or a file past 4 GiB.
bool WriteContainer(const std::vector<Resource>& resources, std::vector<uint8_t>& file, std::string& error);

// Reads a whole file; false (with a reason) when it is not a container or any
// entry reaches outside it.
bool ReadContainer(const uint8_t* bytes, size_t size, std::vector<Resource>& resources, std::string& error);

// Reads a description: resources written as
//   resource 'type' number "name"  <fields>  end
// where a field is 'abcd' (a four-character code), long N, short N, byte N,
// pstring "text" (counted), cstring "text" (terminated) or hex "0a0b...", all
// big-endian; '#' starts a comment. False (with the line) on an error.
bool ParseDescription(const std::string& text, std::vector<Resource>& resources, std::string& error);

}  // namespace HostResources
