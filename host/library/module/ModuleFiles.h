// The library's own file as the platform knows it: version numbers from its
// version block, its legal notice, its resources and its folder.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// Major, minor, build and revision from the version block's fixed record.
// False, with the numbers untouched, when the file has no readable block.
bool GetFileVersionNumbers(const char* path, uint16_t numbers[4]);
bool GetModuleFileVersion(HMODULE module, uint16_t numbers[4]);
// The loaded module of that name; false when it is not loaded.
bool GetModuleFileVersionByName(const char* name, uint16_t numbers[4]);

// The LegalCopyright text of the file's first translation, copied into text
// (at most size - 1 characters and a terminator). text is left empty when
// the file has none.
void GetFileLegalNotice(const char* path, char* text, size_t size);
void GetModuleLegalNotice(HMODULE module, char* text, size_t size);

// The resource of that type and number: its data (alive with the module),
// and its size when asked; null when it is missing or cannot be loaded.
const void* LoadModuleResource(HMODULE module, const char* type, int number, uint32_t* size);
// Opens the file for its resources only, copies at most maxBytes of the
// resource into destination and gives its full size; false when the file or
// the resource is missing.
bool LoadFileResource(const char* path, const char* type, int number, uint32_t* size, uint32_t maxBytes,
                      void* destination);

// Drive and folder (ending with '\') of the loaded module of that name;
// empty when it is not loaded.
std::string GetModuleDirectory(const char* name);
// Drive and folder of the module's file; a null module is the host program.
std::string GetModuleFileDirectory(HMODULE module);

// A file path to be answered later.
class FileNameCallback {
 public:
  virtual ~FileNameCallback() {}
  virtual std::string GetFileName() const = 0;
};

// The host program's folder followed by the file name given.
class DefaultPathFileNameCallback : public FileNameCallback {
 public:
  explicit DefaultPathFileNameCallback(const std::string& fileName) : m_fileName(fileName) {}
  std::string GetFileName() const override { return GetModuleFileDirectory(nullptr) + m_fileName; }

 private:
  std::string m_fileName;
};
