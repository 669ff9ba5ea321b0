#pragma once

#include "core/objects/Capture.h"
#include "core/events/EventProvider.h"
#include "core/objects/DynamicObject.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/capture/CaptureValue.h"
#include "dsp/descriptions/ParamInfo.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// An observable, capturable parameter value with its own description. Its
// creator fills the description (GetParamInfo) and then sets the value;
// SetValue clamps to the description's range as it is at the call, and
// notifies value-changed only when the stored value changes (a NaN always
// does). The value-set event fires at every SetValue.
class CCaptureParam : public virtual TICaptureObject<double, IConstParamInfo>, public Core::CCapture {
 public:
  // A real-typed description with range 0 to 0; value 0.
  CCaptureParam() = default;
  CCaptureParam(const CCaptureParam&) = delete;
  CCaptureParam& operator=(const CCaptureParam&) = delete;

  CParamInfo& GetParamInfo() { return m_info; }
  const IConstParamInfo& GetInfo() const override { return m_info; }
  IConstParamInfo& GetInfo() override { return m_info; }

  double GetValue() const override { return m_value; }
  void SetValue(double value) override;
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetValueSetEvent() const { return m_valueSet; }

 private:
  CParamInfo m_info;
  double m_value = 0.0;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_valueSet;
};

// A new dynamic object (the caller owns it) standing for a read-only
// parameter: it answers, without owning anything, for the value-changed
// event provider and the read-only parameter interface. A null parameter
// gives entries holding null.
Runtime::CDynamicObject* MakeDynamicObjectForParam(IConstCaptureParam* param);

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
