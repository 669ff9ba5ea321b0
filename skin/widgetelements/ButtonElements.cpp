// The button, switch and menu elements: IMAGE_PARAM_BUTTON,
// INVISIBLE_PARAM_BUTTON, IMAGE_PARAM_TOGGLE_SWITCH,
// INVISIBLE_PARAM_TOGGLE_SWITCH, IMAGE_PARAM_MENU_BUTTON,
// INVISIBLE_PARAM_MENU_BUTTON, IMAGE_ACTION_BUTTON and
// INVISIBLE_ACTION_BUTTON. Image elements take the size of their pictures,
// invisible ones their width and height. Every one publishes its pushed
// state; the parameter buttons their "loop" flag too.
#include "gui/skinwidgets/buttons/ActionButtons.h"
#include "gui/skinwidgets/buttons/ParamButtons.h"
#include "gui/skinwidgets/buttons/ParamDropDownButtons.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/factory/ModelVocabulary.h"
#include "skin/widgetelements/ElementRules.h"

#include <string>

namespace Pollux {
namespace AppEngine {

namespace {

namespace W = UIWords;
using namespace DataModel::GUIWidgets;

// "loop": on unless "false".
bool ReadLoop(const IConstNamedAttributes& attributes) { return !AttributeEquals(attributes, W::kLoop, W::kFalse); }

// The parameter buttons' common end: the pushed state and "loop".
template <class Button>
bool PublishParamButton(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, Button& button) {
  // Both properties are published even when the first fails, because the second call stands to the
  // left of the && and so is not skipped.
  bool result = handler.PublishPushedState(button.GetState(), attributes);
  return PublishElementProperty(handler, attributes, kLoopProperty, button, &Button::IsLoop, &Button::SetLoop) &&
         result;
}

bool StartImageParamButtonElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  // The control starts on the model's placeholder parameter, so it has one to refer to before
  // ConnectParam looks for the parameter the skin names.
  auto* button = new CGUIImageParamButton(handler.GetSkinModel().GetMissingParam());
  // The null prefix means the attributes are looked up under their plain names; elements with two
  // axes pass a prefix for each instead.
  handler.ConnectParam(button->GetControl(), attributes, nullptr);

  // An absent count gives 2 without a message, while a given 0 or -3 is logged and becomes 1, so
  // the graphics never receive a count below 1.
  int images = GetIntAttribute(attributes, W::kImagesCount, 2);
  if (images < 1) {
    handler.Log(1, (std::string(W::kImageParamButton) + ", 'images_count' must be at least 1. Using 1.").c_str());
    images = 1;
  }
  button->GetKnobGraphics().SetImagesCount(images);
  bool result = handler.ApplyParamControlAttributes(button->GetControl(), attributes, nullptr);
  // Only the horizontal value changes the direction; an absent or unknown value leaves the strip
  // vertical. Count and direction are both set before the pictures are loaded and the size is
  // read.
  button->GetKnobGraphics().SetFilmStripVertical(
      !AttributeEquals(attributes, W::kImageOrientation, W::kHorizontal));
  // Set before PublishParamButton ties the property to IsLoop and SetLoop, so the button already
  // holds the skin's value when the property is published.
  button->SetLoop(ReadLoop(attributes));
  button->GetUserControl().SetResetModifierKey(CSkinUIElementsHandler::ReadResetModifierKey(attributes));
  // A picture that cannot be loaded is logged and leaves its look empty.
  handler.LoadPushableStateImages(button->GetKnobGraphics(), attributes);

  result = PublishParamButton(handler, attributes, *button) && result;
  // Read only after the pictures are loaded, since the widget's size comes from them and not from
  // width and height.
  const Core::C2DSize size = button->GetKnobGraphics().GetSize();
  // PlaceWidget comes first in the expression, so the button is placed even if an earlier step
  // failed; the failure still shows in the returned value.
  return handler.PlaceWidget(button, attributes, true, size, false, false, true) && result;
}

bool StartInvisibleParamButtonElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  // There are no pictures here, so the image count, strip direction and loading steps of the image
  // button have no counterpart, and the size has to come from the attributes.
  auto* button = new CGUIInvisibleParamButton(handler.GetSkinModel().GetMissingParam());
  handler.ConnectParam(button->GetControl(), attributes, nullptr);
  bool result = handler.ApplyParamControlAttributes(button->GetControl(), attributes, nullptr);
  button->SetLoop(ReadLoop(attributes));
  result = PublishParamButton(handler, attributes, *button) && result;
  // The last argument is true for the elements of this file, which react to the mouse, and false
  // for the display elements, which do not.
  return PlaceExplicitSize(handler, button, attributes, true) && result;
}

bool StartImageParamToggleSwitchElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* toggle = new CGUIImageParamToggleSwitch(handler.GetSkinModel().GetMissingParam());
  // The control's attributes are applied before ConnectParam, the reverse of the parameter
  // buttons, so the parameter is connected to a control that is already configured. Keep this in
  // mind when moving code between the two kinds.
  bool result = handler.ApplyParamControlAttributes(toggle->GetControl(), attributes, nullptr);
  handler.ConnectParam(toggle->GetControl(), attributes, nullptr);
  handler.LoadPushableStateImages(toggle->GetImageGraphics(), attributes);
  // A switch publishes its pushed state alone. It has no "loop" flag, which is why
  // PublishParamButton is not used here.
  result = handler.PublishPushedState(toggle->GetState(), attributes) && result;
  const Core::C2DSize size = toggle->GetImageGraphics().GetSize();
  return handler.PlaceWidget(toggle, attributes, true, size, false, false, true) && result;
}

bool StartInvisibleParamToggleSwitchElement(CSkinUIElementsHandler& handler,
                                            const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* toggle = new CGUIInvisibleParamToggleSwitch(handler.GetSkinModel().GetMissingParam());
  bool result = handler.ApplyParamControlAttributes(toggle->GetControl(), attributes, nullptr);
  handler.ConnectParam(toggle->GetControl(), attributes, nullptr);
  result = handler.PublishPushedState(toggle->GetState(), attributes) && result;
  // The explicit size takes the place of the picture size used by the image switch; everything
  // before it follows the same order, apart from loading the pictures.
  return PlaceExplicitSize(handler, toggle, attributes, true) && result;
}

// The menu's value text: the skin's value-format attributes. A number
// format without a template of its own shows the numbers in that format.
void ApplyMenuTextAttributes(CSkinUIElementsHandler& handler, CDropDownListButtonAction& action,
                             const IConstNamedAttributes& attributes) {
  // This is a reference to the formatter inside the menu's own text viewer, so the changes below
  // act on the menu directly and nothing has to be handed back.
  DataModel::Objects::CParamDataToText& formatter = action.GetTextViewer().GetFormatter();
  handler.GetModelFactory().ReadValueFormatAttributes(formatter, attributes);
  // There are three cases: a value format alone gets the template below, a value format with
  // content keeps what was read from the skin, and without a value format the formatter is left as
  // ReadValueFormatAttributes set it.
  if (attributes.GetAttribute(ModelWords::kValueFormat) != nullptr &&
      attributes.GetAttribute(ModelWords::kContent) == nullptr) {
    // Set after the attributes have been read, so it replaces whatever template the formatter held
    // until then.
    formatter.SetTextTemplate("{value} {unit}");
  }
}

template <class Menu>
bool StartParamMenuButton(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, Menu* menu) {
  // Shared by the image and the invisible menu, whose classes need only offer GetParamControl and
  // GetMenuAction. The text format is in place before the parameter is connected. The caller still
  // has to publish the pushed state and place the widget.
  bool result = handler.ApplyParamControlAttributes(menu->GetParamControl(), attributes, nullptr);
  ApplyMenuTextAttributes(handler, menu->GetMenuAction(), attributes);
  handler.ConnectParam(menu->GetParamControl(), attributes, nullptr);
  return result;
}

bool StartImageParamMenuButtonElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* menu = new CGUIImageParamDropDownList(handler.GetSkinModel().GetMissingParam());
  bool result = StartParamMenuButton(handler, attributes, menu);
  // Loaded before GetSize below, which would otherwise measure graphics without their pictures.
  handler.LoadPushableStateImages(menu->GetImageGraphics(), attributes);
  result = handler.PublishPushedState(menu->GetState(), attributes) && result;
  const Core::C2DSize size = menu->GetImageGraphics().GetSize();
  return handler.PlaceWidget(menu, attributes, true, size, false, false, true) && result;
}

bool StartInvisibleParamMenuButtonElement(CSkinUIElementsHandler& handler,
                                          const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* menu = new CGUIInvisibleParamDropDownList(handler.GetSkinModel().GetMissingParam());
  bool result = StartParamMenuButton(handler, attributes, menu);
  result = handler.PublishPushedState(menu->GetState(), attributes) && result;
  return PlaceExplicitSize(handler, menu, attributes, true) && result;
}

bool StartImageActionButtonElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  // An action button runs an action and holds no parameter, so it starts on the placeholder action
  // and skips the parameter control attributes.
  auto* button = new CGUIImageActionButton(handler.GetSkinModel().GetMissingAction());
  handler.ConnectAction(button->GetControl(), attributes);
  handler.LoadPushableStateImages(button->GetImageGraphics(), attributes);
  // This is the first step that reports success, so result starts here instead of being combined
  // with an earlier value.
  bool result = handler.PublishPushedState(button->GetState(), attributes);
  const Core::C2DSize size = button->GetImageGraphics().GetSize();
  result = handler.PlaceWidget(button, attributes, true, size, false, false, true) && result;
  // The skin window sees every run of the action as an edit.
  handler.GetSkinUI().AddCaptureSource(button->GetControl());
  return result;
}

bool StartInvisibleActionButtonElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* button = new CGUIInvisibleActionButton(handler.GetSkinModel().GetMissingAction());
  handler.ConnectAction(button->GetControl(), attributes);
  bool result = handler.PublishPushedState(button->GetState(), attributes);
  result = PlaceExplicitSize(handler, button, attributes, true) && result;
  // Done whatever result holds, so a button whose property or placement failed is still registered
  // as a capture source. As with the image button, this comes after the placing.
  handler.GetSkinUI().AddCaptureSource(button->GetControl());
  return result;
}

// These constants are built during static initialisation, each tying an element name to its start
// and end functions for the parse pass. Nothing refers to them by name, so a linker may leave this
// object file out if it is taken from a static library and nothing else in it is used.
const CUIElementRegistration s_imageParamButton(EUIPass::kParse, W::kImageParamButton,
                                                &StartImageParamButtonElement, &EndWidgetElement);
const CUIElementRegistration s_invisibleParamButton(EUIPass::kParse, W::kInvisibleParamButton,
                                                    &StartInvisibleParamButtonElement, &EndWidgetElement);
const CUIElementRegistration s_imageToggleSwitch(EUIPass::kParse, W::kImageParamToggleSwitch,
                                                 &StartImageParamToggleSwitchElement, &EndWidgetElement);
const CUIElementRegistration s_invisibleToggleSwitch(EUIPass::kParse, W::kInvisibleParamToggleSwitch,
                                                     &StartInvisibleParamToggleSwitchElement, &EndWidgetElement);
const CUIElementRegistration s_imageMenuButton(EUIPass::kParse, W::kImageParamMenuButton,
                                               &StartImageParamMenuButtonElement, &EndWidgetElement);
const CUIElementRegistration s_invisibleMenuButton(EUIPass::kParse, W::kInvisibleParamMenuButton,
                                                   &StartInvisibleParamMenuButtonElement, &EndWidgetElement);
const CUIElementRegistration s_imageActionButton(EUIPass::kParse, W::kImageActionButton,
                                                 &StartImageActionButtonElement, &EndWidgetElement);
const CUIElementRegistration s_invisibleActionButton(EUIPass::kParse, W::kInvisibleActionButton,
                                                     &StartInvisibleActionButtonElement, &EndWidgetElement);

}  // namespace

}  // namespace AppEngine
}  // namespace Pollux
