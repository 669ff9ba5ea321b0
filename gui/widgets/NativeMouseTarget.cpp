/*
 * Sends mouse notifications back to the owner's HandleMessage with the native event they were made
 * from. Click, enter and drag stay empty because CWidget raises each of them beside a button or
 * move notification of the same message: a left release gives OnLeftButtonUp and then OnLeftClick,
 * and passing both on would process that one WM_LBUTTONUP twice.
 */
#include "gui/widgets/NativeMouseTarget.h"

namespace Pollux {
namespace GUI {

void CNativeMouseTarget::PassOn(const IEvent& event) { m_owner->HandleMessage(event.GetNativeEvent()); }

void CNativeMouseTarget::OnLeftButtonDown(const IMouseEvent& event) { PassOn(event); }
void CNativeMouseTarget::OnLeftButtonUp(const IMouseEvent& event) { PassOn(event); }
void CNativeMouseTarget::OnLeftClick(const IMouseEvent&) {}
void CNativeMouseTarget::OnLeftDoubleClick(const IMouseEvent& event) { PassOn(event); }
void CNativeMouseTarget::OnRightButtonDown(const IMouseEvent& event) { PassOn(event); }
void CNativeMouseTarget::OnRightButtonUp(const IMouseEvent& event) { PassOn(event); }
void CNativeMouseTarget::OnRightClick(const IMouseEvent&) {}
void CNativeMouseTarget::OnRightDoubleClick(const IMouseEvent& event) { PassOn(event); }
void CNativeMouseTarget::OnMouseEnter(const IMouseEvent&) {}
void CNativeMouseTarget::OnMouseMove(const IMouseEvent& event) { PassOn(event); }
void CNativeMouseTarget::OnMouseHover(const IMouseEvent& event) { PassOn(event); }
void CNativeMouseTarget::OnMouseLeave(const IEvent& event) { PassOn(event); }
void CNativeMouseTarget::OnMouseDrag(const IMouseEvent&) {}

bool CNativeMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
  PassOn(event);
  return false;
}

}  // namespace GUI
}  // namespace Pollux
