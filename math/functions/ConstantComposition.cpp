/*
 * Handles construction, saving and loading of a constant passed through a curve, keeping both
 * members non-null because GetValue dereferences them unchecked. Nulls from a caller or a stream
 * are replaced in FillEmptyMembers, the last step before either path finishes.
 */
#include "math/functions/ConstantComposition.h"

#include "core/serialization/DataStream.h"
#include "core/serialization/ObjectFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "math/functions/Constant.h"
#include "math/functions/LibraryFunction.h"
#include "math/functions/OwnershipWithCloneTypeDeSerializer.h"

namespace Pollux {
namespace Math {

namespace {
IFunction& SharedIdentity() { return TFunction<&FunctionsLibrary::Identity>::GetInstance(); }
}  // namespace

CConstantComposition::CConstantComposition()
    : m_function(SharedIdentity().Clone(), true), m_constFunction(new CConstant(0.0), true) {}

CConstantComposition::CConstantComposition(const IFunction* function, const IConstant* constFunction, bool owned)
    : m_function(function, owned), m_constFunction(constFunction, owned) {
  FillEmptyMembers();
}

// A record of a null member (only a damaged state holds one) must not leave
// the composition unusable.
void CConstantComposition::FillEmptyMembers() {
  if (!m_function.Get()) m_function.Set(&SharedIdentity(), false);
  // The curve default is a borrowed shared object, but the constant default is a new object each
  // time, so it has to be owned or it would leak.
  if (!m_constFunction.Get()) m_constFunction.Set(new CConstant(0.0), true);
}

bool CConstantComposition::Serialize(Serialization::IWriteDataStream& stream) const {
  const bool function = Serialization::SerializeTypedObject(stream, "function", m_function.Get());
  // Written whether or not the first record succeeded; the result is true only if both were.
  const bool constant = Serialization::SerializeTypedObject(stream, "constFunction", m_constFunction.Get());
  return function && constant;
}

bool CConstantComposition::DeSerialize(Serialization::IReadDataStream& stream) {
  Serialization::TOwnershipWithCloneTypeDeSerializer<IFunction> functionReader(m_function);
  const bool function = stream.ReadObject("function", functionReader);
  // Example: an incremental stream with only "constFunction" leaves the curve as it was, yet the
  // call returns false because the result needs both reads.
  if (!function && !stream.IsIncremental()) m_function.Set(&SharedIdentity(), false);

  Serialization::TOwnershipWithCloneTypeDeSerializer<IConstant> constantReader(m_constFunction);
  const bool constant = stream.ReadObject("constFunction", constantReader);
  if (!constant && !stream.IsIncremental()) m_constFunction.Set(new CConstant(0.0), true);

  FillEmptyMembers();
  return function && constant;
}

}  // namespace Math

template class Runtime::TStaticFactory<Math::CConstantComposition, Math::IConstant>;

}  // namespace Pollux
