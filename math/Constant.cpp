/*
 * Stores a constant as its value alone, through the shared constant-value helpers, and
 * instantiates the static factory that pairs CConstant with IConstant.
 */
#include "math/Constant.h"

#include "math/ConstantFunction.h"

#include "core/DataStream.h"
#include "core/ObjectFactory.h"

namespace Pollux {
namespace Math {

bool CConstant::Serialize(Serialization::IWriteDataStream& stream) const { return WriteConstantValue(stream, m_value); }

bool CConstant::DeSerialize(Serialization::IReadDataStream& stream) { return ReadConstantValue(stream, m_value); }

}  // namespace Math

template class Runtime::TStaticFactory<Math::CConstant, Math::IConstant>;

}  // namespace Pollux
