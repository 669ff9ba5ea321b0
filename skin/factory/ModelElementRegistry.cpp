/*
 * Keeps the element handlers in one program-wide list, to which Register appends only after Find
 * has shown that the pass and name pair is still free.
 */
#include "skin/factory/ModelElementRegistry.h"

#include <cstring>

namespace Pollux {
namespace AppEngine {

CModelElementRegistry& CModelElementRegistry::Get() {
  // Constructed on the first call, so registration objects in other source files can use it during
  // static initialisation in whatever order they run.
  static CModelElementRegistry registry;
  return registry;
}

bool CModelElementRegistry::Register(const CModelElementHandlers& handlers) {
  if (handlers.name == nullptr || Find(handlers.pass, handlers.name) != nullptr) return false;
  m_handlers.push_back(handlers);
  return true;
}

const CModelElementHandlers* CModelElementRegistry::Find(EModelPass pass, const char* name) const {
  if (name == nullptr) return nullptr;
  for (const CModelElementHandlers& handlers : m_handlers) {
    if (handlers.pass == pass && std::strcmp(handlers.name, name) == 0) return &handlers;
  }
  return nullptr;
}

}  // namespace AppEngine
}  // namespace Pollux
