/*
 * Wraps a lookup table as an IFunction, so that code working through that interface can evaluate,
 * clone and save it without knowing the element type or the interpolation. The template passes
 * evaluation and serialization on to the table it holds, and the typedefs fix six combinations of
 * element type and interpolator. The specialised ids and extern factories at the end belong to
 * those six.
 */
#pragma once

// A sampled curve: a function object whose value is the lookup of its table.
// Saved as the object item "table" (the table's "min", "max", "valuesCount"
// and "values").

#include "core/serialization/DataStream.h"
#include "core/containers/LookupTable.h"
#include "core/serialization/LookupTableSerializer.h"
#include "core/serialization/ObjectFactory.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Math {

// Table has to offer ElementType, FillFunction, Lookup, a copy constructor and a constructor
// taking count, fill, min and max.
template <class Table>
class TLUTFunction : public virtual IFunction {
 public:
  typedef Table TableType;
  typedef typename Table::ElementType T;

  // Defined for each of the six registered tables.
  static const char* ClassId();

  // With no arguments the table gets count 0, no fill function and the range 0 to 0, a state
  // DeSerialize can then read into.
  explicit TLUTFunction(int count = 0, typename Table::FillFunction fill = nullptr, T min = T(0), T max = T(0))
      : m_table(count, fill, min, max) {}
  TLUTFunction(const TLUTFunction& other) : m_table(other.m_table) {}

  Table& GetTable() { return m_table; }
  const Table& GetTable() const { return m_table; }

  double Evaluate(double x) const override { return m_table.Lookup(x); }
  // The caller owns the returned object.
  IFunction* Clone() const override { return new TLUTFunction(*this); }
  const char* GetClassId() const override { return ClassId(); }

  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    Serialization::TLookupTableSerializer<Table> serializer(m_table);
    return stream.WriteObject("table", serializer);
  }
  // Reads straight into m_table, so the earlier table is not kept aside for a failed read.
  bool DeSerialize(Serialization::IReadDataStream& stream) override {
    Serialization::TLookupTableDeSerializer<Table> deserializer(m_table);
    return stream.ReadObject("table", deserializer);
  }

 private:
  Table m_table;
};

typedef TLUTFunction<Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>> CFloatNearestLUTFunction;
typedef TLUTFunction<Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>> CFloatLinearLUTFunction;
typedef TLUTFunction<Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>
    CFloatSplineLUTFunction;
typedef TLUTFunction<Core::TLookupTable<double, Core::TNearestInterpolator<double, double>>> CDoubleNearestLUTFunction;
typedef TLUTFunction<Core::TLookupTable<double, Core::TLinearInterpolator<double, double>>> CDoubleLinearLUTFunction;
typedef TLUTFunction<Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>>
    CDoubleSplineLUTFunction;

// These specialisations must be declared before anything uses ClassId for the type. The template
// itself has no body for it, so a further table type needs its own declaration here and a
// definition.
template <>
const char* CFloatNearestLUTFunction::ClassId();
template <>
const char* CFloatLinearLUTFunction::ClassId();
template <>
const char* CFloatSplineLUTFunction::ClassId();
template <>
const char* CDoubleNearestLUTFunction::ClassId();
template <>
const char* CDoubleLinearLUTFunction::ClassId();
template <>
const char* CDoubleSplineLUTFunction::ClassId();

}  // namespace Math

extern template class Runtime::TStaticFactory<Math::CFloatNearestLUTFunction, Math::IFunction>;
extern template class Runtime::TStaticFactory<Math::CFloatLinearLUTFunction, Math::IFunction>;
extern template class Runtime::TStaticFactory<Math::CFloatSplineLUTFunction, Math::IFunction>;
extern template class Runtime::TStaticFactory<Math::CDoubleNearestLUTFunction, Math::IFunction>;
extern template class Runtime::TStaticFactory<Math::CDoubleLinearLUTFunction, Math::IFunction>;
extern template class Runtime::TStaticFactory<Math::CDoubleSplineLUTFunction, Math::IFunction>;

}  // namespace Pollux
