#include "gui/widgets/AdapterRegistry.h"

#include "core/threads/AutoLock.h"
#include "core/threads/CriticalSection.h"
#include "gui/widgets/WidgetAdapter.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace Pollux {
namespace GUI {

namespace {

struct CRegistry {
  System::CCriticalSection lock;
  std::vector<IObjectAdapter*> adapters;
};

// Made by the first registration and given back at library unload
// (ReleaseRegisteredAdapters). It is no static object: adapters may
// unregister from static destructors, which run after the unload's release
// and then find no registry and nothing to remove.
std::atomic<CRegistry*> g_registry{nullptr};

CRegistry* ExistingRegistry() { return g_registry.load(std::memory_order_acquire); }

CRegistry& MadeRegistry() {
  CRegistry* registry = ExistingRegistry();
  if (registry) return *registry;
  CRegistry* made = new CRegistry;
  if (g_registry.compare_exchange_strong(registry, made, std::memory_order_acq_rel)) return *made;
  delete made;  // another thread made it first
  return *registry;
}

}  // namespace

void RegisterAdapter(IObjectAdapter* adapter) {
  if (!adapter) return;
  CRegistry& registry = MadeRegistry();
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
  g_registry.store(nullptr, std::memory_order_release);
  delete registry;
}

int CountRegisteredAdapters() {
  CRegistry* registry = ExistingRegistry();
  if (!registry) return 0;
  Core::CAutoLock lock(registry->lock);
  return static_cast<int>(registry->adapters.size());
}

}  // namespace GUI
}  // namespace Pollux
