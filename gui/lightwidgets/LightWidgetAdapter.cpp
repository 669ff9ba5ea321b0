/*
 * Ties one native window to a tree of light widgets. Mouse input enters through CMouseTarget,
 * which picks the capturing widget or the one under the pointer. Keys, wheel turns and native
 * focus changes go to the widget that CInputManager holds as focused. The two classes share that
 * manager's focus and capture, while the hovered widget is kept in the mouse target. Handlers may
 * move focus, release capture or destroy widgets, so state is written before a handler is called
 * and read again afterwards. Size and enabled state travel both ways between window and root.
 */
#include "gui/lightwidgets/LightWidgetAdapter.h"

#include "graphics/drawers/Graphics2D.h"
#include "gui/events/Win32Events.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace GUI {

// The input manager and the mouse target refer to each other, so the manager is handed a member
// that is not constructed yet. This works because its constructor just stores the address; it must
// not call the mouse target there.
CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget* root, bool owned)
    : m_root(root, owned),
      m_inputManager(*this, m_mouseTarget),
      m_mouseTarget(*root, m_inputManager),
      m_keyboardTarget(m_inputManager),
      m_eventsTarget(*this),
      m_rootSizeListener(this, &CLightWidgetAdapter::OnRootSizeChanged),
      m_rootEnabledListener(this, &CLightWidgetAdapter::OnRootEnabledChanged) {
  SetOffscreenType(kDIBOffscreen);
  // Gives the tree this input manager, which InTree later compares against to tell whether a
  // widget belongs here.
  root->SetHost(this, &m_inputManager);
  root->GetEnabledChangedEvent().AppendListener(m_rootEnabledListener);
  root->GetOwnGraphics()->GetSizeChangedEvent().AddListener(m_rootSizeListener);
  SetSize(root->GetOwnGraphics()->GetSize());
  SetEnabled(root->IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter() {
  ILightWidget* root = m_root.Get();
  // The listeners are members of the adapter, so they come off while the root is still certain to
  // exist and before anything below can change it.
  root->GetEnabledChangedEvent().RemoveListener(m_rootEnabledListener);
  root->GetOwnGraphics()->GetSizeChangedEvent().RemoveListener(m_rootSizeListener);
  // A root that lives on must not point at this adapter any more.
  if (!m_root.IsOwned()) root->SetHost(nullptr, nullptr);
  // An owned root is deleted here, while the adapter can still answer it.
  m_root.Set(nullptr, false);
}

bool CLightWidgetAdapter::Create(IWidget* parent) {
  return CWidget::Create(parent ? parent->GetHandle() : nullptr, true, true, 0);
}

Graphics::I2DGraphics* CLightWidgetAdapter::GetGraphics() { return m_root->GetRecursiveGraphics(); }

bool CLightWidgetAdapter::IsHit(const Core::C2DPoint& point) {
  // The adapter's own flag is the root's: a root that takes no mouse still
  // lets its children take it (a skin's background under its widgets).
  return FindLightWidgetAt(*m_root, point) != nullptr;
}

void CLightWidgetAdapter::SetMouseSensitive(bool sensitive) {
  m_root->SetMouseSensitive(sensitive);
  CWidget::SetMouseSensitive(sensitive);
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor) { m_root->SetCursor(cursor); }

ICursor* CLightWidgetAdapter::GetCursor() const {
  // Follows the last enter instead of searching again, so the result is null while a captured
  // pointer is outside its widget and nothing is hovered.
  ILightWidget* hover = m_mouseTarget.GetHover();
  return hover ? hover->GetCursor() : nullptr;
}

void CLightWidgetAdapter::DeleteAllLightWidgets() {
  // The widget under the pointer hears that the pointer left while it is
  // still in the tree, as the focused one hears that it lost the focus.
  m_inputManager.SetFocus(nullptr);
  m_mouseTarget.OnMouseLeave(Private::CDummyEvent());
  // Capture ends silently: SetCapture swaps a pointer and calls no widget. It must be dropped
  // before the children go, or it could name a deleted one.
  m_inputManager.SetCapture(nullptr);
  m_root->DeleteAllChildren();
}

// The way from root to window; CEventsTarget::OnSize is the way back, so a size set here may
// return to the root as the client size.
void CLightWidgetAdapter::OnRootSizeChanged() { SetSize(m_root->GetOwnGraphics()->GetSize()); }

void CLightWidgetAdapter::OnRootEnabledChanged() { SetEnabled(m_root->IsEnabled()); }

void CLightWidgetAdapter::CEventsTarget::OnSize(const ISizeEvent& event) {
  // The window's client size: the message's 16-bit words cannot carry one
  // past 32,767 pixels.
  m_adapter->m_root->GetOwnGraphics()->SetSize(m_adapter->GetClientSize());
  // The root is resized first, so the base handler runs with the tree already at its new size.
  CNativeWidgetEventsHandler::OnSize(event);
}

void CLightWidgetAdapter::CEventsTarget::OnEnable(const IEnableEvent& event) {
  m_adapter->m_root->SetEnabled(event.IsEnabled());
  CNativeWidgetEventsHandler::OnEnable(event);
}

void CLightWidgetAdapter::CEventsTarget::OnDestroy(const IEvent& event) {
  // The focused widget still hears its loss if it had heard the gain, but the hover is cleared
  // without a leave event.
  m_adapter->m_inputManager.SetFocus(nullptr);
  m_adapter->m_mouseTarget.ClearHover();
  CNativeWidgetEventsHandler::OnDestroy(event);
}

// CInputManager

ILightWidget* CLightWidgetAdapter::CInputManager::SetFocus(ILightWidget* widget) {
  ILightWidget* previous = m_focus;
  const bool previousHeld = m_focusHeld;
  // Both fields change before any handler runs, so a nested SetFocus from OnFocusOut starts from
  // the new state and its result can be detected below.
  m_focus = widget;
  m_focusHeld = false;
  if (previous && previous != widget && previousHeld) {
    previous->GetKeyboardTarget()->OnFocusOut(Private::CDummyEvent());
    // A listener has moved the focus meanwhile, or the widget has left the
    // tree (destroyed, perhaps): the newer change stands.
    if (m_focus != widget) return previous;
  }
  // With a widget and an unfocused host, the host takes the native focus and the widget hears of
  // it later through GainFocus. With null and a focused host, the host gives the focus up;
  // LoseFocus then finds no widget and notifies nobody twice. With null and an unfocused host
  // there is nothing to do.
  if (m_host->HasFocus() != (widget != nullptr)) {
    m_host->SetFocus(widget != nullptr);
  } else if (widget) {
    // Set before the call, so that a handler moving the focus on from inside OnFocusIn makes the
    // nested SetFocus send this widget its OnFocusOut.
    m_focusHeld = true;
    widget->GetKeyboardTarget()->OnFocusIn(Private::CDummyEvent());
  }
  return previous;
}

void CLightWidgetAdapter::CInputManager::GainFocus(const IEvent& event) {
  // Without a waiting widget, or when it has already been told, the native event changes nothing,
  // which prevents a second OnFocusIn.
  if (m_focus == nullptr || m_focusHeld) return;
  m_focusHeld = true;
  m_focus->GetKeyboardTarget()->OnFocusIn(event);
}

void CLightWidgetAdapter::CInputManager::LoseFocus() {
  ILightWidget* previous = m_focus;
  const bool held = m_focusHeld;
  // Cleared before the handler runs, so a focus it sets is not overwritten. Nothing remembers the
  // old widget: when the window regains the focus, GainFocus finds null unless SetFocus was called
  // in between.
  m_focus = nullptr;
  m_focusHeld = false;
  if (previous && held) previous->GetKeyboardTarget()->OnFocusOut(Private::CDummyEvent());
}

ILightWidget* CLightWidgetAdapter::CInputManager::SetCapture(ILightWidget* widget) {
  ILightWidget* previous = m_capture;
  m_capture = widget;
  return previous;
}

void CLightWidgetAdapter::CInputManager::ForgetWidget(ILightWidget& widget) {
  // The widget and its descendants leave the tree.
  for (ILightWidget* hover = m_mouse->GetHover(); hover != nullptr; hover = hover->GetParent()) {
    if (hover == &widget) {
      m_mouse->ClearHover();
      break;
    }
  }
}

// CMouseTarget

ILightWidget* CLightWidgetAdapter::CMouseTarget::FindTarget(const IMouseEvent& event) const {
  // Returned without a hit test, so the pointer may lie outside the target; callers that care must
  // test for it.
  if (ILightWidget* capture = m_manager->GetCapture()) return capture;
  return FindHit(event.GetPosition());
}

ILightWidget* CLightWidgetAdapter::CMouseTarget::FindHit(const Core::C2DPoint& point) const {
  ILightWidget* hit = FindLightWidgetAt(*m_root, point);
  return hit && InTree(*hit) ? hit : nullptr;
}

bool CLightWidgetAdapter::CMouseTarget::InTree(const ILightWidget& widget) const {
  return widget.GetInputManager() == m_manager;
}

void CLightWidgetAdapter::CMouseTarget::ButtonDown(const IMouseEvent& event, bool left) {
  ILightWidget* target = FindTarget(event);
  // Capture is set before the handler, which may therefore release or replace it. If another
  // button already captured a widget, FindTarget returned that one, so a second press over a
  // different widget keeps the first.
  m_manager->SetCapture(target);
  if (!target) return;
  const auto translated = TranslateMouseEvent(*target, event);
  if (left) {
    target->GetMouseTarget()->OnLeftButtonDown(translated);
  } else {
    target->GetMouseTarget()->OnRightButtonDown(translated);
  }
}

void CLightWidgetAdapter::CMouseTarget::ButtonUp(const IMouseEvent& event, bool left) {
  ILightWidget* target = FindTarget(event);
  // Taken before the handler runs. It is null when the press did not happen on this tree; the
  // widget under the pointer then gets the release but no click.
  ILightWidget* capture = m_manager->GetCapture();
  if (target) {
    const auto translated = TranslateMouseEvent(*target, event);
    IMouseTarget* handler = target->GetMouseTarget();
    const CLightWidgetWatch watch(target);
    if (left) {
      handler->OnLeftButtonUp(translated);
    } else {
      handler->OnRightButtonUp(translated);
    }
    // The handler may have let the widget go, or destroyed it.
    if (!watch.Gone() && target == capture && m_manager->GetCapture() == capture) {
      if (left) {
        handler->OnLeftClick(translated);
      } else {
        handler->OnRightClick(translated);
      }
    }
  }
  // Pressing left, then right, then releasing left keeps the capture, since right is still down;
  // releasing right ends it.
  if (!event.IsAnyButtonDown()) m_manager->SetCapture(nullptr);
}

void CLightWidgetAdapter::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event) { ButtonDown(event, true); }
void CLightWidgetAdapter::CMouseTarget::OnRightButtonDown(const IMouseEvent& event) { ButtonDown(event, false); }
void CLightWidgetAdapter::CMouseTarget::OnLeftButtonUp(const IMouseEvent& event) { ButtonUp(event, true); }
void CLightWidgetAdapter::CMouseTarget::OnRightButtonUp(const IMouseEvent& event) { ButtonUp(event, false); }

void CLightWidgetAdapter::CMouseTarget::OnLeftDoubleClick(const IMouseEvent& event) {
  if (ILightWidget* target = FindTarget(event))
    target->GetMouseTarget()->OnLeftDoubleClick(TranslateMouseEvent(*target, event));
}

void CLightWidgetAdapter::CMouseTarget::OnRightDoubleClick(const IMouseEvent& event) {
  if (ILightWidget* target = FindTarget(event))
    target->GetMouseTarget()->OnRightDoubleClick(TranslateMouseEvent(*target, event));
}

void CLightWidgetAdapter::CMouseTarget::OnMouseEnter(const IMouseEvent& event) {
  m_hover = nullptr;
  ILightWidget* hit = FindHit(event.GetPosition());
  if (!hit) return;
  // Recorded before the call, so a handler that asks for the hover or the cursor already finds
  // this widget.
  m_hover = hit;
  hit->GetMouseTarget()->OnMouseEnter(TranslateMouseEvent(*hit, event));
}

// One move gives a widget either an enter or a move, not both. Going from A to B without capture,
// A is left, the hover becomes null and B is entered; B gets its first OnMouseMove with the next
// event.
void CLightWidgetAdapter::CMouseTarget::OnMouseMove(const IMouseEvent& event) {
  ILightWidget* target = FindTarget(event);
  ILightWidget* capture = m_manager->GetCapture();
  // The leaves below may destroy the target or take it out of the tree.
  const CLightWidgetWatch watch(target);
  if (target && target == capture) {
    const auto translated = TranslateMouseEvent(*target, event);
    if (target->IsMouseOver() && !target->HitTest(translated.GetPosition())) {
      m_hover = nullptr;
      target->GetMouseTarget()->OnMouseLeave(translated);
    }
  }
  // Read afresh, because the leave handler above may have changed the hover.
  if (ILightWidget* hover = m_hover; hover && hover != target) {
    m_hover = nullptr;
    hover->GetMouseTarget()->OnMouseLeave(Private::CEvent(event.GetNativeEvent()));
  }
  if (ILightWidget* hover = m_hover) {
    hover->GetMouseTarget()->OnMouseMove(TranslateMouseEvent(*hover, event));
    return;
  }
  // Gone must be asked before InTree, which dereferences the target.
  if (!target || watch.Gone() || !InTree(*target)) return;
  const auto translated = TranslateMouseEvent(*target, event);
  // A capturing widget keeps receiving moves while the pointer is outside it, but is not entered,
  // so the hover stays null.
  if (target == m_manager->GetCapture() && !target->HitTest(translated.GetPosition())) {
    target->GetMouseTarget()->OnMouseMove(translated);
    return;
  }
  m_hover = target;
  target->GetMouseTarget()->OnMouseEnter(translated);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseHover(const IMouseEvent& event) {
  if (ILightWidget* hit = FindHit(event.GetPosition()))
    hit->GetMouseTarget()->OnMouseHover(TranslateMouseEvent(*hit, event));
}

void CLightWidgetAdapter::CMouseTarget::OnMouseLeave(const IEvent& event) {
  ILightWidget* hover = m_hover;
  if (!hover) return;
  // Cleared first, so the handler sees no hovered widget and a nested leave does not repeat the
  // call.
  m_hover = nullptr;
  hover->GetMouseTarget()->OnMouseLeave(event);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseDrag(const IMouseEvent& event) {
  ILightWidget* capture = m_manager->GetCapture();
  if (!capture) return;
  {
    const auto translated = TranslateMouseEvent(*capture, event);
    // The pointer has come back over the capturing widget, so it is entered before it is dragged.
    if (!m_hover && capture->HitTest(translated.GetPosition())) {
      m_hover = capture;
      capture->GetMouseTarget()->OnMouseEnter(translated);
    }
  }
  // The enter handler may have released or moved the capture, so it is read again and the position
  // translated anew for whichever widget holds it now. The same check follows the drag handler.
  capture = m_manager->GetCapture();
  if (!capture) return;
  const auto translated = TranslateMouseEvent(*capture, event);
  capture->GetMouseTarget()->OnMouseDrag(translated);
  capture = m_manager->GetCapture();
  if (!capture) return;
  // The leave comes after the drag, so the widget still receives the drag step that took the
  // pointer out of it.
  if (m_hover && capture->IsMouseOver() && !capture->HitTest(translated.GetPosition())) {
    m_hover = nullptr;
    capture->GetMouseTarget()->OnMouseLeave(translated);
  }
}

bool CLightWidgetAdapter::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
  ILightWidget* focus = m_manager->GetFocus();
  return focus && focus->GetMouseTarget()->OnMouseWheel(event);
}

// CKeyboardTarget

void CLightWidgetAdapter::CKeyboardTarget::OnKeyDown(const IKeyEvent& event) {
  if (ILightWidget* focus = m_manager->GetFocus()) focus->GetKeyboardTarget()->OnKeyDown(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnKeyUp(const IKeyEvent& event) {
  if (ILightWidget* focus = m_manager->GetFocus()) focus->GetKeyboardTarget()->OnKeyUp(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnHotKey(const IHotKeyEvent& event) {
  if (ILightWidget* focus = m_manager->GetFocus()) focus->GetKeyboardTarget()->OnHotKey(event);
}

bool CLightWidgetAdapter::CKeyboardTarget::WantsKey(const IKeyEvent& event) {
  ILightWidget* focus = m_manager->GetFocus();
  return focus && focus->GetKeyboardTarget()->WantsKey(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnFocusIn(const IEvent& event) {
  m_manager->GainFocus(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnFocusOut(const IEvent&) { m_manager->LoseFocus(); }

}  // namespace GUI
}  // namespace Pollux
