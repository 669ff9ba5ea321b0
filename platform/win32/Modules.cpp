/*
 * Loads, finds, queries and frees modules on top of the Linux dynamic loader, with the address of
 * a module's first page as its handle. No list of modules is kept: each lookup walks the loader's
 * own list again, and only the references taken by LoadLibraryA and the DllMain notifications
 * still owed are recorded. LoadLibraryA turns a name into a library, opens it, calls DllMain and
 * then records the reference; FreeLibrary takes one such record back and undoes these steps. The
 * name map and the load records each have their own mutex, and neither is held while DllMain runs,
 * because it may call back into these functions.
 */
#include "DataFiles.h"
#include "PathMapping.h"

#include <windows.h>

#include "testdriver/Modules.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <map>
#include <mutex>
#include <set>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

struct Module {
  uintptr_t base;    // the module handle: where the file's first page is mapped
  std::string path;  // Linux path of the file
  bool isProgram;
};

// readlink writes no terminating zero, so the string is built from the returned length. An empty
// string means that the link could not be read.
std::string ProgramPath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

// Takes a fresh snapshot of what the loader has mapped. The callback returns 0 even for an entry
// it skips, because any other value would end the walk.
std::vector<Module> LoadedModules() {
  std::vector<Module> modules;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* list = static_cast<std::vector<Module>*>(data);
        uintptr_t lowest = UINTPTR_MAX;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest) {
            lowest = info->dlpi_phdr[i].p_vaddr;
          }
        }
        if (lowest == UINTPTR_MAX) return 0;
        const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        const bool isProgram = list->empty();  // the loader lists the program first
        std::string path = isProgram ? ProgramPath() : std::string(info->dlpi_name ? info->dlpi_name : "");
        if (path.empty()) return 0;  // the vDSO has no file
        // Paths are compared as text elsewhere, so a library opened by a relative name is made
        // absolute here. If realpath fails, the name stays as the loader gave it.
        if (!isProgram && path[0] != '/') {
          if (char* real = realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
          }
        }
        // The base is the load offset plus the lowest segment address rounded down to its page.
        // With 4096-byte pages, a program linked at 0x400000 with offset 0 gets 0x400000, and a
        // library whose lowest address is 0 gets its offset itself.
        list->push_back({info->dlpi_addr + (lowest & ~(page - 1)), path, isProgram});
        return 0;
      },
      &modules);
  return modules;
}

// A null handle matches the program. Callers for which null is an error have to test for it
// themselves, as FreeLibrary and GetProcAddress do.
bool FindModule(HMODULE handle, Module& module) {
  for (const Module& candidate : LoadedModules()) {
    if ((handle == nullptr && candidate.isProgram) || candidate.base == reinterpret_cast<uintptr_t>(handle)) {
      module = candidate;
      return true;
    }
  }
  return false;
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A colon counts too, so "C:x.dll" is taken as a path and not as a bare library name.
bool HasFolder(const char* name) { return std::strpbrk(name, "\\/:") != nullptr; }

// Windows appends ".dll" to a library name without an extension.
std::string WithExtension(const std::string& name) {
  // A dot anywhere counts as an extension: "foo" becomes "foo.dll", but "libfoo.so.1" stays as it
  // is.
  return name.find('.') == std::string::npos ? name + ".dll" : name;
}

struct NameMap {
  std::mutex mutex;
  std::map<std::string, std::string> names;  // upper-case Windows name -> Linux library
};

NameMap& Names() {
  static NameMap map;
  return map;
}

std::string UpperCase(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Builds its key exactly as MapLibraryName does, so "foo", "Foo.dll" and "FOO.DLL" all find the
// entry "FOO.DLL".
bool MappedLibrary(const std::string& name, std::string& linuxLibrary) {
  NameMap& map = Names();
  std::lock_guard<std::mutex> lock(map.mutex);
  auto it = map.names.find(UpperCase(WithExtension(name)));
  if (it == map.names.end()) return false;
  linuxLibrary = it->second;
  return true;
}

// The handles LoadLibraryA took, by module, so that FreeLibrary gives back
// only references it was handed; the modules whose DllMain it called; and
// those it told of their detach that the loader kept mapped (a module that
// registered thread-local destructors stays until their threads end).
struct LoadedLibraries {
  // Guards the three members below. LoadLibraryA and FreeLibrary release it before they call
  // DllMain, dlopen or dlclose on the module.
  std::mutex mutex;
  // One entry for each successful LoadLibraryA: a module loaded three times has three entries
  // under its base, and each FreeLibrary removes one.
  std::multimap<uintptr_t, void*> handles;
  std::set<uintptr_t> attached;
  std::set<uintptr_t> detachedButMapped;
};

LoadedLibraries& Loaded() {
  static LoadedLibraries loaded;
  return loaded;
}

HMODULE BaseOfLoaderHandle(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return nullptr;
  for (const Module& module : LoadedModules()) {
    if (map->l_name && map->l_name[0] && module.path == map->l_name) return reinterpret_cast<HMODULE>(module.base);
  }
  // Names may differ by symbolic links: fall back to an address inside it.
  Dl_info info;
  // l_ld points to the module's dynamic section, which is mapped with the module, so dladdr on it
  // gives the module's base.
  if (map->l_ld && dladdr(map->l_ld, &info) && info.dli_fbase) return static_cast<HMODULE>(info.dli_fbase);
  return nullptr;
}

// A symbol that the module itself defines (dlsym would also search the
// libraries it depends on).
void* OwnSymbol(void* handle, HMODULE module, const char* name) {
  void* symbol = dlsym(handle, name);
  Dl_info info;
  // The symbol counts only when it lies in the module whose base was passed. Otherwise a module
  // without a DllMain could have that of a library it depends on called in its place.
  if (symbol == nullptr || !dladdr(symbol, &info) || info.dli_fbase != static_cast<void*>(module)) return nullptr;
  return symbol;
}

PDLL_MAIN EntryOf(void* handle, HMODULE module) {
  return reinterpret_cast<PDLL_MAIN>(OwnSymbol(handle, module, "DllMain"));
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (fileName == nullptr || *fileName == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string library;
  // A name with a folder is converted as a path. A bare name is looked up in the name map first
  // and then among the libraries already loaded, ignoring case; no folders are searched, so a name
  // found in neither place fails here.
  if (HasFolder(fileName)) {
    DWORD error;
    if (!Win32Paths::ToLinux(fileName, library, &error)) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
  } else if (!MappedLibrary(fileName, library)) {
    const std::string wanted = WithExtension(fileName);
    for (const Module& module : LoadedModules()) {
      if (!module.isProgram && strcasecmp(FileNameOf(module.path).c_str(), wanted.c_str()) == 0) {
        library = module.path;
        break;
      }
    }
    if (library.empty()) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
  }
  // RTLD_NOLOAD opens the library only if it is mapped already. The reference this takes is given
  // back at once, and from here on the pointer only tells whether the module was there before this
  // call.
  void* already = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (already) dlclose(already);
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  HMODULE module = handle ? BaseOfLoaderHandle(handle) : nullptr;
  if (module == nullptr) {
    if (handle) dlclose(handle);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // A module mapped by this call gets its process-attach notification, after
  // its static initialisers, and so does one whose last FreeLibrary told it
  // of its detach, as a module loaded anew would; one that refuses it is
  // unloaded again.
  bool reattached = false;
  if (already) {
    std::lock_guard<std::mutex> lock(Loaded().mutex);
    // Erasing the note while reading it makes sure that one detach leads to only one new attach.
    reattached = Loaded().detachedButMapped.erase(reinterpret_cast<uintptr_t>(module)) > 0;
  }
  // A module that was already mapped and has not been detached gets no second DLL_PROCESS_ATTACH;
  // its reference is still recorded below.
  PDLL_MAIN entry = already && !reattached ? nullptr : EntryOf(handle, module);
  if (entry) {
    if (!entry(module, DLL_PROCESS_ATTACH, nullptr)) {
      entry(module, DLL_PROCESS_DETACH, nullptr);
      dlclose(handle);
      SetLastError(ERROR_DLL_INIT_FAILED);
      return nullptr;
    }
  }
  // Taken only after DllMain has returned, since DllMain may load libraries itself and the mutex
  // is not recursive. A module that refused its attach never gets here, so no reference is
  // recorded for it.
  std::lock_guard<std::mutex> lock(Loaded().mutex);
  Loaded().handles.emplace(reinterpret_cast<uintptr_t>(module), handle);
  // Only a module whose DllMain was called is noted, so FreeLibrary sends no detach to one that
  // never had an attach.
  if (entry) Loaded().attached.insert(reinterpret_cast<uintptr_t>(module));
  return module;
}

BOOL FreeLibrary(HMODULE module) {
  // Data file handles come from LoadLibraryExA and have no loader reference, so they are dealt
  // with first.
  if (Win32DataFiles::Release(module)) return TRUE;
  const uintptr_t key = reinterpret_cast<uintptr_t>(module);
  void* handle = nullptr;
  bool detach = false;
  {
    std::lock_guard<std::mutex> lock(Loaded().mutex);
    auto it = Loaded().handles.find(key);
    if (it != Loaded().handles.end()) {
      handle = it->second;
      Loaded().handles.erase(it);
      // The order matters: attached is touched only once no reference is left. After two loads,
      // the first FreeLibrary still counts one entry and sends nothing; the second counts none,
      // erases the mark and sends the detach.
      detach = Loaded().handles.count(key) == 0 && Loaded().attached.erase(key) > 0;
    }
  }
  if (handle != nullptr) {
    // The last reference: the module hears of its detach while still mapped.
    if (detach) {
      if (PDLL_MAIN entry = EntryOf(handle, module)) entry(module, DLL_PROCESS_DETACH, nullptr);
    }
    Module mapped;
    // The path has to be fetched before dlclose, after which the module may be gone from the
    // loader's list.
    const bool knownFile = detach && FindModule(module, mapped);
    const bool closed = dlclose(handle) == 0;
    if (knownFile) {
      // If the library can still be opened without loading it, the loader kept it mapped after its
      // detach. The note lets the next LoadLibraryA call DllMain again although the module was
      // never unmapped.
      if (void* still = dlopen(mapped.path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(still);
        std::lock_guard<std::mutex> lock(Loaded().mutex);
        Loaded().detachedButMapped.insert(key);
      }
    }
    return closed ? TRUE : FALSE;
  }
  Module found;
  // Null is tested on its own because FindModule would take it for the program.
  if (module == nullptr || !FindModule(module, found)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  return TRUE;  // loaded by the system, not by LoadLibraryA: its references stay
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName == nullptr) {
    Module program;
    return FindModule(nullptr, program) ? reinterpret_cast<HMODULE>(program.base) : nullptr;
  }
  std::string library;
  // A mapped name stands only for its Linux library. If that is not loaded the call fails, without
  // trying a loaded module whose file happens to have the same name.
  if (!HasFolder(moduleName) && MappedLibrary(moduleName, library)) {
    if (void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
      HMODULE module = BaseOfLoaderHandle(handle);
      // The handle returned adds no reference, so the one taken for the lookup is given back.
      dlclose(handle);
      if (module) return module;
    }
  } else {
    std::string wantedPath;
    const bool byPath = HasFolder(moduleName) && Win32Paths::ToLinux(moduleName, wantedPath, nullptr);
    const std::string wanted = WithExtension(moduleName);
    for (const Module& module : LoadedModules()) {
      // A full path must match exactly, including case, while a bare file name is compared
      // ignoring case.
      if (byPath ? module.path == wantedPath : strcasecmp(FileNameOf(module.path).c_str(), wanted.c_str()) == 0) {
        return reinterpret_cast<HMODULE>(module.base);
      }
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  Module found;
  if (!FindModule(module, found) || module == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // For the program dlopen takes a null path. For a library RTLD_NOLOAD opens what is already
  // mapped, and this reference is dropped before returning, so the address found is good only
  // while the module stays loaded by other means.
  void* handle = dlopen(found.isProgram ? nullptr : found.path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  void* symbol = nullptr;
  // This test must come before any use of procName as text, because an ordinal is a small number
  // in place of a pointer. An entry with ordinal 0 ends the table, so 0 itself is never looked up.
  if (handle && IS_INTRESOURCE(procName)) {  // by ordinal, from the module's own table
    const WORD ordinal = static_cast<WORD>(reinterpret_cast<uintptr_t>(procName));
    const auto* table = static_cast<const Win32OrdinalExport*>(OwnSymbol(handle, module, WIN32_ORDINAL_TABLE_NAME));
    for (; ordinal != 0 && table && table->ordinal != 0; ++table) {
      if (table->ordinal == ordinal) {
        symbol = reinterpret_cast<void*>(table->address);
        break;
      }
    }
  } else if (handle) {
    // The module's own name table goes before dlsym, so a name present in both gets the table's
    // address. Names are compared with their case, and an entry with a null name ends the table.
    const auto* table = static_cast<const Win32NamedExport*>(OwnSymbol(handle, module, WIN32_NAME_TABLE_NAME));
    for (; table && table->name != nullptr; ++table) {
      if (std::strcmp(table->name, procName) == 0) {
        symbol = reinterpret_cast<void*>(table->address);
        break;
      }
    }
    if (symbol == nullptr) symbol = dlsym(handle, procName);
  }
  if (handle) dlclose(handle);
  if (symbol == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  Module found;
  if (!FindModule(module, found)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (fileName == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::string path = Win32Paths::ToWindows(found.path);
  // The terminating zero needs room too. A path of 12 characters fits a buffer of 13 and returns
  // 12; with a buffer of 12 it is cut to 11 characters and a zero, and also returns 12. A result
  // equal to the size thus tells the caller, such as ModulePath, that the path was cut.
  if (path.size() >= size) {  // cut to fit, as Windows does, and say so
    std::memcpy(fileName, path.c_str(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(fileName, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION buffer, SIZE_T length) {
  if (buffer == nullptr || length < sizeof(MEMORY_BASIC_INFORMATION)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  std::memset(buffer, 0, sizeof *buffer);
  // Rounds down to the start of the page: with 4096-byte pages, 0x12345 gives 0x12000. The region
  // reported is this one page.
  buffer->BaseAddress = reinterpret_cast<PVOID>(reinterpret_cast<uintptr_t>(address) & ~(page - 1));
  buffer->RegionSize = page;
  buffer->State = MEM_COMMIT;
  Dl_info info;
  // For an address inside a module, AllocationBase is that module's base and can be used as its
  // handle. For other addresses it and Type keep the zeros set above.
  if (dladdr(address, &info) && info.dli_fbase) {
    buffer->AllocationBase = info.dli_fbase;
    buffer->Type = MEM_IMAGE;
  }
  return sizeof *buffer;
}

namespace Win32TestDriver {

void MapLibraryName(const std::string& windowsName, const std::string& linuxLibrary) {
  std::lock_guard<std::mutex> lock(Names().mutex);
  // A second mapping for the same name replaces the first. The map is read only when a name is
  // looked up, so modules already loaded keep their handles whatever is mapped, unmapped or
  // cleared.
  Names().names[UpperCase(WithExtension(windowsName))] = linuxLibrary;
}

void UnmapLibraryName(const std::string& windowsName) {
  std::lock_guard<std::mutex> lock(Names().mutex);
  Names().names.erase(UpperCase(WithExtension(windowsName)));
}

void ClearLibraryNameMap() {
  std::lock_guard<std::mutex> lock(Names().mutex);
  Names().names.clear();
}

}  // namespace Win32TestDriver
