#pragma once

// Ends the open gestures of a widget's knob handlers (a drag, a right-button
// reset, a key held down) when the widget is disabled, so that the host is
// never left with a touch that does not end. It listens to the widget's
// enabled state while it lives: a widget holds it after its two handlers.

#include "core/events/Command.h"
#include "core/objects/Enable.h"
#include "gui/skinwidgets/knobs/ParamKnobKeyboardControl.h"
#include "gui/skinwidgets/knobs/ParamKnobMouseControl.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CParamKnobGestureEnd {
 public:
  CParamKnobGestureEnd(const Core::IConstEnable& widget, CParamKnobMouseControl& mouse, CParamKnobKeyboardControl& keyboard)
      : m_widget(widget), m_mouse(mouse), m_keyboard(keyboard), m_command(this, &CParamKnobGestureEnd::OnEnabledChanged) {
    m_widget.GetEnabledChangedEvent().AddListener(m_command);
  }
  ~CParamKnobGestureEnd() { m_widget.GetEnabledChangedEvent().RemoveListener(m_command); }
  CParamKnobGestureEnd(const CParamKnobGestureEnd&) = delete;
  CParamKnobGestureEnd& operator=(const CParamKnobGestureEnd&) = delete;

 private:
  void OnEnabledChanged() {
    if (m_widget.IsEnabled()) return;
    m_mouse.EndGestures();
    m_keyboard.EndGesture();
  }

  const Core::IConstEnable& m_widget;
  CParamKnobMouseControl& m_mouse;
  CParamKnobKeyboardControl& m_keyboard;
  Core::TCommand<CParamKnobGestureEnd> m_command;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
