// The plain native widget: a framework child window that clips its children,
// with double clicks when made so. Skin windows and settings panes derive
// from it and give it their graphics and targets.
#pragma once

#include "gui/widgets/NativeWidget.h"

namespace Pollux {
namespace GUI {

class CCustomWidget : public CWidget {
 public:
  explicit CCustomWidget(bool doubleClicks = false) : m_doubleClicks(doubleClicks) {}

  using CWidget::Create;
  // Under the parent's window (none for null), clipping children, with
  // double clicks as constructed, class style 0.
  bool Create(IWidget* parent) override;

  bool HasDoubleClicks() const { return m_doubleClicks; }

 private:
  bool m_doubleClicks;
};

}  // namespace GUI
}  // namespace Pollux
