/*
 * Maps a drop-down list's item indexes to a parameter's position and back. Position changes run
 * Invalidate through m_refresh, and choices come in through the events handler, which captures,
 * writes and releases.
 */
#include "gui/skinwidgets/native/ParamDropDownList.h"

#include "gui/widgets/WidgetBase.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUISysParamDropDownList::CGUISysParamDropDownList(ICaptureParam& param)
    : m_control(param), m_eventsHandler(*this), m_refresh(this, &CGUISysParamDropDownList::Invalidate) {
  m_control.GetPositionChangedEvent().AppendListener(m_refresh);
}

CGUISysParamDropDownList::~CGUISysParamDropDownList() {
  m_control.GetPositionChangedEvent().RemoveListener(m_refresh);
}

void CGUISysParamDropDownList::Invalidate() {
  const std::int32_t count = GetItemCount();
  // With 5 items, position 0.4 gives 0.4 * 4 + 0.5 = 2.1, which the cast cuts to item 2. An empty
  // list is skipped, as count - 1 would be negative.
  if (count > 0) {
    // The position rounded half up to the nearest item.
    SetSelection(static_cast<std::int32_t>(m_control.GetPosition() * (count - 1) + 0.5));
  }
  CDropDownListWidgetBase::Invalidate();
}

void CGUISysParamDropDownList::HandleNativeEvent(GUI::INativeEvent& event) {
  if (event.GetMessage() == GUI::kReflectedMessageBase + WM_COMMAND && HIWORD(event.GetWParam()) == CBN_CLOSEUP) {
    // Choosing the item already selected changes no selection: the close
    // is what ends that gesture.
    m_control.Release();
  }
  CDropDownListWidgetBase::HandleNativeEvent(event);
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEndOk() {
  m_list->m_control.Capture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionChanged(std::int32_t index) {
  Controls::CParamControl& control = m_list->m_control;
  control.Capture();
  const std::int32_t count = m_list->GetItemCount();
  // Item 3 of 5 gives 3 / 4 = 0.75. An index out of range, such as -1 for no selection, writes
  // nothing, and a single item avoids dividing by zero.
  if (index >= 0 && index < count) control.SetPosition(count > 1 ? static_cast<double>(index) / (count - 1) : 0.0);
  control.Release();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEndCancel() {
  m_list->m_control.Release();
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
