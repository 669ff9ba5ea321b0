// The extension points of a derived editor, each empty here. The editor's
// commands live in their own files.
#include "plugin/editor/AudioPluginSkinGUI.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

void CAudioPluginSkinGUI::OnPublishConstants(Containers::INamedAttributes&) {}
void CAudioPluginSkinGUI::OnSkinPreParsed(AppEngine::ISkinModelExposure&) {}
void CAudioPluginSkinGUI::OnSkinObjectsRegistered(AppEngine::ISkinModelExposure&, AppEngine::ISkinModel&) {}
void CAudioPluginSkinGUI::OnSkinBuilt() {}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
