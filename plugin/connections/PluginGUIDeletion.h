// An editor its owner lets go of. Code of the editor may still run further
// up the stack when it goes: a menu, a box, a file dialog, a list or a
// dialog waits inside one of its calls (or a skin's), and a host timer, a
// host call or a listener deletes it meanwhile. So inside a dispatch
// (core/threads/DispatchScope.h) the editor leaves the screen and its
// instance at once (Close, then SetConnections(nullptr): nothing of it
// draws, and nothing it does afterwards reaches the instance or the host)
// and is deleted once no code of it can run: when the dispatch ends that a
// nested loop begun after the editor was made serves, else when the
// outermost dispatch ends, at the latest by ReleaseRetiredPluginGUIs (the
// library calls it as it closes). Outside every dispatch and under a
// teardown it is deleted at once. The owners of an editor (the plug-in
// internals, a test) delete it only this way. GUI thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Pollux {
namespace Audio {
namespace Plugin {

class IPluginGUI;

// made: Core::CDispatchScope::Now() when the editor was made (0 when not
// known: it then waits for the outermost dispatch).
void DeletePluginGUI(IPluginGUI* gui, uint64_t made = 0);
// Deletes every editor waiting (the library closes).
void ReleaseRetiredPluginGUIs();
// The editors waiting.
size_t CountRetiredPluginGUIs();

struct CPluginGUIDeleter {
  void operator()(IPluginGUI* gui) const { DeletePluginGUI(gui); }
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
