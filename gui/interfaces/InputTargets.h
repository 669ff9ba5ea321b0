// The receivers of input and lifetime events. A native widget reports to its
// targets before it notifies the event providers of its interfaces.
#pragma once

#include "gui/events/Events.h"

namespace Pollux {
namespace GUI {

// A click is a release that follows a press of the same button inside the
// same widget; a drag is a move while a button pressed inside it is down.
class IMouseTarget {
 public:
  virtual void OnLeftButtonDown(const IMouseEvent& event) = 0;
  virtual void OnLeftButtonUp(const IMouseEvent& event) = 0;
  virtual void OnLeftClick(const IMouseEvent& event) = 0;
  virtual void OnLeftDoubleClick(const IMouseEvent& event) = 0;
  virtual void OnRightButtonDown(const IMouseEvent& event) = 0;
  virtual void OnRightButtonUp(const IMouseEvent& event) = 0;
  virtual void OnRightClick(const IMouseEvent& event) = 0;
  virtual void OnRightDoubleClick(const IMouseEvent& event) = 0;
  virtual void OnMouseEnter(const IMouseEvent& event) = 0;
  virtual void OnMouseMove(const IMouseEvent& event) = 0;
  virtual void OnMouseHover(const IMouseEvent& event) = 0;
  virtual void OnMouseLeave(const IEvent& event) = 0;
  virtual void OnMouseDrag(const IMouseEvent& event) = 0;
  // True when handled.
  virtual bool OnMouseWheel(const IMouseWheelEvent& event) = 0;
  virtual ~IMouseTarget() = default;
};

class IKeyboardTarget {
 public:
  // Key presses and characters.
  virtual void OnKeyDown(const IKeyEvent& event) = 0;
  virtual void OnKeyUp(const IKeyEvent& event) = 0;
  virtual void OnHotKey(const IHotKeyEvent& event) = 0;
  // False: the key message goes to the parent window instead.
  virtual bool WantsKey(const IKeyEvent& event) = 0;
  virtual void OnFocusIn(const IEvent& event) = 0;
  virtual void OnFocusOut(const IEvent& event) = 0;
  virtual ~IKeyboardTarget() = default;
};

class IWidgetBaseEventsTarget {
 public:
  virtual void OnSize(const ISizeEvent& event) = 0;
  virtual void OnMove(const IPositionEvent& event) = 0;
  virtual void OnEnable(const IEnableEvent& event) = 0;
  // A further event of the widget; the native widget raises none of its own.
  virtual void OnWidgetEvent(const IEvent& event) = 0;
  virtual ~IWidgetBaseEventsTarget() = default;
};

class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget {
 public:
  // False makes the window creation fail.
  virtual bool OnCreate(const IWindowCreateEvent& event) = 0;
  virtual void OnDestroy(const IEvent& event) = 0;
  // A further event of the window; the native widget raises none of its own.
  virtual void OnWindowEvent(const IEvent& event) = 0;
};

}  // namespace GUI
}  // namespace Pollux
