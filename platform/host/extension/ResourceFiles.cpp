// Resource files: read whole when opened, with the plug-in's byte-order
// callback run over each resource when opened by path. A file is open by path
// once at most (opening it again does nothing) and by reference any number of
// times; it closes when the path's open and every reference open are closed.
// One file is current; resource reads search it and hand out blocks (the
// graphics stand-in's pixel patterns read it too).
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/Extension.h"

#include "hostdriver/Extension.h"
#include "platform/host/resources/ResourceContainer.h"

#include <wincrt.h>

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace {

struct OpenFile {
  int16_t reference;
  bool openByPath = false;
  int referenceOpens = 0;
  std::vector<HostTestDriver::HeldResource> resources;
};

// A resource handed out as a block: which file and which of its resources.
struct ResourceHandle {
  int16_t reference;
  size_t index;
};

struct ResourceFileState {
  std::mutex mutex;
  std::map<std::string, OpenFile> open;
  OSErr openResult = 0;
  OSErr lookupResult = 0;  // of the last lookup by number, name or position
  int16_t nextReference = 1;
  int16_t current = 0;
  int opens = 0;                                    // every open that read a file or counted one more use of it
  std::map<std::string, std::string> redirections;  // path opened -> file read
  std::map<Handle, ResourceHandle> handles;
};

ResourceFileState& Files() {
  static ResourceFileState* state = new ResourceFileState;
  return *state;
}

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

// Opens the file at path (or counts one more open of it) and answers its
// reference through the out argument.
OSErr OpenFileAt(const std::string& path, bool byPath, ResourceByteOrderProc convert, int16_t& reference) {
  {
    std::lock_guard<std::mutex> lock(Files().mutex);
    if (Files().openResult != 0) return Files().openResult;
    auto it = Files().open.find(path);
    if (it != Files().open.end()) {  // already open: nothing is read again
      if (byPath) {
        it->second.openByPath = true;
      } else {
        ++it->second.referenceOpens;
      }
      reference = it->second.reference;
      ++Files().opens;
      return 0;
    }
  }
  std::string readPath = path;
  {
    std::lock_guard<std::mutex> lock(Files().mutex);
    auto redirected = Files().redirections.find(path);
    if (redirected != Files().redirections.end()) readPath = redirected->second;
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(readPath.c_str(), bytes)) return kHostFileNotFound;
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
  reference = file.reference;
  file.openByPath = byPath;
  file.referenceOpens = byPath ? 0 : 1;
  ++Files().opens;
  Files().open.emplace(path, std::move(file));
  return 0;
}

// Called with the lock held: gives the path's open or one reference open of
// the file back, closing it (and giving back its resources' handles) at the last.
void CloseOpenFile(std::map<std::string, OpenFile>::iterator it, bool byPath) {
  if (byPath) {
    it->second.openByPath = false;
  } else if (it->second.referenceOpens > 0) {
    --it->second.referenceOpens;
  }
  if (it->second.openByPath || it->second.referenceOpens > 0) return;
  const int16_t reference = it->second.reference;
  for (auto handle = Files().handles.begin(); handle != Files().handles.end();) {
    if (handle->second.reference == reference) {
      HostExtension::FreeBlock(handle->first);
      handle = Files().handles.erase(handle);
    } else {
      ++handle;
    }
  }
  if (Files().current == reference) Files().current = 0;
  Files().open.erase(it);
}

// Called with the lock held: the current file, or null.
OpenFile* CurrentFile() {
  for (auto& entry : Files().open) {
    if (entry.second.reference == Files().current) return &entry.second;
  }
  return nullptr;
}

// Called with the lock held: the handle of a resource of the current file,
// the same one while it has not been given back.
Handle HandleOf(OpenFile& file, size_t index) {
  for (const auto& entry : Files().handles) {
    if (entry.second.reference == file.reference && entry.second.index == index) return entry.first;
  }
  const std::vector<uint8_t>& data = file.resources[index].data;
  Handle handle = HostExtension::NewBlock(static_cast<int32_t>(data.size()));
  if (handle == nullptr) return nullptr;
  if (!data.empty()) std::memcpy(*handle, data.data(), data.size());
  const OSType type = file.resources[index].type;
  const char kind[4] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                        static_cast<char>(type)};
  HostExtension::LabelBlock(handle, std::string(kind, 4) + " " + std::to_string(file.resources[index].id));
  Files().handles[handle] = {file.reference, index};
  return handle;
}

// Called with the lock held: a lookup's answer, which clears the lookup error.
Handle Found(Handle handle) {
  if (handle) Files().lookupResult = 0;
  return handle;
}

std::string CountedText(const unsigned char* text) {
  return text ? std::string(reinterpret_cast<const char*>(text) + 1, text[0]) : std::string();
}

}  // namespace

namespace HostExtension {

OSErr OpenResourceFile(const char* path, ResourceByteOrderProc convert) {
  if (path == nullptr) return kHostParameterError;
  int16_t reference = 0;
  return OpenFileAt(path, true, convert, reference);
}

OSErr CloseResourceFile(const char* path) {
  if (path == nullptr) return kHostParameterError;
  std::lock_guard<std::mutex> lock(Files().mutex);
  auto it = Files().open.find(path);
  if (it == Files().open.end() || !it->second.openByPath) return kHostFileNotOpen;
  CloseOpenFile(it, true);
  return 0;
}

int16_t CurrentResourceFile() {
  std::lock_guard<std::mutex> lock(Files().mutex);
  return Files().current;
}

// The resource file of the file a specification names is the file with
// ".rsr" appended, as the build writes it beside the module.
int16_t OpenResourceFileBySpec(const HostFileSpec* spec, int8_t) {
  if (spec == nullptr) return -1;
  int16_t reference = 0;
  return OpenFileAt(CountedText(spec->name) + ".rsr", false, nullptr, reference) == 0 ? reference : -1;
}

void UseResourceFile(int16_t reference) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  const int16_t previous = Files().current;
  Files().current = reference;
  if (reference != 0 && CurrentFile() == nullptr) Files().current = previous;  // not open: nothing changes
}

void CloseResourceFileByReference(int16_t reference) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  for (auto it = Files().open.begin(); it != Files().open.end(); ++it) {
    if (it->second.reference == reference) {
      CloseOpenFile(it, false);
      return;
    }
  }
}

Handle GetResource(OSType kind, int16_t id) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  Files().lookupResult = kResourceNotFound;
  OpenFile* file = CurrentFile();
  if (file == nullptr) return nullptr;
  for (size_t i = 0; i < file->resources.size(); ++i) {
    if (file->resources[i].type == kind && file->resources[i].id == id) return Found(HandleOf(*file, i));
  }
  return nullptr;
}

bool FindCurrentResource(OSType kind, int16_t id, std::vector<uint8_t>& data) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  OpenFile* file = CurrentFile();
  if (file == nullptr) return false;
  for (const auto& resource : file->resources) {
    if (resource.type == kind && resource.id == id) {
      data = resource.data;
      return true;
    }
  }
  return false;
}

// The name is compared without regard to case, as the host does; callers that
// need the exact name read it back.
Handle GetNamedResource(OSType kind, const unsigned char* name) {
  if (name == nullptr) return nullptr;
  const std::string wanted = CountedText(name);
  std::lock_guard<std::mutex> lock(Files().mutex);
  Files().lookupResult = kResourceNotFound;
  OpenFile* file = CurrentFile();
  if (file == nullptr) return nullptr;
  for (size_t i = 0; i < file->resources.size(); ++i) {
    const auto& resource = file->resources[i];
    if (resource.type == kind && strcasecmp(resource.name.c_str(), wanted.c_str()) == 0)
      return Found(HandleOf(*file, i));
  }
  return nullptr;
}

Handle GetIndexedResource(OSType kind, int16_t position) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  Files().lookupResult = kResourceNotFound;
  OpenFile* file = CurrentFile();
  if (file == nullptr || position < 1) return nullptr;
  int16_t seen = 0;
  for (size_t i = 0; i < file->resources.size(); ++i) {
    if (file->resources[i].type == kind && ++seen == position) return Found(HandleOf(*file, i));
  }
  return nullptr;
}

int16_t CountResources(OSType kind) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  OpenFile* file = CurrentFile();
  int16_t count = 0;
  if (file != nullptr) {
    for (const auto& resource : file->resources) count += resource.type == kind ? 1 : 0;
  }
  return count;
}

void GetResourceInfo(Handle resource, int16_t* id, OSType* kind, unsigned char* name) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  auto it = Files().handles.find(resource);
  if (it == Files().handles.end()) return;
  for (const auto& entry : Files().open) {
    if (entry.second.reference != it->second.reference) continue;
    const auto& held = entry.second.resources[it->second.index];
    if (id) *id = held.id;
    if (kind) *kind = held.type;
    if (name) {
      const size_t length = held.name.size() < 255 ? held.name.size() : 255;
      name[0] = static_cast<unsigned char>(length);
      std::memcpy(name + 1, held.name.data(), length);
    }
  }
}

int16_t ResError() {
  std::lock_guard<std::mutex> lock(Files().mutex);
  return Files().lookupResult;
}

void ReleaseResource(Handle resource) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  if (Files().handles.erase(resource) > 0) FreeBlock(resource);
}

void DetachResource(Handle resource) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  Files().handles.erase(resource);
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

int OpenCountOf(const std::string& path) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  auto it = Files().open.find(path);
  return it == Files().open.end() ? 0 : it->second.referenceOpens + (it->second.openByPath ? 1 : 0);
}

int16_t CurrentResourceFileReference() {
  std::lock_guard<std::mutex> lock(Files().mutex);
  return Files().current;
}

void RedirectResourceFile(const std::string& path, const std::string& readPath) {
  std::lock_guard<std::mutex> lock(Files().mutex);
  if (readPath.empty()) {
    Files().redirections.erase(path);
  } else {
    Files().redirections[path] = readPath;
  }
}

int ResourceFileOpens() {
  std::lock_guard<std::mutex> lock(Files().mutex);
  return Files().opens;
}

int LiveResourceHandleCount() {
  std::lock_guard<std::mutex> lock(Files().mutex);
  return static_cast<int>(Files().handles.size());
}

void ResetResourceFiles() {
  std::lock_guard<std::mutex> lock(Files().mutex);
  Files().openResult = 0;
  Files().lookupResult = 0;
}

void ResetExtension() {
  ResetBlocks();
  ResetResourceFiles();
  ResetEvents();
  ResetMemory();
}

}  // namespace HostTestDriver
