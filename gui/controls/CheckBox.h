// The check box: the system's automatic check box ("Button" with
// BS_AUTOCHECKBOX) as a native widget, optionally drawn as a push button.
// Each click calls the deriving class's events handler, then notifies the
// click event.
#pragma once

#include "core/text/CharString.h"
#include "gui/controls/ControlEventsHandlers.h"
#include "gui/widgets/NativeWidget.h"

namespace Pollux {
namespace GUI {
namespace Widgets {

class CCheckBoxBase : public CWidget {
 public:
  // 13 x 13, no label, not push-like.
  CCheckBoxBase();

  // An automatic check box under the parent's window with DEFAULT_GUI_FONT,
  // the label and the push-like look as stored; repainted. True when the
  // window exists.
  bool Create(IWidget* parent) override;
  using CWidget::Create;

  // Stored; applied at once when the window exists.
  void SetPushLike(bool pushLike);
  bool IsPushLike() const { return m_pushLike; }
  // BM_CLICK.
  void Click();
  bool IsChecked() const;
  void SetChecked(bool checked);
  void SetText(const Core::CCharString& text);
  const Core::CCharString& GetText();
  Core::IEventProvider& GetClickEvent() { return m_click; }

  void HandleNativeEvent(INativeEvent& event) override;

 protected:
  // Called on each click, after the box toggled.
  virtual IButtonEventsHandler& GetEventsHandler() = 0;

 private:
  Core::CEventProvider m_click;
  Core::CCharString m_label;
  bool m_pushLike = false;
};

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
