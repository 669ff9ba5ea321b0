// The text elements: TEXT, TEXT_FIELD, TEXT_EDIT_BOX, PARAM_TEXT,
// PARAM_TEXT_EDIT_BOX and PARAM_TEXT_CONTROL.
#include "gui/lightwidgets/TextLightWidget.h"
#include "gui/skinwidgets/native/ParamTextEditBox.h"
#include "gui/skinwidgets/native/StringEditBox.h"
#include "gui/skinwidgets/text/ParamTextControl.h"
#include "gui/skinwidgets/text/ParamTextWidget.h"
#include "gui/skinwidgets/text/StringTextWidgets.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/builder/UIVocabulary.h"

namespace Pollux {
namespace AppEngine {

namespace {

namespace W = UIWords;
namespace Looks = DataModel::GUIWidgets::PushableWidget;
using DataModel::GUIWidgets::CGUIParamTextControl;
using DataModel::GUIWidgets::CGUIParamTextWidget;
using DataModel::GUIWidgets::CGUIStringEditableViewer;
using DataModel::GUIWidgets::CGUIStringViewer;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;
using DataModel::GUIWidgets::CGUISysStringEditBox;

// The size of a text widget: the text measured on one line without a
// width (word wrap is then cleared), within the width when one is given;
// a given width or height replaces the measure, and the drawer sizes
// itself automatically along the others. The widget takes the size.
struct CTextSizing {
  Core::C2DSize size;
  bool widthGiven;
  bool heightGiven;
};

CTextSizing ApplyTextSizing(Graphics::CTextDrawer& drawer, GUI::ILightWidget& widget,
                            const IConstNamedAttributes& attributes) {
  const int width = GetIntAttribute(attributes, W::kWidth, -1);
  const int height = GetIntAttribute(attributes, W::kHeight, -1);
  const bool widthGiven = width != -1;
  const bool heightGiven = height != -1;
  if (!widthGiven) {
    Graphics::CTextFormat format = drawer.GetTextFormat();
    format.flags = static_cast<uint8_t>(format.flags & ~Graphics::kTextWordWrap);
    drawer.SetTextFormat(format);
  }
  drawer.SetAutoSize(!widthGiven, !heightGiven);
  Core::C2DSize size = drawer.MeasureText(widthGiven ? width : 0);
  if (widthGiven) size.width = width;
  if (heightGiven) size.height = height;
  widget.SetSize(size);
  return {size, widthGiven, heightGiven};
}

// How a text widget's cell takes its size.
enum class ECellSize {
  kMeasured,      // the measured size, always (a fixed text)
  kGivenExtents,  // the measured size when a width or height is given
  kGivenWidth,    // the measured size when the width is given
};

// The placement of a text widget. A cell that does not take the measured
// size takes the widget's own size when the layout first computes, after
// the link: a text bound by id is measured here on its placeholder.
bool PlaceText(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget, const IConstNamedAttributes& attributes,
               bool interactive, const CTextSizing& sizing, ECellSize cellSize) {
  bool useSize = true;
  if (cellSize == ECellSize::kGivenExtents) useSize = sizing.widthGiven || sizing.heightGiven;
  if (cellSize == ECellSize::kGivenWidth) useSize = sizing.widthGiven;
  return handler.PlaceWidget(widget, attributes, interactive, sizing.size, false, false, useSize);
}

bool StartTextElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  GUI::CLightWidget* widget = nullptr;
  Graphics::CTextDrawer* drawer = nullptr;
  const bool bound = attributes.GetAttribute(W::kStringId) != nullptr;
  if (bound) {
    auto* viewer = new CGUIStringViewer(handler.GetSkinModel().GetMissingString(), true);
    handler.ConnectConstString(viewer->GetStringViewer(), attributes, nullptr);
    widget = viewer;
    drawer = &viewer->GetTextDrawer();
  } else {
    // A fixed text of the skin.
    auto* text = new GUI::LightWidgets::CTextLightWidget(true);
    const char* value = attributes.GetAttribute(W::kValue);
    text->GetText().SetValue(value != nullptr ? value : "");
    widget = text;
    drawer = &text->GetTextDrawer();
  }
  bool result = handler.ApplyTextAttributes(*drawer, attributes);
  const CTextSizing sizing = ApplyTextSizing(*drawer, *widget, attributes);
  return PlaceText(handler, widget, attributes, false, sizing, bound ? ECellSize::kGivenExtents : ECellSize::kMeasured) &&
         result;
}

bool StartTextFieldElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* field = new CGUIStringEditableViewer(handler.GetSkinModel().GetMissingString(), true);
  handler.ConnectString(field->GetStringControl(), attributes, nullptr);
  bool result = handler.ApplyTextAttributes(field->GetTextDrawer(), attributes);
  const CTextSizing sizing = ApplyTextSizing(field->GetTextDrawer(), *field, attributes);
  result = PlaceText(handler, field, attributes, true, sizing, ECellSize::kGivenExtents) && result;
  handler.GetSkinUI().AddCaptureSource(static_cast<const Core::IConstCapture&>(field->GetStringControl()));
  return result;
}

bool StartTextEditBoxElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* box = new CGUISysStringEditBox(handler.GetSkinModel().GetMissingString());
  handler.ConnectString(box->GetStringControl(), attributes, nullptr);
  const bool result = handler.ApplyEditBoxAttributes(*box, attributes);
  handler.GetSkinUI().AddCaptureSource(static_cast<const Core::IConstCapture&>(box->GetStringControl()));
  return result;
}

bool StartParamTextElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* text = new CGUIParamTextWidget(handler.GetSkinModel().GetMissingParam());
  handler.ConnectConstParam(text->GetTextViewer(), attributes);
  bool result = handler.ApplyTextAttributes(text->GetTextDrawer(), attributes);
  result = handler.GetModelFactory().ReadValueFormatAttributes(text->GetTextViewer().GetFormatter(), attributes) &&
           result;
  const CTextSizing sizing = ApplyTextSizing(text->GetTextDrawer(), *text, attributes);
  return PlaceText(handler, text, attributes, false, sizing, ECellSize::kGivenWidth) && result;
}

bool StartParamTextEditBoxElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* box = new CGUISysParamTextEditBox(handler.GetSkinModel().GetMissingParam());
  handler.ConnectParam(box->GetTextControl(), attributes, nullptr);
  bool result = handler.GetModelFactory().ReadValueFormatAttributes(box->GetTextControl().GetFormatter(), attributes);
  result = handler.ApplyEditBoxAttributes(*box, attributes) && result;
  handler.GetSkinUI().AddCaptureSource(static_cast<const Core::IConstCapture&>(box->GetTextControl()));
  return result;
}

// The text colour of each look: normal the current text colour; disabled
// and mouse over their own colour or the normal one; focused its own or
// the mouse-over one; pushed its own or the focused one.
void ApplyStateColors(CSkinUIElementsHandler& handler, DataModel::GUIWidgets::CTextControlGraphics& graphics,
                      const IConstNamedAttributes& attributes) {
  const Graphics::CRGBColor normal = handler.GetCurrentTextColor();
  const Graphics::CRGBColor hover = GetColorAttribute(attributes, W::kTextColorHover, normal);
  const Graphics::CRGBColor focus = GetColorAttribute(attributes, W::kTextColorFocus, hover);
  graphics.SetStateColor(Looks::kStateNormal, normal);
  graphics.SetStateColor(Looks::kStateDisabled, GetColorAttribute(attributes, W::kTextColorDisabled, normal));
  graphics.SetStateColor(Looks::kStateMouseOver, hover);
  graphics.SetStateColor(Looks::kStateFocused, focus);
  graphics.SetStateColor(Looks::kStatePushed, GetColorAttribute(attributes, W::kTextColorPushed, focus));
  // Colours equal to the initial black change nothing by themselves, while
  // the drawer may still show the text colour it started with.
  graphics.ApplyStateColor();
}

bool StartParamTextControlElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* control = new CGUIParamTextControl(handler.GetSkinModel().GetMissingParam(), true);
  handler.ConnectParam(control->GetControl(), attributes, nullptr);
  handler.ConnectConstParam(control->GetTextViewer(), attributes);
  bool result = handler.ApplyParamControlAttributes(control->GetControl(), attributes, nullptr);
  result = handler.ApplyTextAttributes(control->GetTextDrawer(), attributes) && result;
  result = handler.GetModelFactory().ReadValueFormatAttributes(control->GetTextViewer().GetFormatter(), attributes) &&
           result;
  ApplyStateColors(handler, control->GetTextGraphics(), attributes);
  control->GetMouseControl().SetResetModifierKey(CSkinUIElementsHandler::ReadResetModifierKey(attributes));
  // Absent keeps the control's own range.
  if (attributes.GetAttribute(W::kPixelRange) != nullptr) {
    const int pixels = GetIntAttribute(attributes, W::kPixelRange, -1);
    if (pixels != -1) control->SetPixelRange(pixels);
  }
  control->SetHorizontalDrag(AttributeEquals(attributes, W::kOrientation, W::kHorizontal));
  const CTextSizing sizing = ApplyTextSizing(control->GetTextDrawer(), *control, attributes);
  return PlaceText(handler, control, attributes, true, sizing, ECellSize::kGivenWidth) && result;
}

const CUIElementRegistration s_text(EUIPass::kParse, W::kText, &StartTextElement, &EndWidgetElement);
const CUIElementRegistration s_textField(EUIPass::kParse, W::kTextField, &StartTextFieldElement, &EndWidgetElement);
const CUIElementRegistration s_textEditBox(EUIPass::kParse, W::kTextEditBox, &StartTextEditBoxElement,
                                           &EndWidgetElement);
const CUIElementRegistration s_paramText(EUIPass::kParse, W::kParamText, &StartParamTextElement, &EndWidgetElement);
const CUIElementRegistration s_paramTextEditBox(EUIPass::kParse, W::kParamTextEditBox,
                                                &StartParamTextEditBoxElement, &EndWidgetElement);
const CUIElementRegistration s_paramTextControl(EUIPass::kParse, W::kParamTextControl,
                                                &StartParamTextControlElement, &EndWidgetElement);

}  // namespace

}  // namespace AppEngine
}  // namespace Pollux
