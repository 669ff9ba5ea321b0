/*
 * Keeps a native check box and a parameter's position in step. Position changes arrive through
 * m_refresh, which calls Invalidate, while clicks go through the events handler and write 0.0 or
 * 1.0 back within a capture.
 */
#include "gui/skinwidgets/native/ParamCheckBox.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUISysParamCheckBox::CGUISysParamCheckBox(ICaptureParam& param)
    : m_control(param), m_refresh(this, &CGUISysParamCheckBox::Invalidate), m_eventsHandler(*this) {
  m_control.GetPositionChangedEvent().AppendListener(m_refresh);
}

// The command points at this box, so it must leave the event's list before the box goes.
CGUISysParamCheckBox::~CGUISysParamCheckBox() { m_control.GetPositionChangedEvent().RemoveListener(m_refresh); }

void CGUISysParamCheckBox::Invalidate() {
  // Exactly one half is unchecked.
  const bool checked = m_control.GetPosition() > 0.5;
  if (IsChecked() != checked) SetChecked(checked);
  CCheckBoxBase::Invalidate();
}

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnClick() {
  Controls::CParamControl& control = m_box->m_control;
  control.Capture();
  control.SetPosition(control.GetPosition());
  control.SetPosition(m_box->IsChecked() ? 1.0 : 0.0);
  control.Release();
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
