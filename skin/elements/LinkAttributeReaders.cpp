/*
 * Copies shared settings from an element's attributes into an object already built and, where the
 * skin refers to a setting, publishes it as a writable parameter over that same object. The
 * reverse, enabled and mode readers set the object first and then go through one template, which
 * takes the companion's default from the object's new state. The time reader builds its own
 * integer description, with the earlier time as the default. The two parse functions only turn an
 * attribute into a function or a new operation.
 */
#include "skin/elements/LinkAttributeReaders.h"

#include <string>

#include "datamodel/wrappers/CaptureValueWrapper.h"
#include "dsp/valuetext/EnumToText.h"
#include "math/functions/FunctionsOperation.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/factory/ModelVocabulary.h"
#include "skin/factory/SkinModelFactory.h"

namespace Pollux {
namespace AppEngine {

namespace {

namespace W = ModelWords;
using DataModel::Objects::CParamInfo;

// The companion's id (the element's id, '.', the setting's name) and its
// exposure mask; false when there is no id or nothing refers to it.
bool FindCompanion(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const std::string& name,
                   std::string& id, int& mask) {
  // A missing id and an empty one both end here with id and mask untouched, so callers must not
  // use either after a false result.
  const char* elementId = attributes.GetAttribute(W::kId);
  if (elementId == nullptr || elementId[0] == '\0') return false;
  id = std::string(elementId) + "." + name;
  // With the element id "lnk" and the name "reverse", the exposure is asked about "lnk.reverse". A
  // mask of 0 means that no companion is needed, which callers treat as success.
  mask = factory.GetExposure().GetParamMask(id.c_str());
  return mask != 0;
}

// A two-state setting shown with two labels.
CParamInfo LabelledInfo(const std::string& name, const char* labels, bool value) {
  // The range 0 to 1 and the label offset 0 belong together: for "normal;reverse", 0 shows
  // "normal" and 1 shows "reverse".
  return CParamInfo(DataModel::Objects::kParamTypeBoolean, 0, 1, value ? 1 : 0, name.c_str(), nullptr, nullptr,
                    new DataModel::Objects::CEnumToText(labels, 0), nullptr);
}

// The getter and setter are member pointers of Owner, and the wrapper works on the owner itself
// rather than on a copy. The event may be null, as it is for the mode setting.
template <class Owner, class Getter, class Setter>
bool AddLabelledCompanion(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const std::string& name,
                          const char* labels, Owner& owner, Getter getter, Setter setter,
                          Core::IEventProvider* changed) {
  std::string id;
  int mask = 0;
  if (!FindCompanion(factory, attributes, name, id, mask)) return true;
  // The getter is called while the description is built, so the attribute must already have been
  // applied to the owner.
  auto* wrapper = DataModel::MakeCaptureValueWrapper(&owner, LabelledInfo(id, labels, (owner.*getter)()), getter,
                                                     setter, nullptr, nullptr, changed);
  return factory.GetModel().AddDisconnectableParam(id.c_str(), wrapper, mask, 1);
}

}  // namespace

bool ReadReverseAttribute(CSkinModelFactory& factory, DataModel::IReverse& object,
                          const IConstNamedAttributes& attributes, const char* prefix) {
  const std::string name = PrefixedAttributeName(prefix, W::kReverse);
  // The setter runs even when the attribute is missing, so any earlier reversed state is cleared.
  object.SetReverse(AttributeEquals(attributes, name.c_str(), W::kTrue));
  return AddLabelledCompanion(factory, attributes, name, "normal;reverse", object, &DataModel::IReverse::IsReverse,
                              &DataModel::IReverse::SetReverse, &object.GetReverseChangedEvent());
}

bool ReadEnabledAttribute(CSkinModelFactory& factory, Core::IEnable& object, const IConstNamedAttributes& attributes,
                          const char* prefix) {
  const std::string name = PrefixedAttributeName(prefix, W::kEnabled);
  // The comparison is negated so that a missing attribute, or a text such as "no", leaves the
  // object enabled.
  object.SetEnabled(!AttributeEquals(attributes, name.c_str(), W::kFalse));
  return AddLabelledCompanion(factory, attributes, name, "disabled;enabled", object, &Core::IEnable::IsEnabled,
                              &Core::IEnable::SetEnabled, &object.GetEnabledChangedEvent());
}

bool ReadModeAttribute(CSkinModelFactory& factory, DataModel::IDiffMode& object,
                       const IConstNamedAttributes& attributes) {
  object.SetDiffMode(AttributeEquals(attributes, W::kMode, W::kDiff));
  return AddLabelledCompanion(factory, attributes, W::kMode, "normal;diff", object, &DataModel::IDiffMode::IsDiffMode,
                              &DataModel::IDiffMode::SetDiffMode, nullptr);
}

bool ReadTimeAttribute(CSkinModelFactory& factory, Core::IRefreshTime& object, const IConstNamedAttributes& attributes,
                       const char* name) {
  const char* attribute = name != nullptr ? name : W::kRefreshTimeMs;
  // Read before the setter below, because it serves twice: as the fallback for a missing attribute
  // and as the companion's default. An object at 40 with an attribute of 100 runs at 100, while
  // the companion's default stays 40.
  const int before = object.GetRefreshTime();
  object.SetRefreshTime(GetIntAttribute(attributes, attribute, before));
  std::string id;
  int mask = 0;
  if (!FindCompanion(factory, attributes, attribute, id, mask)) return true;
  // The bounds 0 and 1000000 describe the companion only. The attribute's own value went to the
  // object above without being compared with them.
  const CParamInfo info(DataModel::Objects::kParamTypeInteger, 0, 1000000, before, id.c_str(), "ms", nullptr, nullptr,
                        nullptr);
  auto* wrapper = DataModel::MakeCaptureValueWrapper(&object, info, &Core::IRefreshTime::GetRefreshTime,
                                                     &Core::IRefreshTime::SetRefreshTime);
  return factory.GetModel().AddDisconnectableParam(id.c_str(), wrapper, mask, 1);
}

DataModel::Objects::MuxFunction ParseMuxFunction(const IConstNamedAttributes& attributes) {
  // An unknown word gives null here, which the mean replaces, so callers can install the result
  // without a test.
  DataModel::Objects::MuxFunction function =
      DataModel::Objects::FindMuxFunction(attributes.GetAttribute(W::kMuxFunction));
  return function != nullptr ? function : &DataModel::Objects::MuxMean;
}

// Reads the same attribute as ParseMuxFunction but knows other words: "max" gives null here.
Math::TNFunctionsAggregate<Math::IFunction>* ParseCurveOperation(const IConstNamedAttributes& attributes) {
  if (AttributeEquals(attributes, W::kMuxFunction, "+")) return new Math::CFunctionsSum;
  if (AttributeEquals(attributes, W::kMuxFunction, "-")) return new Math::CFunctionsDifference;
  if (AttributeEquals(attributes, W::kMuxFunction, "*")) return new Math::CFunctionsProduct;
  if (AttributeEquals(attributes, W::kMuxFunction, "/")) return new Math::CFunctionsDivision;
  return nullptr;
}

}  // namespace AppEngine
}  // namespace Pollux
