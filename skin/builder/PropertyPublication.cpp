// The publication of one property of a built object as a skin parameter.
#include "skin/builder/PropertyPublication.h"

#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIVocabulary.h"

namespace Pollux {
namespace AppEngine {

DataModel::Objects::CParamInfo MakePropertyInfo(const char* name, int type, double minimum, double maximum,
                                                double defaultValue, DataModel::Objects::IParamValueToText* text) {
  DataModel::Objects::CParamInfo info;
  info.SetName(name);
  info.SetMin(minimum);
  info.SetMax(maximum);
  if (text != nullptr) info.SetValueToText(text, true);
  info.SetDefault(defaultValue);
  info.SetType(type);
  return info;
}

// Makes a new object on each call. MakePropertyInfo hands its text over as owned, so one text must
// not serve two descriptions. With "%.0f" a value of 12.6 prints as 13.
DataModel::Objects::IParamValueToText* NewWholeNumberText() {
  return new DataModel::Objects::CParamValueToText("%.0f", false, "{value}");
}

DataModel::Objects::IParamValueToText* NewLabelsText(const char* labels) {
  return new DataModel::Objects::CEnumToText(labels, 0);
}

// An object without an id, or with an empty one, gives an empty string and never the bare suffix.
// The mask getters below turn that into 0. An id "cell" with suffix "_width" would give
// "cell_width".
std::string CSkinUIElementsHandler::PropertyId(const IConstNamedAttributes& attributes, const char* suffix) {
  const char* id = attributes.GetAttribute(UIWords::kId);
  if (id == nullptr || id[0] == '\0') return std::string();
  return std::string(id) + suffix;
}

// An empty id is answered with 0 without asking the exposure, so callers can pass PropertyId's
// result straight in.
int CSkinUIElementsHandler::GetParamMask(const std::string& id) const {
  if (id.empty()) return 0;
  return m_modelFactory.GetExposure().GetParamMask(id.c_str());
}

int CSkinUIElementsHandler::GetStringMask(const std::string& id) const {
  if (id.empty()) return 0;
  return m_modelFactory.GetExposure().GetStringMask(id.c_str());
}

// Neither id nor mask is tested here, so any filtering through GetParamMask has to come before the
// call.
bool CSkinUIElementsHandler::RegisterParam(const std::string& id, CParamWrapper* wrapper, int mask) {
  return m_skinUI->GetSkinModel().AddDisconnectableParam(id.c_str(), wrapper, mask, 1);
}

bool CSkinUIElementsHandler::RegisterConstParam(const std::string& id, CConstParamWrapper* wrapper, int mask) {
  return m_skinUI->GetSkinModel().AddDisconnectableConstParam(id.c_str(), wrapper, mask, 1);
}

bool CSkinUIElementsHandler::RegisterConstString(const std::string& id, CConstStringWrapper* wrapper, int mask) {
  return m_skinUI->GetSkinModel().AddDisconnectableConstString(id.c_str(), wrapper, mask, 1);
}

}  // namespace AppEngine
}  // namespace Pollux
