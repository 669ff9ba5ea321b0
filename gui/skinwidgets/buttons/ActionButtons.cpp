/*
 * Turns mouse and Return key input on a light widget into runs of an action, with a pushed look in
 * between. The handler changes the shared pushable state, runs the action through SetPushed when a
 * release counts, and then passes the event to the next target. Enabled changes travel from the
 * action control to the widget and from there to the handler, where disabling ends a press. A
 * false result means that the widget and handler are gone, so the caller must return without
 * touching a member.
 */
#include "gui/skinwidgets/buttons/ActionButtons.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

// CActionButtonUserControl

CActionButtonUserControl::CActionButtonUserControl(GUI::IMouseTarget* nextMouse,
                                                   GUI::IKeyboardTarget* nextKeyboard, GUI::IWidgetBase& widget,
                                                   Controls::CActionControl& control, CPushableWidgetState& state)
    : GUI::CMouseTarget(nextMouse),
      GUI::CKeyboardTarget(nextKeyboard),
      m_widget(&widget),
      m_control(&control),
      m_state(&state) {}

CActionButtonUserControl::~CActionButtonUserControl() = default;

// Every call out (the pushed look, the action and its capture) may destroy
// the widget, and this handler with it: the steps after one watch the
// widget and end at once when it has gone.

GUI::CLightWidget* CActionButtonUserControl::Widget() const { return dynamic_cast<GUI::CLightWidget*>(m_widget); }

// The control is a member of the widget, so when the action has destroyed the widget there is no
// control left to release.
bool CActionButtonUserControl::Run() {
  const GUI::CLightWidgetWatch self(Widget());
  m_control->Capture();
  if (self.Gone()) return false;
  m_control->GetAction().Execute();
  if (self.Gone()) return false;
  m_control->Release();
  return !self.Gone();
}

bool CActionButtonUserControl::SetPushed(bool pushed, bool apply) {
  // This early return also keeps a release from running the action twice: once the button is
  // unpushed, a further release with apply changes nothing.
  if (pushed == m_state->IsPushed()) return true;
  const GUI::CLightWidgetWatch self(Widget());
  m_state->SetPushed(pushed);
  if (self.Gone()) return false;
  // Cleared before the action runs, so a focus loss caused by the action finds no key press left
  // to end.
  if (!pushed) m_keyPress = false;
  if (!pushed && apply) return Run();
  return true;
}

bool CActionButtonUserControl::EndPress() {
  // Forgetting the remembered press keeps a later mouse enter from showing the pushed look again.
  m_pushedWhenLeft = false;
  return SetPushed(false, false);
}

void CActionButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  // A disabled or already pushed button skips the change, but the event still goes on to the next
  // target.
  if (m_widget->IsEnabled() && !m_state->IsPushed() && !SetPushed(true, false)) return;
  GUI::CMouseTarget::OnLeftButtonDown(event);
}

// The mouse position decides whether the action runs. After dragging out, the button is already
// unpushed, so SetPushed does nothing and the remembered press is dropped, which ends the gesture.
bool CActionButtonUserControl::LetGo(const GUI::IMouseEvent& event) {
  if (!SetPushed(false, m_widget->IsMouseOver())) return false;
  m_pushedWhenLeft = false;
  GUI::CMouseTarget::OnLeftButtonUp(event);
  return true;
}

void CActionButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) { LetGo(event); }

// Plays a whole press and release, so the action can run here; a button-up that follows finds the
// button unpushed and runs nothing. OnLeftButtonDown returns no result, hence the watch of its
// own.
void CActionButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  const GUI::CLightWidgetWatch self(Widget());
  OnLeftButtonDown(event);
  if (self.Gone() || !LetGo(event)) return;
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CActionButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
  // The pushed look comes back only if the button was pushed on leaving and the widget is still
  // enabled.
  const bool pushed = m_pushedWhenLeft && m_widget->IsEnabled();
  if (pushed != m_state->IsPushed() && !SetPushed(pushed, false)) return;
  GUI::CMouseTarget::OnMouseEnter(event);
}

void CActionButtonUserControl::OnMouseLeave(const GUI::IEvent& event) {
  // Must be noted before SetPushed clears the state it is read from. Leaving passes no apply, so
  // it never runs the action.
  m_pushedWhenLeft = m_state->IsPushed();
  if (m_pushedWhenLeft && !SetPushed(false, false)) return;
  GUI::CMouseTarget::OnMouseLeave(event);
}

void CActionButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  // Repeated key-downs while Return is held find the button pushed and start no second press.
  if (event.GetKeyCode() == GUI::kKeyReturn && m_widget->IsEnabled() && !m_state->IsPushed()) {
    if (!SetPushed(true, false)) return;
    m_keyPress = true;
  }
  GUI::CKeyboardTarget::OnKeyDown(event);
}

void CActionButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
  // Unlike a mouse release, the key-up runs the action wherever the mouse is.
  if (event.GetKeyCode() == GUI::kKeyReturn && m_state->IsPushed()) {
    if (!SetPushed(false, true)) return;
  }
  GUI::CKeyboardTarget::OnKeyUp(event);
}

bool CActionButtonUserControl::WantsKey(const GUI::IKeyEvent& event) {
  if (event.GetKeyCode() == GUI::kKeyReturn) return true;
  return GUI::CKeyboardTarget::WantsKey(event);
}

void CActionButtonUserControl::OnFocusOut(const GUI::IEvent& event) {
  // No key-up reaches a widget that lost the focus.
  if (m_keyPress && !EndPress()) return;
  GUI::CKeyboardTarget::OnFocusOut(event);
}

// CActionButtonWidgetBase

CActionButtonWidgetBase::CActionButtonWidgetBase(Objects::IConstAction& action)
    : m_control(action),
      m_state(*this),
      m_handler(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, m_control, m_state),
      m_actionEnabledCommand(this, &CActionButtonWidgetBase::OnActionEnabledChanged),
      m_enabledCommand(this, &CActionButtonWidgetBase::OnEnabledChanged) {}

CActionButtonWidgetBase::~CActionButtonWidgetBase() = default;

// Called from the concrete constructor's body, where its graphics member exists and virtual calls
// reach its overrides. The listeners are added before the first SetEnabled, so a change made by it
// is already heard.
void CActionButtonWidgetBase::FinishConstruction() {
  ConnectGraphics();
  SetFocusOnMouseOver(true);
  GetEnabledChangedEvent().AddListener(m_enabledCommand);
  m_control.GetEnabledChangedEvent().AddListener(m_actionEnabledCommand);
  m_following = true;
  SetEnabled(m_control.IsEnabled());
}

void CActionButtonWidgetBase::BeginDestruction() {
  DisconnectGraphics();
  // m_following makes a repeated call skip the removal of listeners that are no longer registered.
  if (!m_following) return;
  m_following = false;
  m_control.GetEnabledChangedEvent().RemoveListener(m_actionEnabledCommand);
  GetEnabledChangedEvent().RemoveListener(m_enabledCommand);
}

void CActionButtonWidgetBase::OnActionEnabledChanged() { SetEnabled(m_control.IsEnabled()); }

void CActionButtonWidgetBase::OnEnabledChanged() {
  // The result can be ignored because nothing is touched after the call, even if the widget has
  // gone.
  if (!IsEnabled()) m_handler.EndPress();
}

// The two buttons

CGUIImageActionButton::CGUIImageActionButton(Objects::IConstAction& action)
    : CActionButtonWidgetBase(action), m_graphics(GetState()) {
  FinishConstruction();
}

// The destructor body runs before the members are destroyed, so the graphics are disconnected
// while m_graphics still exists.
CGUIImageActionButton::~CGUIImageActionButton() { BeginDestruction(); }

CGUIInvisibleActionButton::CGUIInvisibleActionButton(Objects::IConstAction& action)
    : CActionButtonWidgetBase(action) {
  FinishConstruction();
}

CGUIInvisibleActionButton::~CGUIInvisibleActionButton() { BeginDestruction(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
