// IMAGE_PARAM_KNOB: a film-strip knob on the parameter "param_id".
#include "gui/skinwidgets/knobs/ImageParamKnob.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/builder/UIVocabulary.h"

#include <string>

namespace Pollux {
namespace AppEngine {

namespace {

namespace W = UIWords;
using DataModel::GUIWidgets::CGUIImageParamKnob;

// The knob is built on the model's missing parameter, so its control has one before ConnectParam
// looks at the skin. No step returns early: failures gather in the result and the knob still
// reaches PlaceWidget.
bool StartImageParamKnobElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* knob = new CGUIImageParamKnob(handler.GetSkinModel().GetMissingParam());
  handler.ConnectParam(knob->GetControl(), attributes, nullptr);

  // An absent count gives 2 frames; 0 or a negative count is raised to 1 after the warning.
  int images = GetIntAttribute(attributes, W::kImagesCount, 2);
  if (images < 1) {
    handler.Log(1, (std::string(W::kImageParamKnob) + ", 'images_count' must be at least 1. Using 1.").c_str());
    images = 1;
  }
  knob->GetKnobGraphics().SetImagesCount(images);
  bool result = handler.ApplyParamControlAttributes(knob->GetControl(), attributes, nullptr);

  // Absent keeps the knob's own range; 0 turns dragging off.
  if (attributes.GetAttribute(W::kPixelRange) != nullptr) {
    const int pixels = GetIntAttribute(attributes, W::kPixelRange, -1);
    // -1 is the reader's fallback, so it is not passed on as a range, while 0 is.
    if (pixels != -1) knob->SetPixelRange(pixels);
  }
  knob->GetMouseControl().SetResetModifierKey(CSkinUIElementsHandler::ReadResetModifierKey(attributes));
  knob->SetHorizontalDrag(AttributeEquals(attributes, W::kOrientation, W::kHorizontal));
  // The two orientations are independent: without either attribute the drag is not horizontal and
  // the strip is vertical.
  knob->GetKnobGraphics().SetFilmStripVertical(!AttributeEquals(attributes, W::kImageOrientation, W::kHorizontal));
  // A picture that cannot be loaded is logged and leaves its look empty.
  handler.LoadPushableStateImages(knob->GetKnobGraphics(), attributes);

  result = handler.PublishPushedState(knob->GetState(), attributes) && result;
  // Read after the frame count, strip direction and pictures are set. Width and height are not
  // read here, and neither side is fitted.
  const Core::C2DSize size = knob->GetKnobGraphics().GetSize();
  result = handler.PlaceWidget(knob, attributes, true, size, false, false, true) && result;
  return result;
}

const CUIElementRegistration s_knob(EUIPass::kParse, W::kImageParamKnob, &StartImageParamKnobElement,
                                    &EndWidgetElement);

}  // namespace

}  // namespace AppEngine
}  // namespace Pollux
