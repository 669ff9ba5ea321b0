// Building blocks of a published property: its description and the wrapper
// that joins the description to a getter and a setter of the live object.
// CSkinUIElementsHandler::PublishParam and PublishConstParam register the
// result, and only for ids the skin refers to.
//
// Writes through a published property are limited here to the description's
// range, and a NaN writes nothing: the wrappers leave limits to the owner,
// and the owners (layout cells, widgets) take any int or float, so a link
// could otherwise give a cell a negative width or a margin beyond the range
// the skin declared.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "datamodel/wrappers/CaptureValueWrapper.h"
#include "dsp/descriptions/ParamInfo.h"
#include "dsp/descriptions/StringInfo.h"
#include "dsp/valuetext/EnumToText.h"
#include "dsp/valuetext/ParamValueToText.h"

namespace Pollux {
namespace AppEngine {

using CParamWrapper = DataModel::TICaptureObjectWrapper<double, DataModel::Objects::IConstParamInfo>;
using CConstParamWrapper = DataModel::TIConstCaptureObjectWrapper<double, DataModel::Objects::IConstParamInfo>;
using CConstStringWrapper = DataModel::TIConstCaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>;

// The description of a published property: started as a real (type 2) with
// its default number text ("%.2f"), then given the name, the range, the text
// (owned; null keeps the default one), the default and the type.
DataModel::Objects::CParamInfo MakePropertyInfo(const char* name, int type, double minimum, double maximum,
                                                double defaultValue,
                                                DataModel::Objects::IParamValueToText* text = nullptr);
// "%.0f" in "{value}", without unit prefix.
DataModel::Objects::IParamValueToText* NewWholeNumberText();
// One label per value, from 0: "left;center;right".
DataModel::Objects::IParamValueToText* NewLabelsText(const char* labels);

// A writable wrapper whose writes are limited to its description's range;
// NaN writes nothing (not even the wrapper's own change notification).
template <class Base>
class TRangeLimitedWrapper : public Base {
 public:
  using Base::Base;

  void SetValue(double value) override {
    if (std::isnan(value)) return;
    const DataModel::Objects::IConstParamInfo& info = this->GetInfo();
    Base::SetValue(std::min(std::max(value, info.GetMin()), info.GetMax()));
  }
};

// The writable properties' creation functions: the wrapper creation
// functions with writes limited to the description's range.
template <class Owner, class Getter, class Setter>
CParamWrapper* MakeLimitedCaptureValueWrapper(Owner* owner, const DataModel::Objects::IConstParamInfo& info,
                                              Getter getter, Setter setter,
                                              Core::IEventProvider* sourceValueChanged = nullptr) {
  return DataModel::MakeCaptureValueWrapper<TRangeLimitedWrapper>(owner, info, getter, setter, nullptr, nullptr,
                                                                  sourceValueChanged);
}

// A writable property whose gesture is the owner's: capture and release
// call the owner's operations, and the owner's captured and released
// events are the property's.
template <class Owner, class Getter, class Setter, class CaptureOp, class ReleaseOp>
CParamWrapper* MakeLimitedCaptureWrapper(Owner* owner, const DataModel::Objects::IConstParamInfo& info, Getter getter,
                                         Setter setter, CaptureOp capture, ReleaseOp release,
                                         Core::IEventProvider* sourceValueChanged,
                                         Core::IEventProvider* sourceCaptured, Core::IEventProvider* sourceReleased) {
  return DataModel::MakeCaptureValueWrapper<TRangeLimitedWrapper>(owner, info, getter, setter, capture, release,
                                                                  sourceValueChanged, sourceCaptured, sourceReleased);
}

// A writable property over one int member of a structure the owner returns
// by value (a size, an offset): the setter gets the structure with only that
// member replaced.
template <class Owner, class S, class Getter, class Setter>
CParamWrapper* MakeLimitedSubStructWrapper(Owner* owner, const DataModel::Objects::IConstParamInfo& info,
                                           Getter getter, Setter setter, int (S::*memberGetter)() const,
                                           void (S::*memberSetter)(int),
                                           Core::IEventProvider* sourceValueChanged = nullptr) {
  return DataModel::MakeCaptureValueSubStructWrapper<TRangeLimitedWrapper>(
      owner, info, getter, setter, memberGetter, memberSetter, nullptr, nullptr, sourceValueChanged);
}

}  // namespace AppEngine
}  // namespace Pollux
