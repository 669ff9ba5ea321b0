/*
 * Stores a parameter's value within its range before raising its events, and exposes a read-only
 * parameter through a dynamic object.
 */
#include "datamodel/capture/CaptureParam.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

void CCaptureParam::SetValue(double value) {
  double v = value;
  const double min = m_info.GetMin();
  if (min > v) v = min;
  const double max = m_info.GetMax();
  if (v > max) v = max;
  // NaN passes both clamps and equals nothing, so this form counts it as a change.
  if (!(v == m_value)) {
    m_value = v;
    m_valueChanged.Notify();
  }
  m_valueSet.Notify();
}

Runtime::CDynamicObject* MakeDynamicObjectForParam(IConstCaptureParam* param) {
  auto* object = new Runtime::CDynamicObject;
  Core::IValueChangedEventProvider* events = param;
  object->AddObjectProperty(events, false, InterfaceIdOf<Core::IValueChangedEventProvider>());
  object->AddObjectProperty(param, false, InterfaceIdOf<IConstCaptureParam>());
  return object;
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
