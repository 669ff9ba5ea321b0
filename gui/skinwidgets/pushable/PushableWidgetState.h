#pragma once

// The look of a clickable widget, worked out from the light widget's own
// state (enabled, keyboard focus, mouse over) and a pushed flag that the
// widget's input handlers (and the skin's "pushed" property) set. It is an
// observable value: listeners hear of a new look only when it changes.
//
// Looks rank: disabled over pushed over mouse over over focused; normal
// when none holds. The look follows the widget's visual state (enabling,
// focus, mouse enter and leave) and every change of the pushed flag.
//
// The widget is not owned and must outlive the state (a widget builds its
// state after its light-widget base and destroys it before). GUI thread
// only.

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Update.h"
#include "core/objects/Value.h"
#include "gui/interfaces/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace PushableWidget {

// The first four equal the light widget's own visual states.
enum EStateValue {
  kStateDisabled = 0,
  kStateNormal = 1,
  kStateFocused = 2,
  kStateMouseOver = 3,
  kStatePushed = 4,
};

// How many looks there are (pictures are stored at the look's index).
constexpr int kStatesCount = 5;

}  // namespace PushableWidget

class CPushableWidgetState : public Core::TValue<PushableWidget::EStateValue, Core::CEventProvider>,
                             public Core::IUpdate {
 public:
  explicit CPushableWidgetState(GUI::ILightWidget& widget);
  CPushableWidgetState(const CPushableWidgetState&) = delete;
  CPushableWidgetState& operator=(const CPushableWidgetState&) = delete;
  ~CPushableWidgetState() override;

  // Works the look out again; notifies only when it changed.
  void Update() override;
  // A change of the flag works the look out again, then notifies the
  // pushed-changed event (also when the look stays, as while disabled),
  // unless a listener of the look destroyed the widget.
  void SetPushed(bool pushed);
  bool IsPushed() const { return m_pushed; }
  Core::IEventProvider& GetPushedChangedEvent() const { return m_pushedChanged; }

 private:
  GUI::ILightWidget* m_widget;
  bool m_pushed = false;
  mutable Core::CEventProvider m_pushedChanged;
  Core::TCommand<CPushableWidgetState> m_updateCommand;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
