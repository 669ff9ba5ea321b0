#pragma once

#include "core/serialization/ObjectFactory.h"
#include <vector>

#include "math/functions/DirectFunction.h"
#include "math/functions/FunctionCall.h"
#include "math/functions/FunctionProgram.h"
#include "math/functions/FunctionsAggregate.h"

namespace Pollux {
namespace Math {

// Feeds x through the slots one after another, first slot first, skipping
// empty slots: no slot gives x.
class CFunctionsComposition : public TNFunctionsAggregate<IFunction>, public IDirectFunction {
 public:
  static const char* ClassId() { return "{C6B18AB7-10C4-46c3-975E-91255060ECA9}"; }

  explicit CFunctionsComposition(int count = 0, bool owned = false) : TNFunctionsAggregate<IFunction>(count, owned) {
    BindCalls();
  }
  CFunctionsComposition(const CFunctionsComposition& other) : TNFunctionsAggregate<IFunction>(other) { BindCalls(); }

  TNFunctionsAggregate<IFunction>* CloneAggregate() const override { return new CFunctionsComposition(*this); }
  const char* GetClassId() const override { return ClassId(); }

  double Evaluate(double x) const override {
    return m_program.IsKnownCurrent() ? m_program.Run(x) : EvaluateChecked(x);
  }
  bool GetDirectCall(IDirectFunction::Call& call, const void*& object) const override;
  // Counts the changes of slots (see FunctionProgram.h).
  const unsigned& GetRevision() const { return m_revision; }

 protected:
  void OnFunctionsChanged() override { BindCalls(); }

 private:
  // One call for each slot that holds a function, in slot order.
  void BindCalls();
  // The program when it is still current, else through the slots one by
  // one.
  double EvaluateChecked(double x) const;
  double EvaluateSlots(double x) const;
  static double DirectCall(const void* object, double x);

  std::vector<CFunctionCall> m_calls;
  CFunctionProgram m_program;
  unsigned m_revision = 0;
};

}  // namespace Math

extern template class Runtime::TStaticFactory<Math::CFunctionsComposition, Math::IFunction>;

}  // namespace Pollux
