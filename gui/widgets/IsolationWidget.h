// The plain child window between a host's window and the skin window inside
// it: when the host hands over another window, the isolation widget's window
// moves there with everything it holds, and nothing is built again.
#pragma once

#include "gui/widgets/NativeWidget.h"

namespace Pollux {
namespace GUI {

// A child window with clip-siblings (not clip-children) of the plain
// framework class, without double clicks; visible and enabled as the widget
// is. It draws nothing and keeps the default targets.
class CIsolationWidget : public CWidget {
 public:
  CIsolationWidget() = default;
  ~CIsolationWidget() override = default;

  using CWidget::Create;
  using CWidget::CreateInWindow;
  // Under the parent widget's window (none for null).
  bool Create(IWidget* parent) override;
  // Directly under a native window, such as the one a host hands over.
  bool CreateInWindow(HWND parent);
};

}  // namespace GUI
}  // namespace Pollux
