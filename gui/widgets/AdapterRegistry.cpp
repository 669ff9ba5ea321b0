#include "gui/widgets/AdapterRegistry.h"

#include "core/objects/ProcessWideObject.h"
#include "core/threads/AutoLock.h"
#include "core/threads/CriticalSection.h"
#include "gui/widgets/WidgetAdapter.h"

#include <algorithm>
#include <vector>

namespace Pollux {
namespace GUI {

namespace {

struct CRegistry {
  System::CCriticalSection lock;
  std::vector<IObjectAdapter*> adapters;
};

// Made by the first registration and given back at library unload
// (ReleaseRegisteredAdapters): adapters may unregister from static
// destructors, which run after the unload's release and then find no
// registry and nothing to remove.
Core::TProcessWideObject<CRegistry> g_registry;

CRegistry* ExistingRegistry() { return g_registry.Existing(); }

}  // namespace

void RegisterAdapter(IObjectAdapter* adapter) {
  if (!adapter) return;
  CRegistry& registry = g_registry.Made();
  Core::CAutoLock lock(registry.lock);
  registry.adapters.push_back(adapter);
}

void UnregisterAdapter(IObjectAdapter* adapter) {
  CRegistry* registry = ExistingRegistry();
  if (!registry) return;
  Core::CAutoLock lock(registry->lock);
  registry->adapters.erase(std::remove(registry->adapters.begin(), registry->adapters.end(), adapter),
                           registry->adapters.end());
}

void ReleaseRegisteredAdapters() {
  CRegistry* registry = ExistingRegistry();
  if (!registry) return;  // nothing was ever registered: nothing to make now
  // An adapter's deletion unregisters it, so the registry stays until every
  // adapter is gone, also one registered while another was let go of.
  for (;;) {
    std::vector<IObjectAdapter*> adapters;
    {
      Core::CAutoLock lock(registry->lock);
      adapters.swap(registry->adapters);
    }
    if (adapters.empty()) break;
    for (IObjectAdapter* adapter : adapters) {
      adapter->ReleaseNativeWindow();
      delete adapter;
    }
  }
  delete g_registry.Take();
}

int CountRegisteredAdapters() {
  CRegistry* registry = ExistingRegistry();
  if (!registry) return 0;
  Core::CAutoLock lock(registry->lock);
  return static_cast<int>(registry->adapters.size());
}

}  // namespace GUI
}  // namespace Pollux
