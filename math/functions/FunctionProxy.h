#pragma once

// Proxies: function objects that evaluate a target function which can be
// exchanged after the proxy was built into an expression. A proxy always has
// a target: without one it evaluates the shared Identity (curves) or the
// shared Average (surfaces), borrowed. Saved as the typed-object record
// "value"; copies hold a clone of the target.

#include "core/serialization/ObjectFactory.h"
#include "core/objects/Ownership.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Math {

class CFunctionProxy : public virtual IFunction {
 public:
  static const char* ClassId() { return "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}"; }

  explicit CFunctionProxy(const IFunction* target = nullptr, bool owned = false);
  CFunctionProxy(const CFunctionProxy& other) = default;
  CFunctionProxy& operator=(const CFunctionProxy&) = delete;

  const IFunction& GetTarget() const { return *m_value.Get(); }
  bool OwnsTarget() const { return m_value.IsOwned(); }
  // Retargets the proxy; a previously owned, different target is destroyed.
  // A null target means the shared default.
  void SetTarget(const IFunction* target, bool owned);

  double Evaluate(double x) const override { return m_value->Evaluate(x); }
  IFunction* Clone() const override { return new CFunctionProxy(*this); }
  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // A complete stream without a readable "value" leaves the shared default
  // and fails; an incremental one keeps the target and succeeds.
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  Core::TOwnershipWithClone<const IFunction> m_value;
};

class CBinaryFunctionProxy : public virtual IBinaryFunction {
 public:
  static const char* ClassId() { return "{3F409A8F-20F5-4531-80DA-99441215C125}"; }

  explicit CBinaryFunctionProxy(const IBinaryFunction* target = nullptr, bool owned = false);
  CBinaryFunctionProxy(const CBinaryFunctionProxy& other) = default;
  CBinaryFunctionProxy& operator=(const CBinaryFunctionProxy&) = delete;

  const IBinaryFunction& GetTarget() const { return *m_value.Get(); }
  bool OwnsTarget() const { return m_value.IsOwned(); }
  void SetTarget(const IBinaryFunction* target, bool owned);

  double Evaluate(double x, double y) const override { return m_value->Evaluate(x, y); }
  IBinaryFunction* Clone() const override { return new CBinaryFunctionProxy(*this); }
  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  Core::TOwnershipWithClone<const IBinaryFunction> m_value;
};

}  // namespace Math

extern template class Runtime::TStaticFactory<Math::CFunctionProxy, Math::IFunction>;
extern template class Runtime::TStaticFactory<Math::CBinaryFunctionProxy, Math::IBinaryFunction>;

}  // namespace Pollux
