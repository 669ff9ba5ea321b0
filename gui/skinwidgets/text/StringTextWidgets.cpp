/*
 * Shows a string as text, either read-only or with a mouse handler that edits it. In both widgets
 * a viewer or control supplies the text and a drawer built on it draws it. In the editable one,
 * clicks pass through CMouseEvents, which acts on the string control first and then calls the
 * default handling, provided the widget has survived.
 */
#include "gui/skinwidgets/text/StringTextWidgets.h"

#include "gui/dialogs/FineEditDialogs.h"
#include "gui/lightwidgets/LightWidget.h"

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

// m_mouseEvents is declared after m_stringControl and so is destroyed before it: the dialog goes
// while the control it was given still exists.
CGUIStringEditableViewer::CMouseEvents::~CMouseEvents() { m_editor.Reset(); }

// Every call out (the string's value and capture, the dialog) may destroy
// the widget, and this handler with it: the steps after one watch the
// widget and end at once when it has gone.

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(const GUI::IMouseEvent& event) {
  // In double-click mode the test stops at its first half and the click goes straight to the
  // default handling. False from OpenEditor means this handler is gone, so even the base call must
  // be skipped.
  if (m_widget->IsEditOnSingleClick() && !OpenEditor(event)) return;
  GUI::CMouseTarget::OnLeftClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  if (!m_widget->IsEditOnSingleClick() && !OpenEditor(event)) return;
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent& event) {
  // The watch lives on the stack, so it can still be asked after the widget, its control and this
  // handler have been destroyed.
  const GUI::CLightWidgetWatch self(*m_widget);
  Controls::CStringControl& control = m_widget->GetStringControl();
  control.Capture();
  if (self.Gone()) return;
  control.SetValue(control.GetInfo().GetDefaultValue());
  if (self.Gone()) return;
  control.Release();
  if (self.Gone()) return;
  GUI::CMouseTarget::OnRightButtonDown(event);
}

bool CGUIStringEditableViewer::CMouseEvents::OpenEditor(const GUI::IMouseEvent& event) {
  const GUI::CLightWidgetWatch self(*m_widget);
  Core::C2DPoint point = event.GetPosition();
  // Converts the point in place, from the widget's coordinates to the screen's.
  GUI::ConvertWidgetPointToScreen(*m_widget, point);
  CGUIStringEditableViewer* widget = m_widget;
  GUI::OpenFineEditDialog(m_editor, m_widget->GetOwnerWindowHandle(), point, [widget]() -> CGUISysFineEditDialogBase* {
    return new CGUISysStringFineEditDialog(widget->GetStringControl());
  });
  return !self.Gone();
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
