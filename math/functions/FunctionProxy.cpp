#include "math/functions/FunctionProxy.h"

#include "core/serialization/DataStream.h"
#include "core/serialization/ObjectFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "math/functions/LibraryFunction.h"
#include "math/functions/OwnershipWithCloneTypeDeSerializer.h"

namespace Pollux {
namespace Math {

namespace {

const IFunction* DefaultTarget(const IFunction*) { return &TFunction<&FunctionsLibrary::Identity>::GetInstance(); }
const IBinaryFunction* DefaultTarget(const IBinaryFunction*) {
  return &TBinaryFunction<&FunctionsLibrary::Average>::GetInstance();
}

template <class I>
void Retarget(Core::TOwnershipWithClone<const I>& holder, const I* target, bool owned) {
  if (target)
    holder.Set(target, owned);
  else
    holder.Set(DefaultTarget(target), false);
}

// A null record (only a damaged state holds one) empties the holder: the
// proxy goes back to its default rather than evaluate nothing.
template <class I>
bool ReadTarget(Serialization::IReadDataStream& stream, Core::TOwnershipWithClone<const I>& holder) {
  Serialization::TOwnershipWithCloneTypeDeSerializer<I> reader(holder);
  bool result = stream.ReadObject("value", reader);
  if (!result && !stream.IsIncremental()) holder.Set(nullptr, false);
  if (!holder.Get()) Retarget<I>(holder, nullptr, false);
  return result || stream.IsIncremental();
}

}  // namespace

CFunctionProxy::CFunctionProxy(const IFunction* target, bool owned) { Retarget(m_value, target, owned); }

void CFunctionProxy::SetTarget(const IFunction* target, bool owned) { Retarget(m_value, target, owned); }

bool CFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const {
  return Serialization::SerializeTypedObject(stream, "value", m_value.Get());
}

bool CFunctionProxy::DeSerialize(Serialization::IReadDataStream& stream) { return ReadTarget(stream, m_value); }

CBinaryFunctionProxy::CBinaryFunctionProxy(const IBinaryFunction* target, bool owned) {
  Retarget(m_value, target, owned);
}

void CBinaryFunctionProxy::SetTarget(const IBinaryFunction* target, bool owned) { Retarget(m_value, target, owned); }

bool CBinaryFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const {
  return Serialization::SerializeTypedObject(stream, "value", m_value.Get());
}

bool CBinaryFunctionProxy::DeSerialize(Serialization::IReadDataStream& stream) { return ReadTarget(stream, m_value); }

}  // namespace Math

template class Runtime::TStaticFactory<Math::CFunctionProxy, Math::IFunction>;
template class Runtime::TStaticFactory<Math::CBinaryFunctionProxy, Math::IBinaryFunction>;

}  // namespace Pollux
