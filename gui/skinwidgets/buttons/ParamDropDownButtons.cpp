/*
 * Builds a popup menu from the positions of a parameter and writes the chosen one back inside a
 * single gesture. Execute formats each item through a private scratch parameter, so the real one
 * does not change while the menu is filled. The user control sits in front of the action button's
 * handler and adds the resets. Calls that may destroy the widget are each followed by a check
 * before a member is used again.
 */
#include "gui/skinwidgets/buttons/ParamDropDownButtons.h"

#include <memory>

#include "dsp/valuetext/ParamValueToText.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/menus/Menus.h"
#include "gui/services/WidgetWindow.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

// Accepts both cases, so the reset also works with Shift or Caps Lock.
bool IsResetKey(const GUI::IKeyEvent& event) {
  return event.GetKeyCode() == GUI::kKeyCharacter && (event.GetCharacter() == 'd' || event.GetCharacter() == 'D');
}

// The position of item k of n (a single item stands at 0).
double ItemPosition(int k, int n) { return n > 1 ? static_cast<double>(k) / (n - 1) : 0.0; }

}  // namespace

// CDropDownListButtonAction

CDropDownListButtonAction::CDropDownListButtonAction(GUI::ILightWidget* widget, ICaptureParam& param)
    : Core::CEnable(true), m_widget(widget), m_control(param), m_scratchText(m_scratch) {}

CDropDownListButtonAction::~CDropDownListButtonAction() = default;

// Trims spaces only: "  Sine " has its first other character at 2 and its last at 5, which gives
// the 4 characters "Sine".
std::string CDropDownListButtonAction::ItemText() const {
  std::string text = m_scratchText.GetValue();
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    // No text of its own (a parameter without a formatter): the number.
    const Objects::CParamDataToText& formatter = m_scratchText.GetFormatter();
    // Keeps the skin's number format and unit prefix setting but replaces the pattern with the
    // bare value.
    Objects::CParamValueToText number(formatter.GetFormat(), formatter.GetUseUnitPrefix(), "{value}");
    char* formatted = nullptr;
    number.ValueToText(m_scratch.GetValue(), formatted);
    // Takes over the array that ValueToText allocated. The returned string is built before it is
    // freed, and a null result gives an empty name.
    std::unique_ptr<char[]> held(formatted);
    return formatted != nullptr ? formatted : "";
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void CDropDownListButtonAction::Execute() {
  if (m_widget == nullptr) return;
  GUI::IWidget* host = m_widget->GetHostWidget();
  if (host == nullptr) return;
  const int n = m_control.GetEffectivePositionsCount();
  // Leaves before anything is captured, so no gesture has to be closed on this path.
  if (n < 1 || n > kMaxMenuPositions) return;

  GUI::CPopupMenu menu;
  // Copied on every run, so the item texts follow the parameter connected at the moment.
  m_scratch.GetParamInfo().CopyFrom(m_control.GetParamInfo());
  for (int i = 0; i < n; ++i) {
    m_scratch.SetValue(m_control.PositionToValue(ItemPosition(i, n)));
    auto* item = new Objects::CAction;
    item->GetActionInfo().SetName(ItemText().c_str());
    menu.AddItem(item, true);
  }
  // Rounds to the nearest item: with 5 positions, 0.5 gives 2.5, cut to 2, which ticks the third
  // item.
  const int current = n > 1 ? static_cast<int>(m_control.GetPosition() * (n - 1) + 0.5) : 0;
  menu.SetItemChecked(current, true);

  // The capture, the menu's loop and the value's listeners may each destroy
  // the widget, and this action with it.
  const GUI::CLightWidgetWatch widget(m_widget);
  m_control.Capture();
  if (widget.Gone()) return;
  Core::C2DPoint point = m_widget->GetAbsolutePosition();
  const Core::C2DSize size = m_widget->GetSize();
  // From the widget's corner to its centre, still in the host's coordinates; the next call
  // converts the point to the screen.
  point += Core::C2DVector(size.width / 2, size.height / 2);
  GUI::ConvertClientToScreen(*host, point);
  const int chosen = menu.Track(*host, point);
  if (widget.Gone()) return;
  // A result outside the items sets nothing. Choosing item 3 of 5 sets 3/4 = 0.75.
  if (chosen >= 0 && chosen < n) m_control.SetPosition(ItemPosition(chosen, n));
  if (widget.Gone()) return;
  // Reached with or without a choice, so the Capture above is matched whenever the widget still
  // lives.
  m_control.Release();
}

// CSkinParamDropDownUserControl

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(GUI::IMouseTarget* nextMouse,
                                                             GUI::IKeyboardTarget* nextKeyboard,
                                                             GUI::IWidgetBase& widget,
                                                             Controls::CParamControl& control)
    : GUI::CMouseTarget(nextMouse), GUI::CKeyboardTarget(nextKeyboard), m_widget(&widget), m_control(&control) {}

bool CSkinParamDropDownUserControl::ResetOnce() {
  Controls::CParamControl* control = m_control;
  // The watch needs the concrete light widget, while this handler holds only the base interface,
  // hence the cast.
  return GUI::EditInOwnGesture(GUI::CLightWidgetWatch(dynamic_cast<const GUI::CLightWidget*>(m_widget)), *control,
                               [control] { control->ResetToDefault(); });
}

void CSkinParamDropDownUserControl::OnRightClick(const GUI::IMouseEvent& event) {
  // The action button's handler may let the widget go first.
  const GUI::CLightWidgetWatch self(dynamic_cast<const GUI::CLightWidget*>(m_widget));
  GUI::CMouseTarget::OnRightClick(event);
  // Gone is tested first, because m_widget may not be read after the widget has been destroyed.
  // The answer of ResetOnce is not needed, as nothing follows.
  if (!self.Gone() && m_widget->IsEnabled()) ResetOnce();
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  // On a disabled widget the reset is skipped but the key is still handed on.
  if (IsResetKey(event) && m_widget->IsEnabled() && !ResetOnce()) return;
  GUI::CKeyboardTarget::OnKeyDown(event);
}

bool CSkinParamDropDownUserControl::WantsKey(const GUI::IKeyEvent& event) {
  // Claims the reset key whether or not the widget is enabled; OnKeyDown makes that test.
  if (IsResetKey(event)) return true;
  return GUI::CKeyboardTarget::WantsKey(event);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
