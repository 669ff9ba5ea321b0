// The default targets of windows and native widgets: they hand events back to
// their owner's default message processing (its IWindowProc). Each is a
// member of its owner and holds that owner's IWindowProc.
#pragma once

#include "gui/interfaces/InputTargets.h"
#include "gui/interfaces/Widget.h"

namespace Pollux {
namespace GUI {

class CNativeWidgetEventsHandler : public virtual IWidgetEventsTarget {
 public:
  explicit CNativeWidgetEventsHandler(IWindowProc& owner) : m_owner(&owner) {}

  // Creation goes on; the event is not passed on.
  bool OnCreate(const IWindowCreateEvent& event) override;
  void OnDestroy(const IEvent& event) override;
  // Ignored.
  void OnWindowEvent(const IEvent& event) override;
  void OnSize(const ISizeEvent& event) override;
  void OnMove(const IPositionEvent& event) override;
  void OnEnable(const IEnableEvent& event) override;
  void OnWidgetEvent(const IEvent& event) override;
  // Any other event: the owner's default processing.
  virtual void OnDefault(const IEvent& event);

 private:
  void PassOn(const IEvent& event);

  IWindowProc* m_owner;
};

class CNativeKeyboardTarget : public IKeyboardTarget {
 public:
  explicit CNativeKeyboardTarget(IWindowProc& owner) : m_owner(&owner) {}

  void OnKeyDown(const IKeyEvent& event) override;
  void OnKeyUp(const IKeyEvent& event) override;
  void OnHotKey(const IHotKeyEvent& event) override;
  // Asks the owner's default processing with WM_GETDLGCODE (the key event's
  // window and wParam, lParam 0) whether the focused window handles the key
  // itself; false lets the window's keyboard handling have it.
  bool WantsKey(const IKeyEvent& event) override;
  void OnFocusIn(const IEvent& event) override;
  void OnFocusOut(const IEvent& event) override;

 private:
  void PassOn(const IEvent& event);

  IWindowProc* m_owner;
};

}  // namespace GUI
}  // namespace Pollux
