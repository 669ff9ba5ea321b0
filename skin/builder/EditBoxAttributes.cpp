// The attributes of the native text boxes (TEXT_EDIT_BOX,
// PARAM_TEXT_EDIT_BOX): text style, colours, edges, live update, size.
#include "gui/controls/TextEditBox.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIVocabulary.h"

namespace Pollux {
namespace AppEngine {

namespace W = UIWords;

bool CSkinUIElementsHandler::ApplyEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box,
                                                    const IConstNamedAttributes& attributes) {
  box.SetTextColor(GetCurrentTextColor());
  box.SetFont(GetCurrentFont());
  // The background also shows behind the text while it is edited, unless
  // the edit colour is given on its own.
  const Graphics::CRGBColor background = GetColorAttribute(attributes, W::kBackgroundColor, box.GetBackgroundColor());
  box.SetBackgroundColor(background);
  box.SetTextBackgroundColor(GetColorAttribute(attributes, W::kBackgroundEditColor, background));
  box.SetBorder(!AttributeEquals(attributes, W::kShowEdges, W::kFalse));
  box.SetLiveTextUpdate(AttributeEquals(attributes, W::kChangeOnType, W::kTrue));
  const Core::C2DSize size(GetIntAttribute(attributes, W::kWidth, 100), GetIntAttribute(attributes, W::kHeight, 20));
  const bool result = ApplyNativeWidgetAttributes(box, attributes);
  return PlaceNativeWidget(&box, attributes, size, false, false, true) && result;
}

}  // namespace AppEngine
}  // namespace Pollux
