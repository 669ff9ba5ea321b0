/*
 * Takes an editor off its instance and hands it to the retired list, or deletes it directly.
 */
#include "plugin/connections/PluginGUIDeletion.h"

#include "core/threads/DispatchScope.h"
#include "plugin/connections/PluginGUIConnections.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

void DeletePluginGUI(IPluginGUI* gui, uint64_t made) {
  std::unique_ptr<IPluginGUI> owned(gui);
  // When nothing is put aside, returning here lets the unique_ptr delete the editor at once.
  if (!owned || !Core::CDispatchScope::PutsAside()) return;
  owned->Close();
  owned->SetConnections(nullptr);
  Core::TRetired<IPluginGUI>::Delete(std::move(owned), made);
}

void ReleaseRetiredPluginGUIs() { Core::TRetired<IPluginGUI>::ReleaseAll(); }

size_t CountRetiredPluginGUIs() { return Core::TRetired<IPluginGUI>::GetCount(); }

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
