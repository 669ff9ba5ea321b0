/*
 * Holds the storage code of the constant classes and the shared unit and zero curves. Curve and
 * surface both delegate to WriteConstantValue and ReadConstantValue, so the rule for a missing
 * number lives in one place.
 */
#include "math/functions/ConstantFunction.h"

#include "core/serialization/DataStream.h"
#include "core/serialization/ObjectFactory.h"

namespace Pollux {
namespace Math {

bool WriteConstantValue(Serialization::IWriteDataStream& stream, double value) {
  return stream.WriteDouble("value", value);
}

bool ReadConstantValue(Serialization::IReadDataStream& stream, double& value) {
  if (stream.ReadDouble("value", value)) return true;
  // This test must come before the reset. With 3.5 stored and no "value" item, an incremental read
  // keeps 3.5 and returns true; a complete read stores 0 and returns false.
  if (stream.IsIncremental()) return true;
  value = 0.0;
  return false;
}

bool CConstantFunction::Serialize(Serialization::IWriteDataStream& stream) const {
  return WriteConstantValue(stream, m_value);
}

bool CConstantFunction::DeSerialize(Serialization::IReadDataStream& stream) {
  return ReadConstantValue(stream, m_value);
}

IFunction& GetUnitFunction() {
  static CConstantFunction unit(1.0);
  return unit;
}

IFunction& GetZeroFunction() {
  static CConstantFunction zero(0.0);
  return zero;
}

bool CConstantBinaryFunction::Serialize(Serialization::IWriteDataStream& stream) const {
  return WriteConstantValue(stream, m_value);
}

bool CConstantBinaryFunction::DeSerialize(Serialization::IReadDataStream& stream) {
  return ReadConstantValue(stream, m_value);
}

}  // namespace Math

template class Runtime::TStaticFactory<Math::CConstantFunction, Math::IFunction>;
template class Runtime::TStaticFactory<Math::CConstantBinaryFunction, Math::IBinaryFunction>;

}  // namespace Pollux
