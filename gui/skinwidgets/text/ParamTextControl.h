#pragma once

// An editable parameter value shown as text (the PARAM_TEXT_CONTROL element,
// and the value fields of the settings dialogs): the parameter's text viewer
// drawn in the text colour of the widget's look (TextControlGraphics.h), and
// edited exactly as the knob edits: drag (vertical unless set horizontal,
// pixelRange pixels over the whole range, 60 unless set), wheel, arrow and
// page keys, "+", "-", "d", "e", the reset click and the fine-edit dialog on
// a double click (ParamKnobMouseControl.h, ParamKnobKeyboardControl.h). It
// takes the keyboard focus when the mouse enters it, so the keys work
// without a click.
//
// A value that formats to the text already shown redraws nothing. Disabling
// the widget ends any gesture its handlers hold.
//
// The parameter is not owned: it must outlive the widget or be replaced
// through the control's and the text viewer's Connect. GUI thread only.

#include "datamodel/controls/ParamControl.h"
#include "datamodel/controls/ParamTextViewer.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/skinwidgets/knobs/ParamKnobGestureEnd.h"
#include "gui/skinwidgets/knobs/ParamKnobKeyboardControl.h"
#include "gui/skinwidgets/knobs/ParamKnobMouseControl.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"
#include "gui/skinwidgets/text/TextControlGraphics.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUIParamTextControl : public GUI::CLightWidget {
 public:
  // transparent: the text is drawn without its background (the skin's
  // choice); otherwise over the system window colour.
  CGUIParamTextControl(ICaptureParam& param, bool transparent);
  ~CGUIParamTextControl() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }
  GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_keyboard; }

  // The drag distance of the whole range, for both handlers (0 disables
  // dragging and pixel steps).
  void SetPixelRange(int pixels);
  void SetHorizontalDrag(bool horizontal) { m_mouse.SetHorizontal(horizontal); }

  Controls::CParamControl& GetControl() { return m_control; }
  Controls::CParamTextViewer& GetTextViewer() { return m_textViewer; }
  CPushableWidgetState& GetState() { return m_state; }
  CTextControlGraphics& GetTextGraphics() { return m_graphics; }
  Graphics::CTextDrawer& GetTextDrawer() { return m_graphics.GetTextDrawer(); }
  CParamKnobMouseControl& GetMouseControl() { return m_mouse; }
  CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboard; }

 private:
  Controls::CParamControl m_control;
  Controls::CParamTextViewer m_textViewer;
  CPushableWidgetState m_state;
  CTextControlGraphics m_graphics;
  CParamKnobMouseControl m_mouse;
  CParamKnobKeyboardControl m_keyboard;
  CParamKnobGestureEnd m_gestureEnd;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
