#pragma once

// The older form of the circular table, kept so that saved states holding it
// still load: a float spline lookup-table function whose abscissa is shifted
// by offsetValue and wrapped once into [min, max]. Saved as the item "table"
// and the float item "offsetValue".

#include "core/serialization/DataStream.h"
#include "core/containers/LookupTable.h"
#include "core/serialization/ObjectFactory.h"
#include "math/tables/LUTFunction.h"

#include <limits>

namespace Pollux {
namespace Math {

template <class Table>
class TDeprecatedCircularLUTFunction : public TLUTFunction<Table> {
 public:
  typedef typename Table::ElementType T;

  static const char* ClassId();

  explicit TDeprecatedCircularLUTFunction(int count = 0, typename Table::FillFunction fill = nullptr, T min = T(0),
                                          T max = T(0))
      : TLUTFunction<Table>(count, fill, min, max) {}
  TDeprecatedCircularLUTFunction(const TDeprecatedCircularLUTFunction& other)
      : TLUTFunction<Table>(other), m_offsetValue(other.m_offsetValue) {}

  float GetOffsetValue() const { return m_offsetValue; }
  void SetOffsetValue(float offset) { m_offsetValue = offset; }

  // The table at x + offsetValue, less (max - min) once when that lies above
  // max; then as any lookup (NaN is min, clamped to the range).
  double Evaluate(double x) const override {
    const Table& table = this->GetTable();
    const T min = table.GetMin();
    const T max = table.GetMax();
    T y = ToElement(x) + T(m_offsetValue);
    if (y > max) y -= (max - min);
    return table.Lookup(y);
  }

  IFunction* Clone() const override { return new TDeprecatedCircularLUTFunction(*this); }
  const char* GetClassId() const override { return ClassId(); }

  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    const bool table = TLUTFunction<Table>::Serialize(stream);
    return stream.WriteFloat("offsetValue", m_offsetValue) && table;
  }
  // A missing "offsetValue" keeps the current one.
  bool DeSerialize(Serialization::IReadDataStream& stream) override {
    const bool table = TLUTFunction<Table>::DeSerialize(stream);
    const bool offset = stream.ReadFloat("offsetValue", m_offsetValue) || stream.IsIncremental();
    return table && offset;
  }

 private:
  // x in the element type; beyond its range an infinity of the same sign.
  static T ToElement(double x) {
    if (x > double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::infinity();
    if (x < double(std::numeric_limits<T>::lowest())) return -std::numeric_limits<T>::infinity();
    return static_cast<T>(x);
  }

  float m_offsetValue = 0.0f;
};

typedef TDeprecatedCircularLUTFunction<Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>
    CDeprecatedCircularLUTFunction;

template <>
const char* CDeprecatedCircularLUTFunction::ClassId();

}  // namespace Math

extern template class Runtime::TStaticFactory<Math::CDeprecatedCircularLUTFunction, Math::IFunction>;

}  // namespace Pollux
