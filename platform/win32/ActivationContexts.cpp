// Activation contexts: made from a module's manifest resource or a manifest
// file, kept in a table of their own (handles never reused), activated on a
// stack per thread. The stand-in draws with one look whatever they name; a
// record of the calls that take a context tells tests which one they ran in.
#include "ActivationContexts.h"
#include "PathMapping.h"

#include <windows.h>

#include "testdriver/ActivationContexts.h"

#include <cstddef>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One identity found in a manifest; ParseManifest refuses an empty name or version, so both are
// filled.
struct Dependency {
  std::string name;
  std::string version;
};

struct Context {
  HMODULE module = nullptr;
  std::vector<Dependency> dependencies;
  // The first reference belongs to the handle that CreateActCtxA returns. Each activation and each
  // successful GetCurrentActCtx adds one, and the context is erased when the count reaches zero.
  int references = 1;
};

// One activation, which owns a reference to its context. The cookie names the activation, not the
// context, so activating one context twice gives two frames with different cookies.
struct Frame {
  HANDLE context;
  ULONG_PTR cookie;
};

constexpr size_t kRecordLength = 4096;

// The mutex guards every other member. Handles are keys of `contexts`, not pointers, so a stale
// one is simply not found.
struct State {
  std::mutex mutex;
  std::map<uintptr_t, Context> contexts;
  uintptr_t nextHandle = 0xAC7C0004;
  ULONG_PTR nextCookie = 0x1000;
  std::deque<Win32TestDriver::ActivationRecordEntry> record;
};

State& Contexts() {
  static State* state = new State;  // outlives static destruction
  return *state;
}

// The last frame is the thread's current context. Being per thread, the stack is used without the
// lock.
thread_local std::vector<Frame> t_stack;

// ---- Manifests --------------------------------------------------------------

std::string LocalName(const std::string& name) {
  // Drops a namespace prefix, so "asmv1:assembly" and "assembly" compare equal.
  const size_t colon = name.rfind(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One tag's name and attributes, from just after '<' to its '>'.
bool ReadTag(const std::string& text, size_t& at, std::string& name, std::map<std::string, std::string>& attributes,
             bool& empty) {
  // `at` moves along with the reading and ends just past the '>' on success. Attributes need a
  // quoted value; one without it fails the tag.
  const size_t start = at;
  while (at < text.size() && !IsSpace(text[at]) && text[at] != '>' && text[at] != '/') ++at;
  name = text.substr(start, at - start);
  if (name.empty()) return false;
  attributes.clear();
  empty = false;
  for (;;) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size()) return false;
    if (text[at] == '>') {
      ++at;
      return true;
    }
    if (text.compare(at, 2, "/>") == 0) {
      at += 2;
      empty = true;
      return true;
    }
    const size_t nameStart = at;
    while (at < text.size() && !IsSpace(text[at]) && text[at] != '=' && text[at] != '>') ++at;
    const std::string attribute = text.substr(nameStart, at - nameStart);
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (attribute.empty() || at >= text.size() || text[at] != '=') return false;
    ++at;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return false;
    const char quote = text[at++];
    const size_t end = text.find(quote, at);
    if (end == std::string::npos) return false;
    // Stored without its prefix and with the value as written, entities included; a repeated name
    // keeps the last value.
    attributes[LocalName(attribute)] = text.substr(at, end - at);
    at = end + 1;
  }
}

// An assembly manifest: root element "assembly" of manifestVersion 1.0; the
// identities inside its dependentAssembly elements are its dependencies.
bool ParseManifest(const std::string& text, std::vector<Dependency>& dependencies) {
  // Local names of the elements still open, innermost last; closing tags are matched against it
  // and it supplies the parent of each new element.
  std::vector<std::string> open;
  bool rooted = false;
  // Skips a UTF-8 byte order mark.
  size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while ((at = text.find('<', at)) != std::string::npos) {
    ++at;
    // Declarations and comments are skipped whole, so tags inside a comment don't count as
    // elements. compare is used because `at` may equal the text's length after a final '<'.
    if (text.compare(at, 1, "?") == 0 || text.compare(at, 3, "!--") == 0) {
      const char* close = text[at] == '?' ? "?>" : "-->";
      const size_t end = text.find(close, at);
      if (end == std::string::npos) return false;
      at = end;
      continue;
    }
    if (text.compare(at, 1, "/") == 0) {
      const size_t end = text.find('>', at);
      if (end == std::string::npos || open.empty()) return false;
      std::string name = text.substr(at + 1, end - at - 1);
      while (!name.empty() && IsSpace(name.back())) name.pop_back();
      if (LocalName(name) != open.back()) return false;
      open.pop_back();
      at = end + 1;
      continue;
    }
    std::string name;
    std::map<std::string, std::string> attributes;
    bool empty = false;
    if (!ReadTag(text, at, name, attributes, empty)) return false;
    name = LocalName(name);
    if (!rooted) {
      // A missing manifestVersion reads as an empty string and is refused like a wrong one.
      if (name != "assembly" || attributes["manifestVersion"] != "1.0") return false;
      rooted = true;
    } else if (open.empty()) {
      return false;  // a second root
    }
    // The parent decides: the identity directly under "assembly" names the manifest's own assembly
    // and is not a dependency.
    if (name == "assemblyIdentity" && !open.empty() && open.back() == "dependentAssembly") {
      const std::string identity = attributes["name"], version = attributes["version"];
      if (identity.empty() || version.empty()) return false;
      dependencies.push_back({identity, version});
    }
    // A self-closing element has no closing tag to pop it, so it is never pushed.
    if (!empty) open.push_back(name);
  }
  // Refuses a text without any element as well as one that ends with elements still open.
  return rooted && open.empty();
}

bool ReadManifestFile(const char* path, std::string& text) {
  std::string linuxPath;
  DWORD error = ERROR_FILE_NOT_FOUND;
  if (!Win32Paths::ToLinux(path, linuxPath, &error)) {
    // A failed mapping must not leave ERROR_SUCCESS as the last error, so that value is replaced.
    SetLastError(error == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : error);
    return false;
  }
  std::ifstream file(linuxPath, std::ios::binary);
  if (!file) {
    // The stream doesn't say why it failed to open, so a separate existence test tells an
    // unreadable file from a missing one.
    SetLastError(access(linuxPath.c_str(), F_OK) == 0 ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

bool ReadManifestResource(HMODULE module, LPCSTR name, std::string& text) {
  HRSRC resource = FindResourceA(module, name, RT_MANIFEST);
  if (!resource) return false;  // its error is set
  HGLOBAL data = LoadResource(module, resource);
  if (!data) return false;
  const char* bytes = static_cast<const char*>(LockResource(data));
  // The resource's size sets the length, as its bytes need not end in a zero. The copy lets the
  // caller free the module afterwards.
  text.assign(bytes, SizeofResource(module, resource));
  return true;
}

// The size a record needs to reach every member its flags mark valid.
size_t NeededSize(DWORD flags) {
  // Starts with the members that are needed whatever the flags say, then takes the furthest end
  // that a flag asks for. With 8-byte pointers, ACTCTX_FLAG_RESOURCE_NAME_VALID alone needs 40
  // bytes, up to lpApplicationName.
  size_t needed = offsetof(ACTCTXA, wProcessorArchitecture);
  auto reach = [&needed](size_t end) { needed = end > needed ? end : needed; };
  if (flags & ACTCTX_FLAG_PROCESSOR_ARCHITECTURE_VALID) reach(offsetof(ACTCTXA, wLangId));
  if (flags & ACTCTX_FLAG_LANGID_VALID) reach(offsetof(ACTCTXA, lpAssemblyDirectory));
  if (flags & ACTCTX_FLAG_ASSEMBLY_DIRECTORY_VALID) reach(offsetof(ACTCTXA, lpResourceName));
  if (flags & ACTCTX_FLAG_RESOURCE_NAME_VALID) reach(offsetof(ACTCTXA, lpApplicationName));
  if (flags & ACTCTX_FLAG_APPLICATION_NAME_VALID) reach(offsetof(ACTCTXA, hModule));
  if (flags & ACTCTX_FLAG_HMODULE_VALID) reach(sizeof(ACTCTXA));
  return needed;
}

// Drops one reference of a context; under the lock.
void ReleaseLocked(State& state, HANDLE handle) {
  // An unknown handle is ignored. Callers must already hold the mutex, which is not recursive, so
  // locking here would deadlock.
  auto found = state.contexts.find(reinterpret_cast<uintptr_t>(handle));
  if (found != state.contexts.end() && --found->second.references == 0) state.contexts.erase(found);
}

}  // namespace

// Takes the manifest from a resource of a loaded module, a resource of the file in lpSource, or
// lpSource itself as a manifest, in that order of preference. Every failure returns
// INVALID_HANDLE_VALUE, not null, and leaves the table unchanged.
HANDLE CreateActCtxA(PCACTCTXA actCtx) {
  const DWORD known = ACTCTX_FLAG_PROCESSOR_ARCHITECTURE_VALID | ACTCTX_FLAG_LANGID_VALID |
                      ACTCTX_FLAG_ASSEMBLY_DIRECTORY_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID |
                      ACTCTX_FLAG_SET_PROCESS_DEFAULT | ACTCTX_FLAG_APPLICATION_NAME_VALID |
                      ACTCTX_FLAG_HMODULE_VALID;
  if (!actCtx || (actCtx->dwFlags & ~known) != 0 || actCtx->cbSize > sizeof(ACTCTXA) ||
      actCtx->cbSize < NeededSize(actCtx->dwFlags)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (actCtx->dwFlags & ACTCTX_FLAG_SET_PROCESS_DEFAULT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  const bool named = (actCtx->dwFlags & ACTCTX_FLAG_RESOURCE_NAME_VALID) != 0 && actCtx->lpResourceName;
  Context context;
  std::string text;
  if (actCtx->dwFlags & ACTCTX_FLAG_HMODULE_VALID) {
    // A module handle alone doesn't say which manifest to use, so a resource name is required with
    // it.
    if (!named) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
    }
    if (!ReadManifestResource(actCtx->hModule, actCtx->lpResourceName, text)) return INVALID_HANDLE_VALUE;
    context.module = actCtx->hModule;
  } else if (!actCtx->lpSource) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  } else if (named) {
    HMODULE file = LoadLibraryExA(actCtx->lpSource, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!file) return INVALID_HANDLE_VALUE;
    const bool read = ReadManifestResource(file, actCtx->lpResourceName, text);
    // Saved before FreeLibrary, which may change the last error, so the caller sees why the
    // resource couldn't be read.
    const DWORD error = GetLastError();
    FreeLibrary(file);
    if (!read) {
      SetLastError(error);
      return INVALID_HANDLE_VALUE;
    }
  } else if (!ReadManifestFile(actCtx->lpSource, text)) {
    return INVALID_HANDLE_VALUE;
  }
  if (!ParseManifest(text, context.dependencies)) {
    SetLastError(ERROR_SXS_CANT_GEN_ACTCTX);
    return INVALID_HANDLE_VALUE;
  }
  // Locked only now, so reading and parsing a manifest doesn't hold up other threads.
  State& state = Contexts();
  std::lock_guard<std::mutex> lock(state.mutex);
  const uintptr_t handle = state.nextHandle;
  state.nextHandle += 4;
  state.contexts[handle] = std::move(context);
  return reinterpret_cast<HANDLE>(handle);
}

BOOL ActivateActCtx(HANDLE actCtx, ULONG_PTR* cookie) {
  if (!cookie) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  State& state = Contexts();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto found = state.contexts.find(reinterpret_cast<uintptr_t>(actCtx));
  if (found == state.contexts.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Keeps the context alive while it is active, even if its creator releases the handle in the
  // meantime; DeactivateActCtx gives this reference back.
  ++found->second.references;
  *cookie = state.nextCookie++;
  t_stack.push_back({actCtx, *cookie});
  return TRUE;
}

BOOL DeactivateActCtx(DWORD flags, ULONG_PTR cookie) {
  if (flags != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Only the calling thread's newest activation can be ended. On a mismatch the stack stays as it
  // is.
  if (t_stack.empty() || t_stack.back().cookie != cookie) {
    bool lower = false;
    // With cookies 0x1000 and 0x1001 stacked, passing 0x1000 first reports early deactivation. A
    // cookie not on this thread's stack, such as one from another thread, reports an invalid one.
    for (const Frame& frame : t_stack) lower = lower || frame.cookie == cookie;
    SetLastError(lower ? ERROR_SXS_EARLY_DEACTIVATION : ERROR_SXS_INVALID_DEACTIVATION);
    return FALSE;
  }
  const HANDLE context = t_stack.back().context;
  t_stack.pop_back();
  State& state = Contexts();
  std::lock_guard<std::mutex> lock(state.mutex);
  ReleaseLocked(state, context);
  return TRUE;
}

void ReleaseActCtx(HANDLE actCtx) {
  State& state = Contexts();
  std::lock_guard<std::mutex> lock(state.mutex);
  ReleaseLocked(state, actCtx);
}

BOOL GetCurrentActCtx(HANDLE* actCtx) {
  if (!actCtx) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *actCtx = nullptr;
  // Having no active context is not an error: the caller gets TRUE and a null handle.
  if (t_stack.empty()) return TRUE;
  State& state = Contexts();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto found = state.contexts.find(reinterpret_cast<uintptr_t>(t_stack.back().context));
  if (found != state.contexts.end()) {
    // The caller receives a reference of its own and has to give it back with ReleaseActCtx.
    ++found->second.references;
    *actCtx = t_stack.back().context;
  }
  return TRUE;
}

namespace Win32ActivationContexts {

void RecordCall(const char* call, const char* className) {
  Win32TestDriver::ActivationRecordEntry entry{call, std::string(), nullptr, nullptr, std::string(),
                                               GetCurrentThreadId()};
  // A class may be given as an atom, a small number in place of a pointer: atom 5 is recorded as
  // "#5". Null also passes this test, so it leaves the name empty and is never read as a string.
  if (IS_INTRESOURCE(className)) {
    if (className != nullptr) entry.className = "#" + std::to_string(reinterpret_cast<uintptr_t>(className));
  } else {
    entry.className = className;
  }
  State& state = Contexts();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Without an active context the entry keeps its null context and module and an empty version.
  if (!t_stack.empty()) {
    entry.context = t_stack.back().context;
    auto found = state.contexts.find(reinterpret_cast<uintptr_t>(entry.context));
    if (found != state.contexts.end()) {
      entry.module = found->second.module;
      for (const Dependency& dependency : found->second.dependencies) {
        if (dependency.name == "Microsoft.Windows.Common-Controls") entry.commonControlsVersion = dependency.version;
      }
    }
  }
  // Entries are added only here, one at a time under the lock, so testing for equality is enough
  // to hold the record at 4096, dropping the oldest.
  if (state.record.size() == kRecordLength) state.record.pop_front();
  state.record.push_back(std::move(entry));
}

}  // namespace Win32ActivationContexts

namespace Win32TestDriver {

// Returns a copy made under the lock, so the caller can go through it while other threads keep
// recording.
std::vector<ActivationRecordEntry> ActivationRecord() {
  State& state = Contexts();
  std::lock_guard<std::mutex> lock(state.mutex);
  return std::vector<ActivationRecordEntry>(state.record.begin(), state.record.end());
}

void ClearActivationRecord() {
  State& state = Contexts();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.record.clear();
}

// Counts contexts with a reference left, including one whose creator has released it but which is
// still active on some thread.
int CountActivationContexts() {
  State& state = Contexts();
  std::lock_guard<std::mutex> lock(state.mutex);
  return static_cast<int>(state.contexts.size());
}

}  // namespace Win32TestDriver
