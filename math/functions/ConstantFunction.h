#pragma once

#include "core/serialization/ObjectFactory.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Math {

// The one stored number of a constant, saved as the double item "value". A
// complete stream without it sets 0 and fails; an incremental one keeps the
// number and succeeds.
bool WriteConstantValue(Serialization::IWriteDataStream& stream, double value);
bool ReadConstantValue(Serialization::IReadDataStream& stream, double& value);

// A curve that returns one stored value for every x. Serialised as the double
// item "value".
class CConstantFunction : public virtual IFunction {
 public:
  static const char* ClassId() { return "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}"; }

  explicit CConstantFunction(double value = 0.0) : m_value(value) {}
  CConstantFunction(const CConstantFunction& other) : m_value(other.m_value) {}

  void SetValue(double value) { m_value = value; }
  double GetValue() const { return m_value; }
  void Assign(const CConstantFunction& other) { m_value = other.m_value; }

  double Evaluate(double) const override { return m_value; }
  IFunction* Clone() const override { return new CConstantFunction(*this); }
  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // A complete stream without "value" sets 0 and fails; an incremental one
  // keeps the value and succeeds.
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  double m_value;
};

// Shared curves of the values 1.0 and 0.0, for slots that borrow a unit or a
// zero curve. Built on first use (thread-safe) and destroyed at exit; callers
// never destroy or change them.
IFunction& GetUnitFunction();
IFunction& GetZeroFunction();

// A surface that returns one stored value for every (x, y); the same form.
class CConstantBinaryFunction : public virtual IBinaryFunction {
 public:
  static const char* ClassId() { return "{D21815E0-885C-4996-B493-90E08E953055}"; }

  explicit CConstantBinaryFunction(double value = 0.0) : m_value(value) {}
  CConstantBinaryFunction(const CConstantBinaryFunction& other) : m_value(other.m_value) {}

  void SetValue(double value) { m_value = value; }
  double GetValue() const { return m_value; }
  void Assign(const CConstantBinaryFunction& other) { m_value = other.m_value; }

  double Evaluate(double, double) const override { return m_value; }
  IBinaryFunction* Clone() const override { return new CConstantBinaryFunction(*this); }
  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  double m_value;
};

}  // namespace Math

// Registered at start-up by the library (see ConstantFunction.cpp).
extern template class Runtime::TStaticFactory<Math::CConstantFunction, Math::IFunction>;
extern template class Runtime::TStaticFactory<Math::CConstantBinaryFunction, Math::IBinaryFunction>;

}  // namespace Pollux
