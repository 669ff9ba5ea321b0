// The library view of an instance: an empty plate in the host's window that
// the plug-in's editor covers. It draws nothing of its own.
#pragma once

#include "host/views/tree/CustomView.h"

namespace Pollux {
namespace Audio {
namespace Plugin {
class IPluginGUI;
}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux

namespace PolluxExt {
namespace RTASPlugin {

class CRTASPluginView : public CCustomView {
 public:
  // The editor is not owned; null for an instance without one.
  explicit CRTASPluginView(Pollux::Audio::Plugin::IPluginGUI* gui) : gui_(gui) {}

  void DrawSelf(const Rect* /*rect*/) override {}
  Pollux::Audio::Plugin::IPluginGUI* GetGUI() const { return gui_; }

 private:
  Pollux::Audio::Plugin::IPluginGUI* gui_;
};

}  // namespace RTASPlugin
}  // namespace PolluxExt
