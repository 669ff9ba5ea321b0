// The default mouse target of a native widget: every real mouse message goes
// back to the widget's default message processing, so that a native control
// keeps its own mouse behaviour; the notifications the widget makes up
// (clicks, entering, dragging) do nothing.
#pragma once

#include "gui/interfaces/InputTargets.h"
#include "gui/interfaces/Widget.h"

namespace Pollux {
namespace GUI {

class CNativeMouseTarget : public IMouseTarget {
 public:
  explicit CNativeMouseTarget(IWindowProc& owner) : m_owner(&owner) {}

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
  // Passes the message on; answers false (the widget does not use it).
  bool OnMouseWheel(const IMouseWheelEvent& event) override;

 private:
  void PassOn(const IEvent& event);

  IWindowProc* m_owner;
};

}  // namespace GUI
}  // namespace Pollux
