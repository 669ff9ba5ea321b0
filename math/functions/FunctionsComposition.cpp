/*
 * Turns the slots into a flat list of bound calls and a compiled program each time they change.
 * Evaluation runs the program while it is current and otherwise passes the value through the calls
 * in order.
 */
#include "math/functions/FunctionsComposition.h"

#include <typeinfo>

#include "core/serialization/ObjectFactory.h"

namespace Pollux {

namespace Math {

void CFunctionsComposition::BindCalls() {
  m_calls.clear();
  for (int i = 0; i < m_functions.size; ++i) {
    if (!m_functions[i]) continue;
    m_calls.emplace_back();
    m_calls.back().Bind(m_functions[i]);
  }
  ++m_revision;
  CFunctionProgram::CountChange();
  m_program.Compile(*this);
}

bool CFunctionsComposition::GetDirectCall(IDirectFunction::Call& call, const void*& object) const {
  // Only an object of exactly this type is accepted; for a derived one, call and object stay
  // untouched.
  if (typeid(*this) != typeid(CFunctionsComposition)) return false;
  call = &DirectCall;
  // A borrowed pointer: this object has to outlive every use of the pair.
  object = this;
  return true;
}

double CFunctionsComposition::EvaluateChecked(double x) const {
  return m_program.IsCurrent() ? m_program.Run(x) : EvaluateSlots(x);
}

double CFunctionsComposition::EvaluateSlots(double x) const {
  double value = x;
  for (const CFunctionCall& call : m_calls) value = call.Evaluate(value);
  return value;
}

double CFunctionsComposition::DirectCall(const void* object, double x) {
  return static_cast<const CFunctionsComposition*>(object)->Evaluate(x);
}

}  // namespace Math

template class Runtime::TStaticFactory<Math::CFunctionsComposition, Math::IFunction>;

}  // namespace Pollux
