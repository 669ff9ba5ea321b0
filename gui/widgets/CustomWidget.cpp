/*
 * Creation goes to CWidget::Create with the double-click choice made at construction.
 */
#include "gui/widgets/CustomWidget.h"

namespace Pollux {
namespace GUI {

bool CCustomWidget::Create(IWidget* parent) {
  return CWidget::Create(parent ? parent->GetHandle() : nullptr, true, m_doubleClicks, 0);
}

}  // namespace GUI
}  // namespace Pollux
