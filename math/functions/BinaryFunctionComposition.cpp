/*
 * Keeps both members of the composition non-null through construction and loading, because
 * Evaluate and the getters dereference them without a test. The constructor that takes pointers
 * and DeSerialize both end in FillEmptyMembers, which puts the shared defaults in place of nulls.
 * Serialize and DeSerialize use the same two record names in the same order.
 */
#include "math/functions/BinaryFunctionComposition.h"

#include "core/serialization/DataStream.h"
#include "core/serialization/ObjectFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "math/functions/LibraryFunction.h"
#include "math/functions/OwnershipWithCloneTypeDeSerializer.h"

namespace Pollux {
namespace Math {

namespace {
// Both defaults are shared instances, so they are always set with owned false; a member that owned
// one would destroy it for its other users.
IFunction& SharedIdentity() { return TFunction<&FunctionsLibrary::Identity>::GetInstance(); }
IBinaryFunction& SharedAverage() { return TBinaryFunction<&FunctionsLibrary::Average>::GetInstance(); }
}  // namespace

CBinaryFunctionComposition::CBinaryFunctionComposition()
    : m_function(&SharedIdentity(), false), m_binaryFunction(&SharedAverage(), false) {}

CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction,
                                                       bool owned)
    : m_function(function, owned), m_binaryFunction(binaryFunction, owned) {
  FillEmptyMembers();
}

// A record of a null member (only a damaged state holds one) must not leave
// the composition unusable.
void CBinaryFunctionComposition::FillEmptyMembers() {
  if (!m_function.Get()) m_function.Set(&SharedIdentity(), false);
  if (!m_binaryFunction.Get()) m_binaryFunction.Set(&SharedAverage(), false);
}

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream& stream) const {
  const bool function = Serialization::SerializeTypedObject(stream, "function", m_function.Get());
  // Read into its own variable so that this record is written even when the first one failed; a
  // single && expression would skip it.
  const bool binary = Serialization::SerializeTypedObject(stream, "binaryFunction", m_binaryFunction.Get());
  return function && binary;
}

bool CBinaryFunctionComposition::DeSerialize(Serialization::IReadDataStream& stream) {
  const bool incremental = stream.IsIncremental();
  Serialization::TOwnershipWithCloneTypeDeSerializer<IFunction> functionReader(m_function);
  const bool function = stream.ReadObject("function", functionReader);
  // Example: a complete stream holding only "binaryFunction" sets this member to Identity and
  // returns false, while an incremental one leaves the member alone and returns true.
  if (!function && !incremental) m_function.Set(&SharedIdentity(), false);

  Serialization::TOwnershipWithCloneTypeDeSerializer<IBinaryFunction> binaryReader(m_binaryFunction);
  const bool binary = stream.ReadObject("binaryFunction", binaryReader);
  if (!binary && !incremental) m_binaryFunction.Set(&SharedAverage(), false);

  FillEmptyMembers();
  return (function && binary) || incremental;
}

}  // namespace Math

template class Runtime::TStaticFactory<Math::CBinaryFunctionComposition, Math::IBinaryFunction>;

}  // namespace Pollux
