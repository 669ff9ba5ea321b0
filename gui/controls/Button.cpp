/*
 * Wraps the system's button control as a widget and supplies the label and painting helpers that
 * the check box uses too. The label is stored in the widget, so text set before Create is shown
 * once the window exists. Clicks by mouse, by the Return key or by Click end in a BN_CLICKED
 * notification, which reaches HandleNativeEvent as a reflected WM_COMMAND and raises the click
 * event.
 */
#include "gui/controls/Button.h"

#include "core/system/ActivationContext.h"
#include "gui/services/WindowStyles.h"
#include "gui/widgets/WidgetBase.h"

#include <commctrl.h>

#include <vector>

namespace Pollux {
namespace GUI {
namespace Widgets {

void SetControlLabel(HWND window, Core::CCharString& label, const Core::CCharString& text) {
  label.SetString(text);
  if (window) SetWindowTextA(window, label.GetCString());
}

const Core::CCharString& ReadControlLabel(HWND window, Core::CCharString& label) {
  if (!window) return label;
  const int length = GetWindowTextLengthA(window);
  // One byte more than the text, for its terminator; an empty text or a failed query still gives a
  // buffer of 1.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  text.back() = '\0';
  label.SetText(text.data());
  return label;
}

void PaintWithParentBackground(CWidget& widget, INativeEvent& event) {
  IWidget* parent = widget.GetParent();
  if (parent) parent->SetPaintOnEraseBackground(true);
  // The qualified call skips the widget's own override, which for WM_PAINT would lead straight
  // back here without end.
  widget.CWidget::HandleNativeEvent(event);
  if (parent) parent->SetPaintOnEraseBackground(false);
}

CButton::CButton() { SetSize(Core::C2DSize(75, 23)); }

bool CButton::Create(IWidget* parent) {
  const INITCOMMONCONTROLSEX request{8, 0xFF};
  System::CallInActivationContext([&] { return InitCommonControlsEx(&request); });
  CreateControl(0, "Button", nullptr, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, parent ? parent->GetHandle() : nullptr);
  if (!m_window) return false;
  SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  if (m_label.GetLength() > 0) SetWindowTextA(m_window, m_label.GetCString());
  return m_window != nullptr;
}

void CButton::SetText(const Core::CCharString& text) { SetControlLabel(m_window, m_label, text); }

const Core::CCharString& CButton::GetText() { return ReadControlLabel(m_window, m_label); }

void CButton::SetDefault(bool isDefault) {
  if (!m_window) return;
  SetStyleBits(m_window, BS_DEFPUSHBUTTON, isDefault);
  Invalidate();
}

void CButton::Click() {
  if (m_window) SendMessageA(m_window, BM_CLICK, 0, 0);
}

void CButton::HandleNativeEvent(INativeEvent& event) {
  switch (event.GetMessage()) {
    case WM_SETFOCUS:
      SetDefault(true);
      break;
    case WM_PAINT:
      PaintWithParentBackground(*this, event);
      return;
    case WM_KEYDOWN:
      // The control itself reacts to the space bar and not to Return, so Return is turned into a
      // click here.
      if (event.GetWParam() == VK_RETURN) Click();
      break;
    case kReflectedMessageBase + WM_COMMAND:
      switch (HIWORD(event.GetWParam())) {
        case BN_CLICKED:
          m_click.Notify();
          return;
        case BN_KILLFOCUS:
          return;
        default:
          break;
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
