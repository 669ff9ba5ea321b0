#include "skin/widgetelements/ElementRules.h"

#include "skin/attributes/AttributeReaders.h"
#include "skin/parser/SkinParser.h"

namespace Pollux {
namespace AppEngine {

int FindBoundAxes(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, const char* baseName,
                  int axesCount, const char* missingTail) {
  int bound = 0;
  for (int axis = 0; axis < axesCount && axis < 3; ++axis) {
    if (attributes.GetAttribute(PrefixedAttributeName(kAxisPrefixes[axis], baseName).c_str()) != nullptr)
      bound |= 1 << axis;
  }
  if (bound == 0) {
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

}  // namespace AppEngine
}  // namespace Pollux
