// The control-setup action of one plug-in parameter: an enabled action whose
// command pops up the parameter's MIDI learn and automation menu.
#include "plugin/editor/AudioPluginSkinGUI.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

DataModel::Objects::IConstAction* CAudioPluginSkinGUI::MakeControlSetupAction(bool, int) {
  // TODO: the MIDI learn and automation menu's command.
  return nullptr;
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
