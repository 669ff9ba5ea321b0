/*
 * Gives the element handlers three shared steps: finding the bound axes, describing a published
 * property and placing a widget at its explicit size. They keep no state between calls. The axis
 * bits go back to the caller, which uses them to decide which controls to connect.
 */
#include "skin/widgetelements/ElementRules.h"

#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/parser/SkinParser.h"

namespace Pollux {
namespace AppEngine {

int FindBoundAxes(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, const char* baseName,
                  int axesCount, const char* missingTail) {
  int bound = 0;
  for (int axis = 0; axis < axesCount && axis < 3; ++axis) {
    // Presence alone sets the bit, whatever the value: x_param_id and z_param_id without
    // y_param_id give 1 | 4 = 5.
    if (attributes.GetAttribute(PrefixedAttributeName(kAxisPrefixes[axis], baseName).c_str()) != nullptr)
      bound |= 1 << axis;
  }
  if (bound == 0) {
    // The null check matters because building a std::string from a null pointer is undefined.
    const char* element = handler.GetParser().GetCurrentElementName();
    handler.Log(1, (std::string(element != nullptr ? element : "") + missingTail).c_str());
  }
  return bound;
}

DataModel::Objects::CParamInfo MakeElementPropertyInfo(const CElementProperty& property, const std::string& id,
                                                       double current) {
  DataModel::Objects::IParamValueToText* text = property.labels != nullptr ? NewLabelsText(property.labels) : nullptr;
  return MakePropertyInfo(property.name != nullptr ? property.name : id.c_str(), property.type, 0, property.maximum,
                          current, text);
}

bool PlaceExplicitSize(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                       const IConstNamedAttributes& attributes, bool interactive) {
  const bool hasWidth = attributes.GetAttribute(UIWords::kWidth) != nullptr;
  const bool hasHeight = attributes.GetAttribute(UIWords::kHeight) != nullptr;
  const int width = GetIntAttribute(attributes, UIWords::kWidth, -1);
  const int height = GetIntAttribute(attributes, UIWords::kHeight, -1);
  // The fit flags follow presence, not value: width="120" without a height gives (120, 0) with
  // only the height fitted.
  const Core::C2DSize size(hasWidth && width > 0 ? width : 0, hasHeight && height > 0 ? height : 0);
  return handler.PlaceWidget(widget, attributes, interactive, size, !hasWidth, !hasHeight, true);
}

}  // namespace AppEngine
}  // namespace Pollux
