#include "gui/widgets/AdapterRegistry.h"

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

// Never destroyed: adapters may unregister from static destructors.
CRegistry& Registry() {
  static CRegistry* registry = new CRegistry;
  return *registry;
}

}  // namespace

void RegisterAdapter(IObjectAdapter* adapter) {
  if (!adapter) return;
  CRegistry& registry = Registry();
  Core::CAutoLock lock(registry.lock);
  registry.adapters.push_back(adapter);
}

void UnregisterAdapter(IObjectAdapter* adapter) {
  CRegistry& registry = Registry();
  Core::CAutoLock lock(registry.lock);
  registry.adapters.erase(std::remove(registry.adapters.begin(), registry.adapters.end(), adapter),
                          registry.adapters.end());
}

void ReleaseRegisteredAdapters() {
  CRegistry& registry = Registry();
  std::vector<IObjectAdapter*> adapters;
  {
    Core::CAutoLock lock(registry.lock);
    adapters.swap(registry.adapters);
  }
  for (IObjectAdapter* adapter : adapters) {
    adapter->ReleaseNativeWindow();
    delete adapter;
  }
}

int CountRegisteredAdapters() {
  CRegistry& registry = Registry();
  Core::CAutoLock lock(registry.lock);
  return static_cast<int>(registry.adapters.size());
}

}  // namespace GUI
}  // namespace Pollux
