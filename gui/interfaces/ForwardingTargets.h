// Targets that pass every event on to another target of the same kind. Panes
// and light widgets use them as their default handlers; skin windows, dialogs
// and the light-widget adapter derive from them to intercept single events.
#pragma once

#include "gui/interfaces/InputTargets.h"

namespace Pollux {
namespace GUI {

// Without delegate every event is ignored and the wheel answers false.
class CMouseTarget : public IMouseTarget {
 public:
  explicit CMouseTarget(IMouseTarget* delegate = nullptr) : m_delegate(delegate) {}

  void OnLeftButtonDown(const IMouseEvent& event) override;
  void OnLeftButtonUp(const IMouseEvent& event) override;
  void OnLeftClick(const IMouseEvent& event) override;
  void OnLeftDoubleClick(const IMouseEvent& event) override;
  void OnRightButtonDown(const IMouseEvent& event) override;
  void OnRightButtonUp(const IMouseEvent& event) override;
  void OnRightClick(const IMouseEvent& event) override;
  void OnRightDoubleClick(const IMouseEvent& event) override;
  void OnMouseEnter(const IMouseEvent& event) override;
  void OnMouseMove(const IMouseEvent& event) override;
  void OnMouseHover(const IMouseEvent& event) override;
  void OnMouseLeave(const IEvent& event) override;
  void OnMouseDrag(const IMouseEvent& event) override;
  bool OnMouseWheel(const IMouseWheelEvent& event) override;

 private:
  IMouseTarget* m_delegate;  // not owned
};

// Without target every event is ignored and WantsKey answers false.
class CKeyboardTarget : public IKeyboardTarget {
 public:
  explicit CKeyboardTarget(IKeyboardTarget* target = nullptr) : m_target(target) {}

  void OnKeyDown(const IKeyEvent& event) override;
  void OnKeyUp(const IKeyEvent& event) override;
  void OnHotKey(const IHotKeyEvent& event) override;
  bool WantsKey(const IKeyEvent& event) override;
  void OnFocusIn(const IEvent& event) override;
  void OnFocusOut(const IEvent& event) override;

 private:
  IKeyboardTarget* m_target;  // not owned
};

// Passes every operation, and OnCreate's answer, on to the target. Without
// target events are ignored and creation goes on.
class CWidgetEventsTarget : public virtual IWidgetEventsTarget {
 public:
  explicit CWidgetEventsTarget(IWidgetEventsTarget* target) : m_target(target) {}

  void OnSize(const ISizeEvent& event) override;
  void OnMove(const IPositionEvent& event) override;
  void OnEnable(const IEnableEvent& event) override;
  void OnWidgetEvent(const IEvent& event) override;
  bool OnCreate(const IWindowCreateEvent& event) override;
  void OnDestroy(const IEvent& event) override;
  void OnWindowEvent(const IEvent& event) override;

 private:
  IWidgetEventsTarget* m_target;  // not owned
};

}  // namespace GUI
}  // namespace Pollux
