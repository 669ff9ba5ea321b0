// The editor the plug-in description hands to every instance.
#include <new>

#include "dsp/scope/ScopePluginDescription.h"
#include "plugin/editor/AudioPluginSkinGUI.h"

Pollux::Audio::Plugin::IPluginGUI* CreatePluginGUI() {
  try {
    return new Pollux::Audio::Plugin::CAudioPluginSkinGUI;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
