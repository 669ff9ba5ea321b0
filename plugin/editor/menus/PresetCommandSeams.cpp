// SEAM: stand-ins for commands of the per-preset state and the preset
// commands, which are built on their own branch. The menus call them by
// these names; this file goes when the real ones are merged.
#include "plugin/editor/AudioPluginSkinGUI.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

void CAudioPluginSkinGUI::SetPresetSkin() {}
void CAudioPluginSkinGUI::UseGlobalSkin() {}
void CAudioPluginSkinGUI::LoadPresetEntry(const IPreset*) {}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
