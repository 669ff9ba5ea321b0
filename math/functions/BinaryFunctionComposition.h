#pragma once

#include "core/serialization/ObjectFactory.h"
#include "core/objects/Ownership.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Math {

// A surface fed through a curve: function(binaryFunction(x, y)). Saved as the
// typed-object records "function" and "binaryFunction". Copies hold clones of
// both members.
class CBinaryFunctionComposition : public virtual IBinaryFunction {
 public:
  static const char* ClassId() { return "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}"; }

  // The shared Identity applied to the shared Average, borrowed.
  CBinaryFunctionComposition();
  // A null member takes its default (the shared Identity, the shared Average).
  CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction, bool owned);
  CBinaryFunctionComposition(const CBinaryFunctionComposition& other) = default;
  CBinaryFunctionComposition& operator=(const CBinaryFunctionComposition&) = delete;

  const IFunction& GetFunction() const { return *m_function.Get(); }
  const IBinaryFunction& GetBinaryFunction() const { return *m_binaryFunction.Get(); }

  double Evaluate(double x, double y) const override { return m_function->Evaluate(m_binaryFunction->Evaluate(x, y)); }
  IBinaryFunction* Clone() const override { return new CBinaryFunctionComposition(*this); }
  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // A complete stream without a record gives the member its default and
  // fails; an incremental stream without one keeps it and succeeds.
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  void FillEmptyMembers();

  Core::TOwnershipWithClone<const IFunction> m_function;
  Core::TOwnershipWithClone<const IBinaryFunction> m_binaryFunction;
};

}  // namespace Math

extern template class Runtime::TStaticFactory<Math::CBinaryFunctionComposition, Math::IBinaryFunction>;

}  // namespace Pollux
