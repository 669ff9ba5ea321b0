/*
 * Chooses once, when a member is bound, how later evaluations reach it, so that Evaluate does no
 * type tests.
 */
#include "math/functions/FunctionCall.h"

#include <typeinfo>

#include "math/functions/LibraryFunction.h"

namespace Pollux {
namespace Math {

void CFunctionCall::Bind(const IFunction* function) {
  m_kind = kVirtual;
  m_function = function;
  m_constant = nullptr;
  m_call = nullptr;
  m_object = nullptr;
  // After binding null, Evaluate must not be called: the kind is kVirtual and m_function is null.
  if (function == nullptr) return;
  if (typeid(*function) == typeid(TFunction<&FunctionsLibrary::Identity>)) {
    m_kind = kVariable;
  } else if (typeid(*function) == typeid(CConstantFunction)) {
    m_kind = kConstant;
    m_constant = dynamic_cast<const CConstantFunction*>(function);
  } else if (const IDirectFunction* direct = dynamic_cast<const IDirectFunction*>(function)) {
    if (direct->GetDirectCall(m_call, m_object)) m_kind = kDirect;
  }
}

void CBinaryFunctionCall::Bind(const IBinaryFunction* function) {
  m_function = function;
  m_call = nullptr;
  m_object = nullptr;
  if (function == nullptr) return;
  if (const IDirectBinaryFunction* direct = dynamic_cast<const IDirectBinaryFunction*>(function)) {
    // There is no kind field here, so a null m_call is what selects the virtual path; it is
    // cleared in case a refusing object wrote to it.
    if (!direct->GetDirectCall(m_call, m_object)) m_call = nullptr;
  }
}

}  // namespace Math
}  // namespace Pollux
