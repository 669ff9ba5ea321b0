#include "math/Constant.h"

#include "core/DataStream.h"
#include "core/ObjectFactory.h"

namespace Pollux {
namespace Math {

bool CConstant::Serialize(Serialization::IWriteDataStream& stream) const {
  return stream.WriteDouble("value", m_value);
}

bool CConstant::DeSerialize(Serialization::IReadDataStream& stream) {
  if (stream.ReadDouble("value", m_value)) return true;
  if (stream.IsIncremental()) return true;
  m_value = 0.0;
  return false;
}

}  // namespace Math

template class Runtime::TStaticFactory<Math::CConstant, Math::IConstant>;

}  // namespace Pollux
