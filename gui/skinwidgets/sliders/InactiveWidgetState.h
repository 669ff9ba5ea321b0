#pragma once

// Whether a widget is enabled, as an observable two-valued look: 0 inactive
// (the widget is disabled), 1 active. It follows the widget's visual state,
// so it changes as soon as the widget is enabled or disabled, and only then:
// focus and mouse over never change it. Listeners hear of a new value only
// when it changes.
//
// The widget is not owned and must outlive the state. GUI thread only.

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Update.h"
#include "core/objects/Value.h"
#include "gui/interfaces/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace InactiveWidget {
enum EStateValue { kStateInactive = 0, kStateActive = 1 };
// How many looks there are (pictures are stored at the look's index).
constexpr int kStatesCount = 2;
}  // namespace InactiveWidget

class CInactiveWidgetState : public Core::TValue<InactiveWidget::EStateValue, Core::CEventProvider>,
                             public Core::IUpdate {
 public:
  explicit CInactiveWidgetState(GUI::ILightWidget& widget);
  CInactiveWidgetState(const CInactiveWidgetState&) = delete;
  CInactiveWidgetState& operator=(const CInactiveWidgetState&) = delete;
  ~CInactiveWidgetState() override;

  // 1 when the widget is enabled, else 0; notifies only a change.
  void Update() override;

 private:
  GUI::ILightWidget* m_widget;
  Core::TCommand<CInactiveWidgetState> m_updateCommand;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
