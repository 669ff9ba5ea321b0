// The process's registry of foreign-window adapters, so that every adapter
// still alive is let go of and deleted when the library unloads, and the
// registry leaves nothing behind with it.
#pragma once

namespace Pollux {
namespace GUI {

class IObjectAdapter;

// Appends the adapter; the registry is guarded by a lock.
void RegisterAdapter(IObjectAdapter* adapter);
// Removes every entry of the adapter.
void UnregisterAdapter(IObjectAdapter* adapter);
// At library unload (before the window system's users go): every registered
// adapter lets go of its window (IObjectAdapter::ReleaseNativeWindow) and is
// deleted, and the registry gives back its own memory; the next registration
// makes it anew. No other thread may use the registry meanwhile.
void ReleaseRegisteredAdapters();
// How many adapters are registered.
int CountRegisteredAdapters();

}  // namespace GUI
}  // namespace Pollux
