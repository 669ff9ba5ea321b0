#pragma once

#include "core/containers/DynamicVector.h"
#include "core/serialization/ObjectFactory.h"
#include "math/functions/FunctionInterfaces.h"
#include "math/tables/SweepRing.h"

namespace Pollux {
namespace Math {

// The history of a curve over time, kept in a power-of-two ring of timed
// copies of the curve. As a surface, f(t, x) is the curve t seconds before the
// newest one (t <= 0) at x, interpolated linearly between the two neighbouring
// curves; the default function outside the history, the newest curve for
// t >= 0.
class CSweptCurvesFunction : public virtual IBinaryFunction {
 public:
  static const char* ClassId() { return "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}"; }

  // An empty ring and a constant 0 default function.
  CSweptCurvesFunction();
  CSweptCurvesFunction(const CSweptCurvesFunction& other);
  ~CSweptCurvesFunction() override;

  // Sizes the ring (n rounded up to a power of two, see CSweepRing) and
  // destroys every recorded curve.
  void SetCapacity(int n);
  void SetDuration(double seconds) { m_ring.SetDuration(seconds); }
  double GetDuration() const { return m_ring.GetDuration(); }
  // Keeps a clone of the function (a constant 0 for none).
  void SetDefaultFunction(const IFunction* function);
  const IFunction& GetDefaultFunction() const { return *m_defaultFunction; }
  // No ring any more: SetCapacity again before adding curves.
  void Clear();
  // Shifts every point so that the newest is at time t.
  void SetNewestTime(double t) { m_ring.SetNewestTime(t); }

  // Records a clone of the function at time (seconds); false, and nothing
  // changes, when the ring is not sized, time does not come after the
  // newest point or there is no function.
  bool AddCurve(double time, const IFunction* function);

  int GetCapacity() const { return m_ring.GetSize(); }
  int GetPointsCount() const { return m_ring.GetPointsCount(); }
  int GetCurrentIndex() const { return m_ring.GetCurrentIndex(); }

  double Evaluate(double t, double x) const override;
  IBinaryFunction* Clone() const override;
  const char* GetClassId() const override { return ClassId(); }

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // A ring that does not hold together discards the history and resets the
  // default function; the result is then whether the reader is incremental.
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  CSweptCurvesFunction& operator=(const CSweptCurvesFunction&) = delete;

  typedef Core::TDynamicVector<IFunction*, Core::CStepGrowthStrategy, Core::TMemoryCopier<IFunction*>> CurveVector;

  void DestroyCurves(int first);
  void ResetDefaultFunction();
  // A recorded curve, or the default function where none was recorded.
  const IFunction& CurveAt(int place) const;

  IFunction* m_defaultFunction;
  CurveVector m_curves;
  CSweepRing m_ring;
};

}  // namespace Math

// Registered at start-up by the library (see SweptCurvesFunction.cpp).
extern template class Runtime::TStaticFactory<Math::CSweptCurvesFunction, Math::IBinaryFunction>;

}  // namespace Pollux
