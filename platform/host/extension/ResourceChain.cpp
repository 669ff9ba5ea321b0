// Resource files opened through a file specification and the current resource
// file: resources are read from the current file. A specification names the
// library's file; its resources are in the container beside it, the same path
// followed by ".rsr".
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/Extension.h"

#include "hostdriver/Drawing.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// Keeps the resource files a plug-in has opened, with their contents in memory, and serves lookups
// from the one that is current. Opening reads and parses a container, stores it under a new
// reference and makes it current; lookups then copy data out into blocks the caller gives back.
// One mutex guards the shared state, and the test driver uses it to redirect paths, force failures
// and read counts.
struct ForkState {
  std::mutex mutex;
  std::map<int16_t, std::vector<HostResources::Resource>> open;
  std::map<std::string, std::string> redirections;
  int16_t current = 0;  // 0: the host's own resources, which hold nothing for the plug-in
  int16_t nextReference = 1;
  int opens = 0;
  bool failOpen = false;
};

ForkState& Forks() {
  static ForkState* state = new ForkState;
  return *state;
}

}  // namespace

namespace HostExtension {

int16_t CurResFile() {
  std::lock_guard<std::mutex> lock(Forks().mutex);
  return Forks().current;
}

int16_t OpenResFile(const HostFileSpec* file, int8_t) {
  if (file == nullptr) return -1;
  // The name is a counted string: its first byte is the length and the text follows. A first byte
  // of 5 takes the next five characters, with no terminator needed.
  const std::string specificationPath(reinterpret_cast<const char*>(file->name) + 1, file->name[0]);
  std::string containerPath = specificationPath + ".rsr";
  {
    std::lock_guard<std::mutex> lock(Forks().mutex);
    if (Forks().failOpen) return -1;
    auto redirected = Forks().redirections.find(specificationPath);
    // The redirection is looked up by the path without ".rsr", and its target is used exactly as
    // given, with no suffix added.
    if (redirected != Forks().redirections.end()) containerPath = redirected->second;
  }
  std::vector<uint8_t> bytes;
  std::vector<HostResources::Resource> resources;
  std::string error;
  // The file is read with the lock released. A failure here returns before anything is stored, so
  // the current file and the open count stay as they were.
  if (!ReadWholeFile(containerPath.c_str(), bytes) ||
      !HostResources::ReadContainer(bytes.data(), bytes.size(), resources, error))
    return -1;
  std::lock_guard<std::mutex> lock(Forks().mutex);
  const int16_t reference = Forks().nextReference++;
  Forks().open[reference] = std::move(resources);
  Forks().current = reference;  // an opened file becomes the current one
  ++Forks().opens;
  return reference;
}

void UseResFile(int16_t reference) {
  std::lock_guard<std::mutex> lock(Forks().mutex);
  // A reference that is not open is ignored, leaving the current file unchanged; 0 is accepted
  // without a lookup.
  if (reference == 0 || Forks().open.count(reference)) Forks().current = reference;
}

void CloseResFile(int16_t reference) {
  std::lock_guard<std::mutex> lock(Forks().mutex);
  if (Forks().open.erase(reference) && Forks().current == reference) Forks().current = 0;
}

bool FindCurrentResource(OSType type, int16_t id, std::vector<uint8_t>& data) {
  std::lock_guard<std::mutex> lock(Forks().mutex);
  auto file = Forks().open.find(Forks().current);
  if (file == Forks().open.end()) return false;
  for (const HostResources::Resource& resource : file->second)
    if (resource.type == type && resource.id == id) {
      data = resource.data;
      return true;
    }
  return false;
}

Handle GetResource(OSType type, int16_t id) {
  std::vector<uint8_t> data;
  if (!FindCurrentResource(type, id, data)) return nullptr;
  // Each call makes a new block, so two requests for one resource give separate copies.
  Handle handle = NewBlock(static_cast<int32_t>(data.size()));
  if (handle && !data.empty()) std::memcpy(*handle, data.data(), data.size());
  return handle;
}

void ReleaseResource(Handle resource) { FreeBlock(resource); }

}  // namespace HostExtension

namespace HostTestDriver {

void RedirectResourceFork(const std::string& specificationPath, const std::string& containerPath) {
  std::lock_guard<std::mutex> lock(Forks().mutex);
  Forks().redirections[specificationPath] = containerPath;
}

void FailResourceForkOpen(bool fail) {
  std::lock_guard<std::mutex> lock(Forks().mutex);
  Forks().failOpen = fail;
}

int16_t CurrentResourceFile() {
  std::lock_guard<std::mutex> lock(Forks().mutex);
  return Forks().current;
}

int OpenResourceForkCount() {
  std::lock_guard<std::mutex> lock(Forks().mutex);
  return static_cast<int>(Forks().open.size());
}

int ResourceForkOpens() {
  std::lock_guard<std::mutex> lock(Forks().mutex);
  return Forks().opens;
}

void ResetResourceForks() {
  std::lock_guard<std::mutex> lock(Forks().mutex);
  // The next reference is deliberately absent from this reset: numbering goes on, so a reference
  // from before it does not match a file opened later.
  Forks().open.clear();
  Forks().redirections.clear();
  Forks().current = 0;
  Forks().failOpen = false;
  Forks().opens = 0;
}

}  // namespace HostTestDriver
