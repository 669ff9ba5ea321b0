/*
 * Wraps the system's automatic check box as a widget. The check state lives in the control alone,
 * which toggles it on a click, while the label and the push-like look are also stored here and
 * applied when Create makes the window. Clicks arrive as reflected BN_CLICKED notifications;
 * painting and label handling go through the button's helpers.
 */
#include "gui/controls/CheckBox.h"

#include "core/system/ActivationContext.h"
#include "gui/controls/Button.h"
#include "gui/services/WindowStyles.h"
#include "gui/widgets/WidgetBase.h"

#include <commctrl.h>

namespace Pollux {
namespace GUI {
namespace Widgets {

CCheckBoxBase::CCheckBoxBase() { SetSize(Core::C2DSize(13, 13)); }

bool CCheckBoxBase::Create(IWidget* parent) {
  System::CallInActivationContext([] { InitCommonControls(); });
  const bool created = CreateControl(0, "Button", nullptr, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX,
                                     parent ? parent->GetHandle() : nullptr);
  if (!m_window) return created;
  SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  SetStyleBits(m_window, BS_PUSHLIKE, m_pushLike);
  if (m_label.GetLength() > 0) SetWindowTextA(m_window, m_label.GetCString());
  Invalidate();
  return created;
}

void CCheckBoxBase::SetPushLike(bool pushLike) {
  m_pushLike = pushLike;
  if (m_window) SetStyleBits(m_window, BS_PUSHLIKE, pushLike);
}

void CCheckBoxBase::Click() {
  if (m_window) SendMessageA(m_window, BM_CLICK, 0, 0);
}

bool CCheckBoxBase::IsChecked() const {
  // A missing window counts as unchecked, and so does the indeterminate state.
  return m_window && SendMessageA(m_window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CCheckBoxBase::SetChecked(bool checked) {
  // BM_SETCHECK sends no BN_CLICKED, so setting the state from code calls neither the events
  // handler nor the click event.
  if (m_window) SendMessageA(m_window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CCheckBoxBase::SetText(const Core::CCharString& text) { SetControlLabel(m_window, m_label, text); }

const Core::CCharString& CCheckBoxBase::GetText() { return ReadControlLabel(m_window, m_label); }

void CCheckBoxBase::HandleNativeEvent(INativeEvent& event) {
  switch (event.GetMessage()) {
    case WM_PAINT:
      PaintWithParentBackground(*this, event);
      return;
    case WM_KEYDOWN:
      if (event.GetWParam() == VK_RETURN) Click();
      break;
    case kReflectedMessageBase + WM_COMMAND:
      if (HIWORD(event.GetWParam()) == BN_CLICKED) {
        // The base class handles the event first, then the deriving class, then the listeners; the
        // return keeps the base class from handling it twice.
        CWidget::HandleNativeEvent(event);
        GetEventsHandler().OnClick();
        m_click.Notify();
        return;
      }
      break;
    default:
      break;
  }
  CWidget::HandleNativeEvent(event);
}

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
