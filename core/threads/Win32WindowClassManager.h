// The process-wide registry of the window classes the framework registers.
#pragma once

#include "core/threads/CriticalSection.h"

#include <windows.h>

#include <string>
#include <unordered_map>

namespace Pollux {
namespace GUI {

// Registers each class with the system once and remembers it, so that every
// class still registered is unregistered when the library unloads.
class CWin32WindowClassManager {
 public:
  CWin32WindowClassManager();
  virtual ~CWin32WindowClassManager();

  // True when the class was registered now; false when it could not be (for
  // instance because it exists already). Callers go on either way.
  bool RegisterWindowClass(const WNDCLASSA& windowClass);
  // Unregisters a class registered through this manager.
  void UnregisterWindowClass(const char* name);

 private:
  CWin32WindowClassManager(const CWin32WindowClassManager&) = delete;
  CWin32WindowClassManager& operator=(const CWin32WindowClassManager&) = delete;

  std::unordered_map<std::string, HINSTANCE> m_classes;
  System::CCriticalSection m_lock;
};

// The process-wide manager, made on first use.
CWin32WindowClassManager& GetWindowClassManager();

}  // namespace GUI
}  // namespace Pollux
