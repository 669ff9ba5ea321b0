#pragma once

#include "core/serialization/ObjectFactory.h"
#include "core/objects/Ownership.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Math {

// A constant fed through a curve: function(constFunction). Saved as the
// typed-object records "function" and "constFunction". Copies hold clones of
// both members.
class CConstantComposition : public virtual IConstant {
 public:
  static const char* ClassId() { return "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}"; }

  // A clone of Identity applied to a constant 0, both owned.
  CConstantComposition();
  // A null member takes its default (the shared Identity, a constant 0).
  CConstantComposition(const IFunction* function, const IConstant* constFunction, bool owned);
  CConstantComposition(const CConstantComposition& other) = default;
  CConstantComposition& operator=(const CConstantComposition&) = delete;

  const IFunction& GetFunction() const { return *m_function.Get(); }
  const IConstant& GetConstFunction() const { return *m_constFunction.Get(); }

  double GetValue() const override { return m_function->Evaluate(m_constFunction->GetValue()); }
  IConstant* Clone() const override { return new CConstantComposition(*this); }
  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // Fails whenever a record cannot be read, also from an incremental stream.
  // A complete stream without a record gives the member its default.
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  void FillEmptyMembers();

  Core::TOwnershipWithClone<const IFunction> m_function;
  Core::TOwnershipWithClone<const IConstant> m_constFunction;
};

}  // namespace Math

extern template class Runtime::TStaticFactory<Math::CConstantComposition, Math::IConstant>;

}  // namespace Pollux
