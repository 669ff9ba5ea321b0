/*
 * Assembles each widget from a shared base, which owns the parameter control and the pushed state,
 * and from its own graphics and input handler. Handlers get the light widget's own handlers as
 * next targets, so events they pass on still reach the default behaviour. Each concrete
 * constructor must end with FinishConstruction and each concrete destructor must start with
 * BeginDestruction.
 */
#include "gui/skinwidgets/buttons/ParamButtons.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

// CParamButtonWidgetBase

CParamButtonWidgetBase::CParamButtonWidgetBase(ICaptureParam& param)
    : m_control(param), m_state(*this), m_enabledCommand(this, &CParamButtonWidgetBase::OnEnabledChanged) {}

// The control and the state live in this base and so outlive the handler of the concrete widget,
// whose destructor may still release the control.
CParamButtonWidgetBase::~CParamButtonWidgetBase() = default;

// Not part of the base constructor: OnEnabledChanged calls the pure virtual EndGestures, which has
// an implementation only once the concrete class is being built.
void CParamButtonWidgetBase::FinishConstruction() {
  SetFocusOnMouseOver(true);
  GetEnabledChangedEvent().AddListener(m_enabledCommand);
  ConnectGraphics();
}

// Has to run while the concrete members exist; after that, an enabled change would call
// EndGestures on a handler already destroyed.
void CParamButtonWidgetBase::BeginDestruction() {
  DisconnectGraphics();
  GetEnabledChangedEvent().RemoveListener(m_enabledCommand);
}

void CParamButtonWidgetBase::OnEnabledChanged() {
  // Enabling again does not resume a press that disabling has ended.
  if (!IsEnabled()) EndGestures();
}

// The buttons

CGUIImageParamButton::CGUIImageParamButton(ICaptureParam& param)
    : CParamButtonWidgetBase(param),
      m_graphics(GetControl(), GetState()),
      m_handler(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, GetControl(),
                GetState()) {
  m_graphics.SetImagesCount(2);
  FinishConstruction();
}

CGUIImageParamButton::~CGUIImageParamButton() { BeginDestruction(); }

CGUIInvisibleParamButton::CGUIInvisibleParamButton(ICaptureParam& param)
    : CParamButtonWidgetBase(param),
      m_handler(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, GetControl(),
                GetState()) {
  FinishConstruction();
}

CGUIInvisibleParamButton::~CGUIInvisibleParamButton() { BeginDestruction(); }

// The toggle switches: two positions, bottom and top.

CGUIImageParamToggleSwitch::CGUIImageParamToggleSwitch(ICaptureParam& param)
    : CParamButtonWidgetBase(param),
      m_graphics(GetState()),
      m_handler(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, GetControl(),
                GetState()) {
  // Matches the handler, which writes only positions 0 and 1.
  GetControl().SetPositionsCount(2);
  FinishConstruction();
}

CGUIImageParamToggleSwitch::~CGUIImageParamToggleSwitch() { BeginDestruction(); }

CGUIInvisibleParamToggleSwitch::CGUIInvisibleParamToggleSwitch(ICaptureParam& param)
    : CParamButtonWidgetBase(param),
      m_handler(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, GetControl(),
                GetState()) {
  GetControl().SetPositionsCount(2);
  FinishConstruction();
}

CGUIInvisibleParamToggleSwitch::~CGUIInvisibleParamToggleSwitch() { BeginDestruction(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
