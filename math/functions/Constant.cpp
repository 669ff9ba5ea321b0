/*
 * Saves and loads the single number of a constant through the helpers shared with the constant
 * curve and surface, so all three use one record form.
 */
#include "math/functions/Constant.h"

#include "math/functions/ConstantFunction.h"

#include "core/serialization/DataStream.h"
#include "core/serialization/ObjectFactory.h"

namespace Pollux {
namespace Math {

bool CConstant::Serialize(Serialization::IWriteDataStream& stream) const { return WriteConstantValue(stream, m_value); }

bool CConstant::DeSerialize(Serialization::IReadDataStream& stream) { return ReadConstantValue(stream, m_value); }

}  // namespace Math

template class Runtime::TStaticFactory<Math::CConstant, Math::IConstant>;

}  // namespace Pollux
