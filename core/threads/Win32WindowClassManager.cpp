/*
 * Keeps a table from class name to module handle, guarded by one lock. A class enters it only
 * after the system accepted the registration, and leaves it when it is unregistered by name or
 * when the static manager is destroyed.
 */
#include "core/threads/Win32WindowClassManager.h"

#include "core/system/ActivationContext.h"
#include "core/threads/AutoLock.h"

namespace Pollux {
namespace GUI {

CWin32WindowClassManager::CWin32WindowClassManager() {}

CWin32WindowClassManager::~CWin32WindowClassManager() {
  Core::CAutoLock lock(m_lock);
  for (auto& entry : m_classes) UnregisterClassA(entry.first.c_str(), entry.second);
  m_classes.clear();
}

bool CWin32WindowClassManager::RegisterWindowClass(const WNDCLASSA& windowClass) {
  // A refused class is not entered, so a failed call never leads to an unregistration later.
  if (!System::CallInActivationContext([&] { return RegisterClassA(&windowClass); })) return false;
  Core::CAutoLock lock(m_lock);
  m_classes[windowClass.lpszClassName] = windowClass.hInstance;
  return true;
}

void CWin32WindowClassManager::UnregisterWindowClass(const char* name) {
  if (!name) return;
  Core::CAutoLock lock(m_lock);
  auto found = m_classes.find(name);
  if (found == m_classes.end()) return;
  UnregisterClassA(name, found->second);
  m_classes.erase(found);
}

CWin32WindowClassManager& GetWindowClassManager() {
  static CWin32WindowClassManager manager;
  return manager;
}

}  // namespace GUI
}  // namespace Pollux
