// Linear magnitude to decibels within [mindB, maxdB]: 20 log10(x) for
// positive x, mindB for zero, negative or NaN input, and maxdB winning when
// the bounds cross. Saved as the doubles "mindB" and "maxdB"; a complete
// stream without one sets it to 0 and fails, an incremental one keeps it.
#pragma once

#include "core/serialization/ObjectFactory.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

class CTodBFunction : public virtual Math::IFunction {
 public:
  static const char* ClassId() { return "{999F366A-274C-4bd8-9E5A-B14A2865C500}"; }

  explicit CTodBFunction(double mindB = -200.0, double maxdB = 200.0) : m_mindB(mindB), m_maxdB(maxdB) {}
  CTodBFunction(const CTodBFunction&) = default;
  CTodBFunction& operator=(const CTodBFunction&) = default;

  double GetMindB() const { return m_mindB; }
  double GetMaxdB() const { return m_maxdB; }

  double Evaluate(double x) const override;
  Math::IFunction* Clone() const override { return new CTodBFunction(*this); }
  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  double m_mindB;
  double m_maxdB;
};

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio

// Registered at start-up by the library (see TodBFunction.cpp).
extern template class Runtime::TStaticFactory<Audio::DSP::Algorithm::CTodBFunction, Math::IFunction>;

}  // namespace Pollux
