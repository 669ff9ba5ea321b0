#pragma once

#include "core/serialization/ObjectFactory.h"
#include "math/functions/FunctionsAggregate.h"

namespace Pollux {
namespace Math {

// Feeds x through the slots one after another, first slot first, skipping
// empty slots: no slot gives x.
class CFunctionsComposition : public TNFunctionsAggregate<IFunction> {
 public:
  static const char* ClassId() { return "{C6B18AB7-10C4-46c3-975E-91255060ECA9}"; }

  explicit CFunctionsComposition(int count = 0, bool owned = false) : TNFunctionsAggregate<IFunction>(count, owned) {}
  CFunctionsComposition(const CFunctionsComposition& other) : TNFunctionsAggregate<IFunction>(other) {}

  TNFunctionsAggregate<IFunction>* CloneAggregate() const override { return new CFunctionsComposition(*this); }
  const char* GetClassId() const override { return ClassId(); }

  double Evaluate(double x) const override {
    double value = x;
    for (int i = 0; i < m_functions.size; ++i)
      if (m_functions[i]) value = m_functions[i]->Evaluate(value);
    return value;
  }
};

}  // namespace Math

extern template class Runtime::TStaticFactory<Math::CFunctionsComposition, Math::IFunction>;

}  // namespace Pollux
