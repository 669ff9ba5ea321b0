#pragma once

// The parameter menu buttons of the skin elements IMAGE_PARAM_MENU_BUTTON and
// INVISIBLE_PARAM_MENU_BUTTON: action buttons whose action pops up a menu
// with one item per position of a parameter (the values of an enumerated or
// integer parameter, the detents of a real one), the current one ticked;
// choosing an item sets the parameter inside one gesture, which stays open
// while the menu is shown (a dismissed menu changes nothing but is a
// gesture all the same). A right click on the button and a typed "d" or "D"
// set the parameter's default, each inside one gesture.
//
// - The items are the value texts of the positions, formatted like the
//   parameter (its own texts, its unit) through a value text whose format
//   the skin sets; texts are shown without surrounding spaces, and an empty
//   one as the number.
// - A single position shows one ticked item that sets position 0. A
//   parameter without detents, one of more than 1,024 positions (a menu
//   nobody could use), and a button without host show no menu and capture
//   nothing.
// - The widget may be destroyed while its menu runs (a skin reloaded from a
//   message handled inside the menu's loop), and so may a listener of the
//   capture or of the value chosen: the action, which the widget holds,
//   then stops as soon as that call returns, touching nothing.
//
// The parameter is not owned: it must outlive the widget or be replaced
// through the action's control. GUI thread only.

#include <string>

#include "core/objects/Enable.h"
#include "core/objects/Holder.h"
#include "datamodel/actions/Action.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/controls/ParamControl.h"
#include "datamodel/controls/ParamTextViewer.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/interfaces/LightWidget.h"
#include "gui/skinwidgets/buttons/ActionButtons.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable {
 public:
  // More positions than this show no menu.
  static constexpr int kMaxMenuPositions = 1024;

  CDropDownListButtonAction(GUI::ILightWidget* widget, ICaptureParam& param);
  CDropDownListButtonAction(const CDropDownListButtonAction&) = delete;
  CDropDownListButtonAction& operator=(const CDropDownListButtonAction&) = delete;
  ~CDropDownListButtonAction() override;

  // Shows the menu at the centre of the button and sets the chosen value.
  void Execute() override;
  const Objects::IConstActionInfo& GetActionInfo() const override { return m_info; }

  // The button the menu belongs to, which holds this action (not owned).
  void SetWidget(GUI::ILightWidget* widget) { m_widget = widget; }
  Controls::CParamControl& GetControl() { return m_control; }
  // The value text the item names come from; its formatter is the skin's.
  Controls::CParamTextViewer& GetTextViewer() { return m_scratchText; }

 private:
  // The current text of the scratch parameter, trimmed.
  std::string ItemText() const;

  Objects::CActionInfo m_info;
  // A private parameter with a copy of the real one's description: it only
  // formats the item texts.
  Objects::CCaptureParam m_scratch;
  GUI::ILightWidget* m_widget;
  Controls::CParamControl m_control;
  Controls::CParamTextViewer m_scratchText;
};

// Hands every event on to the action button's handler, adding the resets.
class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
 public:
  CSkinParamDropDownUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard,
                                GUI::IWidgetBase& widget, Controls::CParamControl& control);

  // Hands the click on first, then resets inside one gesture.
  void OnRightClick(const GUI::IMouseEvent& event) override;
  // "d" or "D": resets inside one gesture, then hands the key on.
  void OnKeyDown(const GUI::IKeyEvent& event) override;
  bool WantsKey(const GUI::IKeyEvent& event) override;

 private:
  // False when a listener destroyed the widget, and this handler with it.
  bool ResetOnce();

  GUI::IWidgetBase* m_widget;
  Controls::CParamControl* m_control;
};

// A parameter menu on one of the two action buttons (with a picture or
// invisible): the button holds the menu action it runs.
template <class ActionButton>
class TParamDropDownList : public Core::THolder<CDropDownListButtonAction>, public ActionButton {
 public:
  explicit TParamDropDownList(ICaptureParam& param)
      : Core::THolder<CDropDownListButtonAction>(static_cast<GUI::ILightWidget*>(nullptr), param),
        ActionButton(GetHeld()),
        m_dropDown(&this->GetUserControl(), &this->GetUserControl(), *this, GetHeld().GetControl()) {
    GetHeld().SetWidget(this);
  }
  ~TParamDropDownList() override { GetHeld().SetWidget(nullptr); }

  GUI::IMouseTarget& GetMouseHandler() override { return m_dropDown; }
  GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_dropDown; }

  CDropDownListButtonAction& GetMenuAction() { return GetHeld(); }
  Controls::CParamControl& GetParamControl() { return GetHeld().GetControl(); }

 private:
  CSkinParamDropDownUserControl m_dropDown;
};

class CGUIImageParamDropDownList : public TParamDropDownList<CGUIImageActionButton> {
 public:
  using TParamDropDownList::TParamDropDownList;
};

class CGUIInvisibleParamDropDownList : public TParamDropDownList<CGUIInvisibleActionButton> {
 public:
  using TParamDropDownList::TParamDropDownList;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
