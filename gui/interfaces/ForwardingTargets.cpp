/*
 * Relays mouse, keyboard and widget events to a target of the same interface, unchanged and within
 * the same call. Each method checks its pointer for null and then makes the matching call, so a
 * derived class can override one event and leave the rest flowing. Methods that return an answer
 * hand back the target's own, or a neutral default when there is none.
 */
#include "gui/interfaces/ForwardingTargets.h"

namespace Pollux {
namespace GUI {

// An override in a derived class replaces the forwarding; it must call this version if the
// delegate should still see the event.
void CMouseTarget::OnLeftButtonDown(const IMouseEvent& event) {
  if (m_delegate) m_delegate->OnLeftButtonDown(event);
}

void CMouseTarget::OnLeftButtonUp(const IMouseEvent& event) {
  if (m_delegate) m_delegate->OnLeftButtonUp(event);
}

// No press is remembered here. A class that intercepts only OnLeftButtonDown still lets clicks
// through to the delegate.
void CMouseTarget::OnLeftClick(const IMouseEvent& event) {
  if (m_delegate) m_delegate->OnLeftClick(event);
}

void CMouseTarget::OnLeftDoubleClick(const IMouseEvent& event) {
  if (m_delegate) m_delegate->OnLeftDoubleClick(event);
}

void CMouseTarget::OnRightButtonDown(const IMouseEvent& event) {
  if (m_delegate) m_delegate->OnRightButtonDown(event);
}

void CMouseTarget::OnRightButtonUp(const IMouseEvent& event) {
  if (m_delegate) m_delegate->OnRightButtonUp(event);
}

void CMouseTarget::OnRightClick(const IMouseEvent& event) {
  if (m_delegate) m_delegate->OnRightClick(event);
}

void CMouseTarget::OnRightDoubleClick(const IMouseEvent& event) {
  if (m_delegate) m_delegate->OnRightDoubleClick(event);
}

void CMouseTarget::OnMouseEnter(const IMouseEvent& event) {
  if (m_delegate) m_delegate->OnMouseEnter(event);
}

void CMouseTarget::OnMouseMove(const IMouseEvent& event) {
  if (m_delegate) m_delegate->OnMouseMove(event);
}

void CMouseTarget::OnMouseHover(const IMouseEvent& event) {
  if (m_delegate) m_delegate->OnMouseHover(event);
}

// Takes a plain IEvent because WM_MOUSELEAVE carries no position or button state.
void CMouseTarget::OnMouseLeave(const IEvent& event) {
  if (m_delegate) m_delegate->OnMouseLeave(event);
}

void CMouseTarget::OnMouseDrag(const IMouseEvent& event) {
  if (m_delegate) m_delegate->OnMouseDrag(event);
}

bool CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
  // False means not handled, so a missing delegate does not claim the wheel.
  return m_delegate ? m_delegate->OnMouseWheel(event) : false;
}

// Does not consult WantsKey; the caller has to ask that first if the answer is to matter.
void CKeyboardTarget::OnKeyDown(const IKeyEvent& event) {
  if (m_target) m_target->OnKeyDown(event);
}

void CKeyboardTarget::OnKeyUp(const IKeyEvent& event) {
  if (m_target) m_target->OnKeyUp(event);
}

void CKeyboardTarget::OnHotKey(const IHotKeyEvent& event) {
  if (m_target) m_target->OnHotKey(event);
}

// Without a target the key is declined and can go on to the parent window instead of being
// swallowed.
bool CKeyboardTarget::WantsKey(const IKeyEvent& event) { return m_target ? m_target->WantsKey(event) : false; }

void CKeyboardTarget::OnFocusIn(const IEvent& event) {
  if (m_target) m_target->OnFocusIn(event);
}

void CKeyboardTarget::OnFocusOut(const IEvent& event) {
  if (m_target) m_target->OnFocusOut(event);
}

void CWidgetEventsTarget::OnSize(const ISizeEvent& event) {
  if (m_target) m_target->OnSize(event);
}

void CWidgetEventsTarget::OnMove(const IPositionEvent& event) {
  if (m_target) m_target->OnMove(event);
}

void CWidgetEventsTarget::OnEnable(const IEnableEvent& event) {
  if (m_target) m_target->OnEnable(event);
}

void CWidgetEventsTarget::OnWidgetEvent(const IEvent& event) {
  if (m_target) m_target->OnWidgetEvent(event);
}

bool CWidgetEventsTarget::OnCreate(const IWindowCreateEvent& event) {
  // The default is true here, unlike the other answers, because false would make the window
  // creation fail.
  return m_target ? m_target->OnCreate(event) : true;
}

// The pointer is kept after this event, so the target must stay alive for as long as events can
// still arrive.
void CWidgetEventsTarget::OnDestroy(const IEvent& event) {
  if (m_target) m_target->OnDestroy(event);
}

void CWidgetEventsTarget::OnWindowEvent(const IEvent& event) {
  if (m_target) m_target->OnWindowEvent(event);
}

}  // namespace GUI
}  // namespace Pollux
