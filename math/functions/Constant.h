#pragma once

#include "core/serialization/ObjectFactory.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Math {

// A constant holding one value: the leaf of constant formulas. Serialised as
// the double item "value".
class CConstant : public virtual IConstant {
 public:
  static const char* ClassId() { return "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}"; }

  explicit CConstant(double value = 0.0) : m_value(value) {}
  CConstant(const CConstant& other) : m_value(other.m_value) {}

  void SetValue(double value) { m_value = value; }

  double GetValue() const override { return m_value; }
  IConstant* Clone() const override { return new CConstant(*this); }
  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // A complete stream without "value" sets 0 and fails; an incremental one
  // keeps the value and succeeds.
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  double m_value;
};

}  // namespace Math

extern template class Runtime::TStaticFactory<Math::CConstant, Math::IConstant>;

}  // namespace Pollux
