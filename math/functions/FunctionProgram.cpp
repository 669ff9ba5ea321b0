#include "math/functions/FunctionProgram.h"

#include <cmath>
#include <typeinfo>

#include "math/functions/FunctionsCombination.h"
#include "math/functions/FunctionsComposition.h"
#include "math/functions/LibraryFunction.h"

namespace Pollux {
namespace Math {

namespace {

namespace FL = FunctionsLibrary;

template <class C, class I>
const C* Exactly(const I& function) {
  return typeid(function) == typeid(C) ? dynamic_cast<const C*>(&function) : nullptr;
}

// The plain library function a library function object evaluates, or null.
double (*UnaryLibraryFunction(const IFunction& function))(double) {
#define POLLUX_UNARY_ENTRY(name, id) \
  if (Exactly<TFunction<&FL::name>>(function)) return &FL::name;
  POLLUX_UNARY_LIBRARY_FUNCTIONS(POLLUX_UNARY_ENTRY)
#undef POLLUX_UNARY_ENTRY
  return nullptr;
}

double (*BinaryLibraryFunction(const IBinaryFunction& function))(double, double) {
#define POLLUX_BINARY_ENTRY(name, id) \
  if (Exactly<TBinaryFunction<&FL::name>>(function)) return &FL::name;
  POLLUX_BINARY_LIBRARY_FUNCTIONS(POLLUX_BINARY_ENTRY)
#undef POLLUX_BINARY_ENTRY
  return nullptr;
}

}  // namespace

std::atomic<unsigned long long> CFunctionProgram::s_changes{1};

bool CFunctionProgram::CheckStamps(unsigned long long changes) const {
  // From the root down, so that a node is only read while its parent still
  // holds it.
  for (const CStamp& stamp : m_stamps)
    if (*stamp.revision != stamp.value) return false;
  m_checkedAt.store(changes, std::memory_order_relaxed);
  return true;
}

void CFunctionProgram::Start() {
  m_steps.clear();
  m_constants.clear();
  m_stamps.clear();
  m_values = 1;
  m_result = -1;
}

void CFunctionProgram::Compile(const CFunctionsCombination& root) {
  Start();
  Finish(CompileCombination(root, 0));
}

void CFunctionProgram::Compile(const CFunctionsComposition& root) {
  Start();
  Finish(CompileComposition(root, 0));
}

void CFunctionProgram::Finish(int result) {
  m_result = result;
  m_checkedAt.store(0, std::memory_order_relaxed);
  if (result >= 0) {
    CStep last;
    last.operation = kReturn;
    last.target = short(result);
    m_steps.push_back(last);
    return;
  }
  m_steps.clear();
  m_constants.clear();
  m_stamps.clear();
}

int CFunctionProgram::NewValue() { return m_values < kMaxValues ? m_values++ : -1; }

int CFunctionProgram::Add(CStep step) {
  const int target = NewValue();
  if (target < 0) return -1;
  step.target = short(target);
  m_steps.push_back(step);
  return target;
}

int CFunctionProgram::CompileCombination(const CFunctionsCombination& node, int argument) {
  m_stamps.push_back({&node.GetRevision(), node.GetRevision()});
  CStep step;
  const int first = CompileMember(node.GetFunc1(), argument);
  if (first < 0) return -1;
  step.a = short(first);
  const IBinaryFunction* combine = node.GetCombineFunction();
  if (!combine) return -1;

  // The four operations with a constant second operand read it in place.
  static const struct {
    EOperation withValue;
    EOperation withConstant;
    const std::type_info& type;
  } operations[] = {
      {kSum, kSumConstant, typeid(TBinaryFunction<&FL::Sum>)},
      {kDifference, kDifferenceConstant, typeid(TBinaryFunction<&FL::Difference>)},
      {kProduct, kProductConstant, typeid(TBinaryFunction<&FL::Product>)},
      {kDivision, kDivisionConstant, typeid(TBinaryFunction<&FL::Division>)},
  };
  for (const auto& operation : operations) {
    if (typeid(*combine) != operation.type) continue;
    const IFunction* second = node.GetFunc2();
    if (const CConstantFunction* constant = second ? Exactly<CConstantFunction>(*second) : nullptr) {
      step.operation = operation.withConstant;
      step.with.constant = constant;
      return Add(step);
    }
    const int value = CompileMember(second, argument);
    if (value < 0) return -1;
    step.b = short(value);
    step.operation = operation.withValue;
    return Add(step);
  }

  const int second = CompileMember(node.GetFunc2(), argument);
  if (second < 0) return -1;
  step.b = short(second);
  if (double (*plain)(double, double) = BinaryLibraryFunction(*combine)) {
    step.operation = kCombinePlain;
    step.with.binaryPlain = plain;
    return Add(step);
  }
  const IDirectBinaryFunction* direct = dynamic_cast<const IDirectBinaryFunction*>(combine);
  IDirectBinaryFunction::Call call = nullptr;
  if (direct && direct->GetDirectCall(call, step.object)) {
    step.operation = kCombineCall;
    step.with.binaryCall = call;
  } else {
    step.operation = kCombineVirtual;
    step.object = nullptr;
    step.with.binaryFunction = combine;
  }
  return Add(step);
}

int CFunctionProgram::CompileComposition(const CFunctionsComposition& node, int argument) {
  m_stamps.push_back({&node.GetRevision(), node.GetRevision()});
  // Each slot takes the value the slots before it made.
  int value = argument;
  for (int i = 0; i < node.GetCount() && value >= 0; ++i) {
    if (const IFunction* member = node.GetFunction(i)) value = CompileMember(member, value);
  }
  return value;
}

int CFunctionProgram::CompileMember(const IFunction* member, int argument) {
  if (!member) return -1;
  if (const CFunctionsCombination* combination = Exactly<CFunctionsCombination>(*member))
    return CompileCombination(*combination, argument);
  if (const CFunctionsComposition* composition = Exactly<CFunctionsComposition>(*member))
    return CompileComposition(*composition, argument);
  if (Exactly<TFunction<&FL::Identity>>(*member)) return argument;
  if (const CConstantFunction* constant = Exactly<CConstantFunction>(*member)) {
    const int target = NewValue();
    if (target >= 0) m_constants.push_back({constant, target});
    return target;
  }
  CStep step;
  step.a = short(argument);
  if (double (*plain)(double) = UnaryLibraryFunction(*member)) {
    step.operation = plain == &FL::Abs ? kAbs : plain == &FL::Negate ? kNegate : kPlain;
    step.with.plain = plain;
    return Add(step);
  }
  const IDirectFunction* direct = dynamic_cast<const IDirectFunction*>(member);
  IDirectFunction::Call call = nullptr;
  if (direct && direct->GetDirectCall(call, step.object)) {
    step.operation = kCall;
    step.with.call = call;
  } else {
    step.operation = kVirtual;
    step.object = nullptr;
    step.with.function = member;
  }
  return Add(step);
}

double CFunctionProgram::Run(double x) const {
  double values[kMaxValues];
  values[0] = x;
  for (const CConstantRead& read : m_constants) values[read.target] = read.constant->GetValue();
  // Each step jumps straight to the next step's work (in the order of
  // EOperation), so that every kind of step has its own dispatch.
  static const void* const kWork[] = {&&plain,           &&absolute,
                                      &&negate,          &&call,
                                      &&evaluate,        &&sum,
                                      &&difference,      &&product,
                                      &&division,        &&combinePlain,
                                      &&combineCall,     &&combineVirtual,
                                      &&sumConstant,     &&differenceConstant,
                                      &&productConstant, &&divisionConstant,
                                      &&finish};
  static_assert(sizeof(kWork) / sizeof(kWork[0]) == kOperationCount, "one entry per operation");
  // A compiled program ends with its kReturn step.
  const CStep* step = m_steps.data();
#define POLLUX_NEXT_STEP() \
  ++step;                  \
  goto* kWork[step->operation]
  goto* kWork[step->operation];
plain:
  values[step->target] = step->with.plain(values[step->a]);
  POLLUX_NEXT_STEP();
absolute:
  values[step->target] = std::fabs(values[step->a]);
  POLLUX_NEXT_STEP();
negate:
  values[step->target] = -values[step->a];
  POLLUX_NEXT_STEP();
call:
  values[step->target] = step->with.call(step->object, values[step->a]);
  POLLUX_NEXT_STEP();
evaluate:
  values[step->target] = step->with.function->Evaluate(values[step->a]);
  POLLUX_NEXT_STEP();
sum:
  values[step->target] = FL::Sum(values[step->a], values[step->b]);
  POLLUX_NEXT_STEP();
difference:
  values[step->target] = FL::Difference(values[step->a], values[step->b]);
  POLLUX_NEXT_STEP();
product:
  values[step->target] = FL::Product(values[step->a], values[step->b]);
  POLLUX_NEXT_STEP();
division:
  values[step->target] = FL::Division(values[step->a], values[step->b]);
  POLLUX_NEXT_STEP();
combinePlain:
  values[step->target] = step->with.binaryPlain(values[step->a], values[step->b]);
  POLLUX_NEXT_STEP();
combineCall:
  values[step->target] = step->with.binaryCall(step->object, values[step->a], values[step->b]);
  POLLUX_NEXT_STEP();
combineVirtual:
  values[step->target] = step->with.binaryFunction->Evaluate(values[step->a], values[step->b]);
  POLLUX_NEXT_STEP();
sumConstant:
  values[step->target] = FL::Sum(values[step->a], step->with.constant->GetValue());
  POLLUX_NEXT_STEP();
differenceConstant:
  values[step->target] = FL::Difference(values[step->a], step->with.constant->GetValue());
  POLLUX_NEXT_STEP();
productConstant:
  values[step->target] = FL::Product(values[step->a], step->with.constant->GetValue());
  POLLUX_NEXT_STEP();
divisionConstant:
  values[step->target] = FL::Division(values[step->a], step->with.constant->GetValue());
  POLLUX_NEXT_STEP();
finish:
  return values[step->target];
#undef POLLUX_NEXT_STEP
}

}  // namespace Math
}  // namespace Pollux
