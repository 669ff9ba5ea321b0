/*
 * Turns a module handle into a file path, then reads that file's version block or folder, or takes
 * a resource from a module. The functions that take a handle pass the path on to those that take a
 * path, and both version and notice readers get the block through one helper. What VerQueryValueA
 * finds points into that block, so it is copied out while the block is still alive.
 */
#include "host/library/module/ModuleFiles.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The module's file; false when there is none or it is longer than
// maximumLength characters.
bool ModuleFileName(HMODULE module, std::string& path, DWORD maximumLength) {
  std::vector<char> buffer(maximumLength + 1, '\0');
  const DWORD length = GetModuleFileNameA(module, buffer.data(), maximumLength + 1);
  // A path that does not fit is cut and the buffer size is returned. With a limit of 255 the
  // buffer has 256 characters, so a cut path answers 256 and is refused here instead of being used
  // as a wrong path.
  if (length == 0 || length > maximumLength) return false;
  path.assign(buffer.data(), length);
  return true;
}

// The version block of the file; empty when it has none.
std::vector<unsigned char> ReadVersionBlock(const char* path) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &handle);
  std::vector<unsigned char> block(size);
  // A size of 0 skips the read, and a failed read ends the same way, so callers need only test for
  // an empty block.
  if (size == 0 || !GetFileVersionInfoA(path, handle, size, block.data())) block.clear();
  return block;
}

std::string FolderOf(const std::string& path) {
  const size_t separator = path.find_last_of("\\/");
  // The separator is kept so that a file name can be appended directly: "C:/host/a.dll" gives
  // "C:/host/", and a bare "a.dll" gives the empty string.
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace

bool GetFileVersionNumbers(const char* path, uint16_t numbers[4]) {
  std::vector<unsigned char> block = ReadVersionBlock(path);
  if (block.empty()) return false;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length) || fixed == nullptr ||
      length < sizeof(VS_FIXEDFILEINFO)) {
    return false;
  }
  // Each 32-bit half packs two numbers, high word first: 0x00020001 in dwFileVersionMS gives 2 and
  // 1.
  numbers[0] = HIWORD(fixed->dwFileVersionMS);
  numbers[1] = LOWORD(fixed->dwFileVersionMS);
  numbers[2] = HIWORD(fixed->dwFileVersionLS);
  numbers[3] = LOWORD(fixed->dwFileVersionLS);
  return true;
}

bool GetModuleFileVersion(HMODULE module, uint16_t numbers[4]) {
  std::string path;
  return ModuleFileName(module, path, MAX_PATH) && GetFileVersionNumbers(path.c_str(), numbers);
}

bool GetModuleFileVersionByName(const char* name, uint16_t numbers[4]) {
  HMODULE module = name != nullptr ? GetModuleHandleA(name) : nullptr;
  return module != nullptr && GetModuleFileVersion(module, numbers);
}

void GetFileLegalNotice(const char* path, char* text, size_t size) {
  if (text == nullptr || size == 0) return;
  text[0] = '\0';
  std::vector<unsigned char> block = ReadVersionBlock(path);
  if (block.empty()) return;
  WORD* translation = nullptr;
  UINT length = 0;
  // One translation is two WORDs, language and code page, so fewer than 4 bytes cannot hold the
  // pair read below.
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translation), &length) ||
      translation == nullptr || length < 4) {
    return;
  }
  char subBlock[64];
  std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%04x%04x\\LegalCopyright", translation[0],
                translation[1]);
  char* notice = nullptr;
  if (!VerQueryValueA(block.data(), subBlock, reinterpret_cast<LPVOID*>(&notice), &length) || notice == nullptr) {
    return;
  }
  // strncpy writes no terminator when the notice has size - 1 characters or more, so the last
  // position is set separately.
  std::strncpy(text, notice, size - 1);
  text[size - 1] = '\0';
}

void GetModuleLegalNotice(HMODULE module, char* text, size_t size) {
  std::string path;
  if (ModuleFileName(module, path, MAX_PATH)) {
    GetFileLegalNotice(path.c_str(), text, size);
  } else if (text != nullptr && size > 0) {
    text[0] = '\0';
  }
}

const void* LoadModuleResource(HMODULE module, const char* type, int number, uint32_t* size) {
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(number), type);
  if (resource == nullptr) return nullptr;
  // Written as soon as the resource is found, so the size can be set even when the load below
  // fails and null is returned.
  if (size != nullptr) *size = SizeofResource(module, resource);
  HGLOBAL loaded = LoadResource(module, resource);
  return loaded != nullptr ? LockResource(loaded) : nullptr;
}

bool LoadFileResource(const char* path, const char* type, int number, uint32_t* size, uint32_t maxBytes,
                      void* destination) {
  HMODULE file = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (file == nullptr) return false;
  uint32_t fullSize = 0;
  const void* data = LoadModuleResource(file, type, number, &fullSize);
  if (data != nullptr) {
    // A 100-byte resource with maxBytes 64 copies 64 bytes but reports 100, which lets the caller
    // see that it was cut. The copy must come before FreeLibrary, because the data lives only as
    // long as the module.
    if (destination != nullptr) std::memcpy(destination, data, fullSize < maxBytes ? fullSize : maxBytes);
    if (size != nullptr) *size = fullSize;
  }
  FreeLibrary(file);
  return data != nullptr;
}

std::string GetModuleDirectory(const char* name) {
  HMODULE module = name != nullptr ? GetModuleHandleA(name) : nullptr;
  std::string path;
  if (module == nullptr || !ModuleFileName(module, path, 255)) return std::string();
  return FolderOf(path);
}

std::string GetModuleFileDirectory(HMODULE module) {
  std::string path;
  if (!ModuleFileName(module, path, MAX_PATH)) return std::string();
  return FolderOf(path);
}
