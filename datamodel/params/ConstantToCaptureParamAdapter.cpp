/*
 * Builds the read-only parameter around a constant.
 */
#include "datamodel/params/ConstantToCaptureParamAdapter.h"

#include "math/functions/Constant.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant* constant, bool owned)
    : m_constant(constant, owned) {
  // Keeps m_constant non-null, since GetValue dereferences it without a check.
  if (constant == nullptr) m_constant.Set(new Math::CConstant(0.0), true);
}

// The captured flag and listeners are not carried over; a copy starts ungrabbed.
CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter& other)
    : m_description(other.m_description), m_constant(other.m_constant) {}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
