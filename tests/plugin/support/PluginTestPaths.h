// Where the plug-in's folders lie in the plug-in tests: the test program is
// the library, and the special folders are redirected to a scratch folder.
#pragma once

#include <cstdlib>
#include <string>

#include "testdriver/Paths.h"

namespace Tests {

// The test program's file title, which names the library's own folders.
inline const char* LibraryTitle() { return "tests_plugin"; }

// A special folder as the test environment redirected it, in Windows form.
inline std::string RedirectedFolder(const char* variable) {
  return Win32TestDriver::ToWindowsPath(std::getenv(variable));
}
inline std::string AppDataFolder() { return RedirectedFolder("TRACEWELL_APPDATA"); }
inline std::string DocumentsFolder() { return RedirectedFolder("TRACEWELL_DOCUMENTS"); }

// Points one special folder elsewhere for the lifetime of the object.
class ScopedFolderVariable {
 public:
  ScopedFolderVariable(const char* variable, const std::string& value) : m_variable(variable) {
    m_old = std::getenv(variable);
    setenv(variable, value.c_str(), 1);
  }
  ~ScopedFolderVariable() { setenv(m_variable, m_old.c_str(), 1); }

 private:
  const char* m_variable;
  std::string m_old;
};

}  // namespace Tests
