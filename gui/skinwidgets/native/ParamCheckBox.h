#pragma once

// A parameter as a native check box (the settings dialogs): checked while
// the display position is above one half. A click sets the parameter to the
// end of its range when the box is now checked, to its start otherwise,
// inside one capture gesture; a boolean parameter thus follows the box.
//
// The parameter is not owned: it must outlive the box or be replaced
// through the control's Connect. GUI thread only.

#include "core/events/Command.h"
#include "datamodel/controls/ParamControl.h"
#include "gui/controls/CheckBox.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase {
 public:
  class CGUISysParamCheckBoxEventsHandler : public GUI::IButtonEventsHandler {
   public:
    explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox& box) : m_box(&box) {}
    // The box has toggled already.
    void OnClick() override;

   private:
    CGUISysParamCheckBox* m_box;
  };

  explicit CGUISysParamCheckBox(ICaptureParam& param);
  ~CGUISysParamCheckBox() override;

  Controls::CParamControl& GetControl() { return m_control; }

  // Brings the check state to the parameter's position, then repaints.
  void Invalidate() override;

 protected:
  GUI::IButtonEventsHandler& GetEventsHandler() override { return m_eventsHandler; }

 private:
  Controls::CParamControl m_control;
  Core::TCommand<CGUISysParamCheckBox> m_refresh;
  CGUISysParamCheckBoxEventsHandler m_eventsHandler;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
