// Resource files: read whole when opened, with the plug-in's byte-order
// callback run over each resource; closed by the path they were opened with.
#include "platform/host/extension/Extension.h"

#include "platform/host/extension/DrawingExtension.h"

#include "hostdriver/Extension.h"
#include "platform/host/resources/ResourceContainer.h"

#include <wincrt.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace {

struct OpenFile {
  int16_t reference;
  std::vector<HostTestDriver::HeldResource> resources;
};

struct ResourceFileState {
  std::mutex mutex;
  std::map<std::string, OpenFile> open;
  OSErr openResult = 0;
  int16_t nextReference = 1;
};

ResourceFileState& Files() {
  static ResourceFileState* state = new ResourceFileState;
  return *state;
}

}  // namespace

namespace HostExtension {

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
  FILE* file = nullptr;
  if (fopen_s(&file, path, "rb") != 0 || file == nullptr) return false;
  uint8_t buffer[65536];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + count);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

OSErr OpenResourceFile(const char* path, ResourceByteOrderProc convert) {
  if (path == nullptr) return kHostParameterError;
  {
    std::lock_guard<std::mutex> lock(Files().mutex);
    if (Files().openResult != 0) return Files().openResult;
    if (Files().open.count(path)) return 0;  // already open: nothing is read again
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return kHostFileNotFound;
  std::vector<HostResources::Resource> resources;
  std::string error;
  if (!HostResources::ReadContainer(bytes.data(), bytes.size(), resources, error)) return kHostResourceMapError;

  OpenFile file;
  {
    std::lock_guard<std::mutex> lock(Files().mutex);
    file.reference = Files().nextReference++;
  }
  for (HostResources::Resource& resource : resources) {
    HostTestDriver::HeldResource held{resource.type, resource.id, resource.name, std::move(resource.data), 0};
    // The callback runs without the lock held: it is the plug-in's code.
    if (convert)
      held.conversionAnswer =
          convert(file.reference, held.type, static_cast<int32_t>(held.data.size()), held.data.data());
    file.resources.push_back(std::move(held));
  }
  std::lock_guard<std::mutex> lock(Files().mutex);
  Files().open.emplace(path, std::move(file));
  return 0;
}

OSErr CloseResourceFile(const char* path) {
  if (path == nullptr) return kHostParameterError;
  std::lock_guard<std::mutex> lock(Files().mutex);
  return Files().open.erase(path) ? 0 : kHostFileNotOpen;
}

}  // namespace HostExtension

namespace HostTestDriver {

void SetResourceOpenResult(OSErr result) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  Files().openResult = result;
}

std::vector<std::string> OpenResourceFiles() {
  std::lock_guard<std::mutex> lock(Files().mutex);
  std::vector<std::string> paths;
  for (const auto& entry : Files().open) paths.push_back(entry.first);
  return paths;
}

bool ResourcesOf(const std::string& path, std::vector<HeldResource>& resources) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  auto it = Files().open.find(path);
  if (it == Files().open.end()) return false;
  resources = it->second.resources;
  return true;
}

void ResetResourceFiles() {
  std::lock_guard<std::mutex> lock(Files().mutex);
  Files().openResult = 0;
}

void ResetExtension() {
  ResetBlocks();
  ResetResourceFiles();
  ResetEvents();
  ResetMemory();
}

}  // namespace HostTestDriver
