// A custom property value that depends on the sample rate: the instance sets
// its rate whenever it stores the value or the rate changes.
#pragma once

#include "dsp/filters/DynamicPropertyValue.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

class ISampleRateDependentValue {
 public:
  static const char* InterfaceId() { return "{574C8AD2-6323-4f69-8F26-2E156B5F914C}"; }
  virtual double GetSampleRate() const = 0;
  virtual void SetSampleRate(double rate) = 0;
  virtual ~ISampleRateDependentValue() {}
};

// Gives value the rate when it answers the interface with another rate;
// true when it changed.
inline bool ApplySampleRate(DataModel::Objects::IDynamicPropertyValue& value, double rate) {
  auto* dependent =
      static_cast<ISampleRateDependentValue*>(value.GetProperty(ISampleRateDependentValue::InterfaceId()));
  if (dependent == nullptr || dependent->GetSampleRate() == rate) return false;
  dependent->SetSampleRate(rate);
  return true;
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
