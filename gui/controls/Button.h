// The push button: the system's "Button" control as a native widget that
// notifies its click event on each click. A button that takes the focus
// becomes the default button.
#pragma once

#include "core/text/CharString.h"
#include "gui/interfaces/Window.h"
#include "gui/widgets/NativeWidget.h"

namespace Pollux {
namespace GUI {
namespace Widgets {

class CButton : public CWidget, public virtual IButton {
 public:
  // 75 x 23, no label.
  CButton();

  // A push button under the parent's window with DEFAULT_GUI_FONT and the
  // label. True when the window exists.
  bool Create(IWidget* parent) override;
  using CWidget::Create;

  // Stored, and shown at once when the window exists.
  void SetText(const Core::CCharString& text);
  // The window's text when there is a window (stored as the label), else the
  // label.
  const Core::CCharString& GetText();
  Core::IEventProvider& GetClickEvent() { return m_click; }

  // BS_DEFPUSHBUTTON set or cleared, then repainted.
  void SetDefault(bool isDefault) override;
  // BM_CLICK.
  void Click() override;

  void HandleNativeEvent(INativeEvent& event) override;

 private:
  Core::CEventProvider m_click;
  Core::CCharString m_label;
};

// The label functions shared by the button and the check box: the label is
// stored, shown by the window when there is one, and read back from it.
void SetControlLabel(HWND window, Core::CCharString& label, const Core::CCharString& text);
const Core::CCharString& ReadControlLabel(HWND window, Core::CCharString& label);
// While the handling of WM_PAINT draws, the parent widget paints its
// graphics when asked to erase a background (a themed button asks its parent
// for the background it shows through).
void PaintWithParentBackground(CWidget& widget, INativeEvent& event);

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
