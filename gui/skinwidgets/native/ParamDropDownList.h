#pragma once

// A parameter as a native drop-down list (the settings dialogs): item i of
// n stands for display position i / (n - 1), so its owner adds one item per
// display position, in their order (a single item stands for position 0).
// The list selects the item nearest the parameter's position; choosing an
// item sets its position inside one capture gesture, which every close of
// the list ends (a choice, the item already selected, or a cancel). A list
// without items shows no selection and never writes.
//
// The parameter is not owned: it must outlive the list or be replaced
// through the control's Connect. GUI thread only.

#include "core/events/Command.h"
#include "datamodel/controls/ParamControl.h"
#include "gui/controls/DropDownList.h"

#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase {
 public:
  class CGUISysParamDropDownListEventsHandler : public GUI::IDropDownListEventsHandler {
   public:
    explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList& list) : m_list(&list) {}
    void OnSelectionEndOk() override;
    void OnSelectionChanged(std::int32_t index) override;
    void OnSelectionEndCancel() override;

   private:
    CGUISysParamDropDownList* m_list;
  };

  explicit CGUISysParamDropDownList(ICaptureParam& param);
  ~CGUISysParamDropDownList() override;

  Controls::CParamControl& GetControl() { return m_control; }

  // Selects the item of the parameter's position, then repaints.
  void Invalidate() override;
  // The list's close ends the gesture that accepting a choice began.
  void HandleNativeEvent(GUI::INativeEvent& event) override;

 protected:
  GUI::IDropDownListEventsHandler& GetEventsHandler() override { return m_eventsHandler; }

 private:
  Controls::CParamControl m_control;
  CGUISysParamDropDownListEventsHandler m_eventsHandler;
  Core::TCommand<CGUISysParamDropDownList> m_refresh;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
