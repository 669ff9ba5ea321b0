// What a live window adds to the widget root: subclassing, message filtering
// and reflection, hover and leave tracking, the widget's timers, thread
// invoker and drawer, invalidation with the immediate update, and
// visibility, enabling and opacity on the window's thread.
#pragma once

#include "core/events/Command.h"
#include "gui/events/Events.h"
#include "gui/services/WindowSubclass.h"
#include "gui/timers/GUIWin32TimerProvider.h"
#include "gui/timers/Win32WindowThreadInvoker.h"
#include "gui/widgets/WidgetDrawer.h"
#include "gui/widgets/WidgetRoot.h"

namespace Pollux {
namespace GUI {

// Reflected notifications: a parent's WM_NOTIFY, WM_COMMAND,
// WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC reach the control's own window as
// kReflectedMessageBase plus the message.
constexpr UINT kReflectedMessageBase = 0xBC00;

class CWidgetBase : public CWidgetRoot {
 public:
  CWidgetBase();
  // Detaches (the previous procedure back, the property gone, pending
  // commands discarded), then destroys the window, so that no handler of
  // this widget runs while it goes.
  ~CWidgetBase() override;

  // One message of the attached window: the filter, the handling proper
  // (HandleNativeEvent) when the filter lets it through, then the
  // notifications.
  virtual void ProcessNativeEvent(INativeEvent& event);
  // The handling proper; by default the window's previous procedure.
  virtual void HandleNativeEvent(INativeEvent& event) { HandleMessage(event); }

  // Stores the flag; with a window, shows or hides it through the thread
  // invoker (invalidating before hiding and after showing). Notifies at once.
  void SetVisible(bool visible) override;
  // Stores the flag; with a window, enables or disables it and invalidates:
  // at once on the window's thread, through the thread invoker from another
  // thread. Notifies at once.
  void SetEnabled(bool enabled) override;
  // Clamps to [0, 1] (NaN reads 0); a top-level window takes it as its
  // layered alpha. A new value is stored, invalidates and notifies.
  void SetOpacity(float opacity) override;
  bool IsTabStop() const override;
  void SetTabStop(bool tabStop) override;
  Graphics::I2DDrawer& GetDrawer() override { return m_drawer; }
  const Graphics::I2DDrawer& GetDrawer() const override { return m_drawer; }
  System::ITimerProvider& GetTimerProvider() override { return m_timers; }
  System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
  void SetImmediateUpdate(bool immediate) override { m_immediateUpdate = immediate; }
  // Invalidates the rectangle of a window visible on screen with the
  // transparent widgets that cover it: children, siblings above the widget
  // and above each framework ancestor.
  void InvalidateRect(const Core::C2DRectangle& rectangle) override;
  void InvalidateRectRecursive(const Core::C2DRectangle& rectangle, bool all) override;
  // For the event's window: its previous procedure (DefWindowProcA without
  // one); the result goes into the event. Other windows' events get 0.
  void HandleMessage(INativeEvent& event) override;

  // Subclasses the window and ties this widget to it ("_CWidgetBase::Ptr_").
  void Attach(HWND window);
  // Undoes Attach and drops the invoker's pending commands.
  void Detach();

 protected:
  // The update command: the pending update runs.
  void UpdateWindowNow();
  bool IsUpdatePending() const { return m_updatePending; }

 private:
  // The procedure of every attached window.
  static LRESULT CALLBACK WidgetWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The filter: false stops the handling proper; notify names a provider to
  // notify afterwards.
  bool FilterMessage(INativeEvent& event, Core::INotify*& notify);
  void HandleSubclassedMessage(INativeEvent& event, Core::INotify* notify);
  // Shows or hides, or enables or disables, the window now (its thread).
  void ShowNow(bool visible);
  void EnableNow(bool enabled);

  CWindowSubclass m_subclass;
  TGUIWin32TimerProvider<IWidget> m_timers;
  CWin32WindowThreadInvoker m_invoker;
  CWidgetDrawer m_drawer;
  DWORD m_hoverTime = HOVER_DEFAULT;
  bool m_updatePending = false;
  bool m_immediateUpdate = false;
  Core::TCommand<CWidgetBase> m_updateCommand;
};

}  // namespace GUI
}  // namespace Pollux
