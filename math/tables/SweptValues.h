#pragma once

#include "core/containers/DynamicVector.h"
#include "core/serialization/ObjectFactory.h"
#include "math/functions/FunctionInterfaces.h"
#include "math/tables/SweepRing.h"

namespace Pollux {
namespace Math {

// The history of one number over time, kept in a power-of-two ring of timed
// points. As a function, f(t) is the value t seconds before the newest point
// (t <= 0), interpolated linearly between the points; the default value
// outside the history, the newest value for t >= 0.
class CSweptValues : public virtual IFunction {
 public:
  static const char* ClassId() { return "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}"; }

  CSweptValues();
  CSweptValues(const CSweptValues& other);
  ~CSweptValues() override;

  // Sizes the ring (n rounded up to a power of two, see CSweepRing) and
  // forgets every point.
  void SetCapacity(int n);
  void SetDuration(double seconds) { m_ring.SetDuration(seconds); }
  double GetDuration() const { return m_ring.GetDuration(); }
  void SetDefaultValue(double value) { m_defaultValue = value; }
  double GetDefaultValue() const { return m_defaultValue; }
  // No ring any more: SetCapacity again before adding points.
  void Clear();
  // Shifts every point so that the newest is at time t.
  void SetNewestTime(double t) { m_ring.SetNewestTime(t); }

  // Records the value at time (seconds); false, and nothing changes, when
  // the ring is not sized or time does not come after the newest point.
  bool AddPoint(double time, double value);

  int GetCapacity() const { return m_ring.GetSize(); }
  int GetPointsCount() const { return m_ring.GetPointsCount(); }
  int GetCurrentIndex() const { return m_ring.GetCurrentIndex(); }
  double GetPointsPerSecond() const { return m_ring.GetPointsPerSecond(); }

  double Evaluate(double t) const override;
  IFunction* Clone() const override;
  const char* GetClassId() const override { return ClassId(); }

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // A ring that does not hold together (sizes, mask, point count, newest
  // place) discards the history; the result is then whether the reader is
  // incremental.
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  CSweptValues& operator=(const CSweptValues&) = delete;

  double m_defaultValue;
  Core::TDynamicVector<double> m_values;
  CSweepRing m_ring;
};

}  // namespace Math

// Registered at start-up by the library (see SweptValues.cpp).
extern template class Runtime::TStaticFactory<Math::CSweptValues, Math::IFunction>;

}  // namespace Pollux
