// Widgets over foreign windows (windows without a framework widget), and the
// widget of any window handle.
#pragma once

#include "core/threads/Win32ThreadInvoker.h"
#include "gui/widgets/WidgetBase.h"

namespace Pollux {
namespace GUI {

// An object that wraps a native window it does not own.
class IObjectAdapter {
 public:
  // Lets go of the window: the window keeps living without the object.
  virtual void ReleaseNativeWindow() = 0;
  virtual ~IObjectAdapter() = default;
};

// Attaches itself to the window and registers in the process's adapter
// registry (AdapterRegistry.h). It deletes itself after the window's
// WM_NCDESTROY, once no message of it is being processed; the registry
// releases and deletes the others at library unload. Its commands run through
// an invoker of its own, whose hidden window the adapted window owns, so the
// window's own use of the private message is left alone.
class CWidgetAdapter : public CWidgetBase, public IObjectAdapter {
 public:
  // On the window's thread.
  explicit CWidgetAdapter(HWND window);
  ~CWidgetAdapter() override;

  void ProcessNativeEvent(INativeEvent& event) override;
  void ReleaseNativeWindow() override;
  System::IThreadInvoker& GetThreadInvoker() override { return m_ownInvoker; }
  void SetSize(const Core::C2DSize& size) override { CWidgetRoot::SetSize(size); }
  bool IsTransparent() const override { return CWidgetRoot::IsTransparent(); }
  void SetPaintOnEraseBackground(bool) override {}
  void SetOffscreenType(int) override {}
  // The window goes; so does this adapter, once the call has returned.
  void Destroy() override;

 private:
  void DeleteIfDestroyed();

  CWin32ThreadInvoker m_ownInvoker;
  bool m_destroyed = false;
  int m_depth = 0;
};

// For a window of the calling thread: its framework widget when it has
// one, else a new adapter over it. Null for no window and for a window of
// another thread, whose widget is not read (GetFrameworkWidget).
IWidget* GetWidgetForWindow(HWND window);

}  // namespace GUI
}  // namespace Pollux
