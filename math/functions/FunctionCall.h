#pragma once

// How a composite function object reaches one of its members: a variable
// (the library's Identity) and a constant curve are read in place, a member
// that offers a direct call (see DirectFunction.h) is called through it, any
// other through its virtual Evaluate. The call holds no value of its own:
// changes to a member's state (a constant's value) show at once. The owner
// binds the call again whenever it takes a new member.

#include "math/functions/ConstantFunction.h"
#include "math/functions/DirectFunction.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Math {

class CFunctionCall {
 public:
  void Bind(const IFunction* function);

  double Evaluate(double x) const {
    switch (m_kind) {
      case kVariable:
        return x;
      case kConstant:
        return m_constant->GetValue();
      case kDirect:
        return m_call(m_object, x);
      default:
        return m_function->Evaluate(x);
    }
  }

 private:
  enum EKind { kVirtual, kVariable, kConstant, kDirect };

  EKind m_kind = kVirtual;
  const IFunction* m_function = nullptr;
  const CConstantFunction* m_constant = nullptr;
  IDirectFunction::Call m_call = nullptr;
  const void* m_object = nullptr;
};

class CBinaryFunctionCall {
 public:
  void Bind(const IBinaryFunction* function);

  double Evaluate(double x, double y) const { return m_call ? m_call(m_object, x, y) : m_function->Evaluate(x, y); }

 private:
  const IBinaryFunction* m_function = nullptr;
  IDirectBinaryFunction::Call m_call = nullptr;
  const void* m_object = nullptr;
};

// Constants have no direct calls: the virtual GetValue.
class CConstantCall {
 public:
  void Bind(const IConstant* constant) { m_constant = constant; }
  double GetValue() const { return m_constant->GetValue(); }

 private:
  const IConstant* m_constant = nullptr;
};

}  // namespace Math
}  // namespace Pollux
