// The main menu's two settings commands: the plug-in settings dialog on
// working copies of the current preset's settings or of the global ones.
//
// SEAM: the settings dialog is built on its own branch; until it is merged
// here both commands open nothing.
#include "plugin/editor/AudioPluginSkinGUI.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

void CAudioPluginSkinGUI::OpenPresetSettings() {}

void CAudioPluginSkinGUI::OpenGlobalSettings() {}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
