// The bridge between an instance's editor (a native window of the plug-in)
// and the host's view of the instance (a library view on a host port). It
// reports the editor's size as the view rectangle, opens the editor inside
// the native window behind the host's port, follows the editor's own resizes
// by resizing the library view and telling the host, and keeps a hidden
// helper window so that the editor can be opened and measured before the host
// offers a port.
//
// Threads: the host's main thread only (the editor raises its resize event
// there too). No lock.
#pragma once

#include "HostTypes.h"
#include "core/events/Command.h"

namespace Pollux {
namespace Audio {
namespace Plugin {
class IPluginGUI;
}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux

namespace PolluxExt {
namespace RTASPlugin {

class CRTASEffectProcess;

// The window class of the helper windows: the plug-in module's handle
// followed by "::_DummyRTASPluginViewHelperWindowClass64_", made on first
// use and unregistered when the module unloads.
const char* HelperWindowClassName();

class CRTASPluginViewHelper {
 public:
  // Makes the helper window and listens to the editor's resizes. Neither
  // is owned.
  CRTASPluginViewHelper(Pollux::Audio::Plugin::IPluginGUI* gui, CRTASEffectProcess* process);
  CRTASPluginViewHelper(const CRTASPluginViewHelper&) = delete;
  CRTASPluginViewHelper& operator=(const CRTASPluginViewHelper&) = delete;
  // Stops listening and destroys the helper window.
  ~CRTASPluginViewHelper();
  // The instance goes: from now on the editor's resizes reach nobody, and a
  // call still running (a box of the editor waiting inside an open) ends in
  // the editor alone.
  void Detach();

  // The editor's size at (0, 0). Before the editor is in the host's window,
  // it is opened in the helper window first, so that it exists and knows
  // its size.
  void GetViewRect(Rect* rect);
  // Moves the editor into the native window behind the port, placed against
  // the port's origin; a port without a native window (or null) closes it.
  void AttachToPort(OpaqueGrafPtr* port);
  // The editor changed its size: the library view takes it and the host is
  // told, once the editor is in the host's window and a view exists.
  void OnGUIResized();
  // A hidden 10 x 10 top-level window of the helper class; null when it
  // cannot be made.
  static HWND CreateHelperWindow();

  HWND GetHelperWindow() const { return helperWindow_; }
  bool IsOpenInHost() const { return openInHost_; }

 private:
  Pollux::Core::TCommand<CRTASPluginViewHelper> resizeCommand_;
  Pollux::Audio::Plugin::IPluginGUI* gui_;
  CRTASEffectProcess* process_;
  HWND helperWindow_ = nullptr;
  bool openInHost_ = false;
};

}  // namespace RTASPlugin
}  // namespace PolluxExt
