// The editor's commands as its actions run them, and the extension points of
// a derived editor. The menus, the preset commands, the about box and the
// web pages are filled in by their own files as they come; until then each
// command does nothing.
#include "plugin/editor/AudioPluginSkinGUI.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

void CAudioPluginSkinGUI::OnPublishConstants(Containers::INamedAttributes&) {}
void CAudioPluginSkinGUI::OnSkinPreParsed(AppEngine::ISkinModelExposure&) {}
void CAudioPluginSkinGUI::OnSkinObjectsRegistered(AppEngine::ISkinModelExposure&, AppEngine::ISkinModel&) {}
void CAudioPluginSkinGUI::OnSkinBuilt() {}

void CAudioPluginSkinGUI::LoadPresetDialog() {}
void CAudioPluginSkinGUI::NextPreset() {}
void CAudioPluginSkinGUI::PreviousPreset() {}
void CAudioPluginSkinGUI::SavePresetDialog() {}
void CAudioPluginSkinGUI::SaveAsDefaultPreset() {}
void CAudioPluginSkinGUI::ResetDefaultPreset() {}
void CAudioPluginSkinGUI::ResetPresetMIDISettings() {}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
