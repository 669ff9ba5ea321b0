/*
 * Both ways of creating end in one CWidget::Create call, without child clipping or double clicks.
 */
#include "gui/widgets/IsolationWidget.h"

namespace Pollux {
namespace GUI {

bool CIsolationWidget::Create(IWidget* parent) { return CreateInWindow(parent ? parent->GetHandle() : nullptr); }

bool CIsolationWidget::CreateInWindow(HWND parent) { return CWidget::Create(parent, false, false, 0); }

}  // namespace GUI
}  // namespace Pollux
