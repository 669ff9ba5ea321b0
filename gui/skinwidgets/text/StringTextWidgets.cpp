#include "gui/skinwidgets/text/StringTextWidgets.h"

#include "gui/dialogs/FineEditDialogs.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUIStringViewer::CGUIStringViewer(IConstCaptureString& string, bool transparent)
    : m_stringViewer(string), m_textDrawer(m_stringViewer) {
  m_textDrawer.SetTransparent(transparent);
  ConnectGraphics();
}

CGUIStringViewer::~CGUIStringViewer() { DisconnectGraphics(); }

// ------------------------------------------------------------------ editable

CGUIStringEditableViewer::CMouseEvents::CMouseEvents(CGUIStringEditableViewer& widget, GUI::IMouseTarget& delegate)
    : GUI::CMouseTarget(&delegate), m_widget(&widget) {}

CGUIStringEditableViewer::CMouseEvents::~CMouseEvents() { m_editor.reset(); }

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(const GUI::IMouseEvent& event) {
  if (m_widget->IsEditOnSingleClick()) OpenEditor(event);
  GUI::CMouseTarget::OnLeftClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  if (!m_widget->IsEditOnSingleClick()) OpenEditor(event);
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent& event) {
  Controls::CStringControl& control = m_widget->GetStringControl();
  control.Capture();
  control.SetValue(control.GetInfo().GetDefaultValue());
  control.Release();
  GUI::CMouseTarget::OnRightButtonDown(event);
}

void CGUIStringEditableViewer::CMouseEvents::OpenEditor(const GUI::IMouseEvent& event) {
  Core::C2DPoint point = event.GetPosition();
  GUI::ConvertWidgetPointToScreen(*m_widget, point);
  CGUIStringEditableViewer* widget = m_widget;
  GUI::OpenFineEditDialog(m_editor, m_widget->GetOwnerWindowHandle(), point, [widget]() -> GUI::CWindow* {
    return new CGUISysStringFineEditDialog(widget->GetStringControl());
  });
}

CGUIStringEditableViewer::CGUIStringEditableViewer(ICaptureString& string, bool transparent)
    : m_stringControl(string), m_textDrawer(m_stringControl), m_mouseEvents(*this, CLightWidget::GetMouseHandler()) {
  m_textDrawer.SetTransparent(transparent);
  SetMouseSensitive(true);
  ConnectGraphics();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
