// Resources of modules and data files, read from the folder the build
// writes beside each file ("<file>.resources\<type>\<name>").
#include "DataFiles.h"
#include "PathMapping.h"

#include <windows.h>

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

struct Resource {
  std::string path;  // Linux path of the resource's file
  DWORD size;
  bool loaded = false;
  std::vector<unsigned char> data;
};

// The one mutex guards every member, and also the size, loaded flag and data of each Resource
// reached through them. It is not recursive, so a function that holds it must not call ModulePath
// or Release.
struct State {
  std::mutex mutex;
  std::map<uintptr_t, std::string> dataFiles;  // handle -> Linux path of the file
  // Starts odd and grows by 2, so each data file handle keeps its lowest bit set: 0x10001,
  // 0x10003, 0x10005. IsDataFileHandle relies on this.
  uintptr_t nextDataFile = 0x10001;
  // Found resources, never freed: handles stay valid while the process runs.
  std::list<Resource> resources;
  // One Resource for each file, so finding the same resource twice gives the same handle. The
  // pointers here and in handles stay good because a std::list does not move its elements as it
  // grows.
  std::map<std::string, Resource*> byPath;
  std::set<const void*> handles;  // every Resource* handed out
};

State& Resources() {
  static State* state = new State;  // outlives static destruction: handles may be used at exit
  return *state;
}

// A loaded module's handle is a page-aligned address, so its lowest bit is clear. Null also counts
// as no data file and goes on to mean the program.
bool IsDataFileHandle(HMODULE module) { return (reinterpret_cast<uintptr_t>(module) & 1) != 0; }

// The Linux path of the module's file (a data file's or a loaded module's).
bool ModulePath(HMODULE module, std::string& path) {
  if (IsDataFileHandle(module)) {
    State& state = Resources();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto it = state.dataFiles.find(reinterpret_cast<uintptr_t>(module));
    if (it == state.dataFiles.end()) return false;
    path = it->second;
    return true;
  }
  char fileName[4096];
  const DWORD length = GetModuleFileNameA(module, fileName, sizeof fileName);
  // GetModuleFileNameA returns the buffer size when it had to cut the path, so a length equal to
  // the size means a path that cannot be used.
  if (length == 0 || length >= sizeof fileName) return false;
  DWORD error;
  return Win32Paths::ToLinux(fileName, path, &error);
}

// Gives the folder or file name that stands for a resource type or name. An integer identifier
// becomes its decimal digits, so MAKEINTRESOURCE(10) looks for "10"; a string is used as it is.
std::string ResourceKey(LPCSTR key) {
  if (IS_INTRESOURCE(key)) return std::to_string(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(key)));
  return key;
}

// The entry of folder whose name equals wanted ignoring case.
bool FindEntry(const std::string& folder, const std::string& wanted, bool wantFolder, std::string& found) {
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return false;
  bool matched = false;
  while (dirent* entry = readdir(directory)) {
    if (strcasecmp(entry->d_name, wanted.c_str()) != 0) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat status;
    // An entry with the right name but of the wrong kind is passed over and the search goes on,
    // since another entry may differ from it only in case.
    if (stat(path.c_str(), &status) == 0 && (wantFolder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode))) {
      found = path;
      matched = true;
      break;
    }
  }
  closedir(directory);
  return matched;
}

}  // namespace

namespace Win32DataFiles {

// False tells FreeLibrary that this is no open data file, so that it goes on to the loaded
// modules; a handle released a second time also ends there. Resources already found through the
// handle remain usable, as they belong to the State and not to the data file.
bool Release(HMODULE module) {
  if (!IsDataFileHandle(module)) return false;
  State& state = Resources();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.dataFiles.erase(reinterpret_cast<uintptr_t>(module)) != 0;
}

}  // namespace Win32DataFiles

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE reserved, DWORD flags) {
  const DWORD dataFlags =
      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE;
  if (reserved != nullptr || (flags & ~dataFlags) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Without data file flags this is a plain load, with DllMain and reference counting done by
  // LoadLibraryA.
  if (flags == 0) return LoadLibraryA(fileName);
  std::string path;
  DWORD error = ERROR_FILE_NOT_FOUND;
  struct stat status;
  if (fileName == nullptr || !Win32Paths::ToLinux(fileName, path, &error) || stat(path.c_str(), &status) != 0 ||
      !S_ISREG(status.st_mode)) {
    // The path may convert well and the file still be missing. A failed call must not leave
    // ERROR_SUCCESS behind, so that case becomes ERROR_FILE_NOT_FOUND.
    SetLastError(error == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : error);
    return nullptr;
  }
  State& state = Resources();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The file is neither opened nor mapped, only its path is kept. Each call hands out a new
  // handle, even for the same file, so each needs its own FreeLibrary.
  const uintptr_t handle = state.nextDataFile;
  state.nextDataFile += 2;
  state.dataFiles[handle] = path;
  return reinterpret_cast<HMODULE>(handle);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  std::string path;
  if (name == nullptr || type == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!ModulePath(module, path)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string typeFolder, file;
  if (!FindEntry(path + ".resources", ResourceKey(type), true, typeFolder)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  struct stat status;
  if (!FindEntry(typeFolder, ResourceKey(name), false, file) || stat(file.c_str(), &status) != 0) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // Locked only now because ModulePath above takes the same mutex for a data file handle.
  State& state = Resources();
  std::lock_guard<std::mutex> lock(state.mutex);
  Resource*& resource = state.byPath[file];
  if (resource == nullptr) {
    // The size is fixed here, while the bytes are read only by LoadResource. A file found with 100
    // bytes that has 80 when it is loaded gets 20 zero bytes at its end.
    state.resources.push_back(Resource{file, static_cast<DWORD>(status.st_size), false, {}});
    resource = &state.resources.back();
    state.handles.insert(resource);
  }
  return reinterpret_cast<HRSRC>(resource);
}

DWORD SizeofResource(HMODULE /*module*/, HRSRC handle) {
  State& state = Resources();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The value is looked up among the handles given out before it is used as a pointer, so an
  // unknown one fails without being dereferenced.
  if (state.handles.count(handle) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return reinterpret_cast<Resource*>(handle)->size;
}

HGLOBAL LoadResource(HMODULE /*module*/, HRSRC handle) {
  State& state = Resources();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.handles.count(handle) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Resource* resource = reinterpret_cast<Resource*>(handle);
  // The file is read on the first call only. Later calls return the same buffer, which is not
  // changed again, so pointers given out earlier stay valid.
  if (!resource->loaded) {
    std::ifstream file(resource->path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly and leave the stream's state alone, so this
    // catches a file that could not be opened.
    if (!file.good() && !file.eof()) {
      SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
      return nullptr;
    }
    // The size found first stays the resource's size: the data holds exactly that much.
    data.resize(resource->size);
    resource->data = std::move(data);
    resource->data.reserve(1);  // a non-null pointer even for an empty resource
    resource->loaded = true;
  }
  return resource->data.data();
}

// LoadResource already returns the address of the bytes, so there is nothing left to lock.
LPVOID LockResource(HGLOBAL data) { return data; }
