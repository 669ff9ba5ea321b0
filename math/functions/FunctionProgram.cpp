/*
 * Flattens a tree of nested combinations and compositions into a list of steps and runs that list
 * without walking the tree. The compile methods recurse from the root and hand back the number of
 * the slot that holds each node's value; a -1 travels up to Finish, which then leaves the program
 * empty. On success Finish adds a return step and gives every step the label address that Execute
 * jumps to, so Execute needs a successful Compile first. The program only points at the tree's
 * objects, and CheckStamps tells whether the recorded nodes still have the revisions they were
 * compiled with.
 */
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
  // The exact type is required because a derived class may evaluate differently. The cast has to
  // be dynamic: these classes inherit their interface virtually, and static_cast cannot go down
  // from a virtual base.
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

// The C library function a library function only forwards to, called in its
// place; else the library function itself.
double (*CalledFunction(double (*plain)(double)))(double) {
  using F = double (*)(double);
  // The std functions are overloaded, so each cast picks the double version.
  static const struct {
    F library;
    F c;
  } forwards[] = {
      {&FL::Exp, static_cast<F>(&std::exp)},     {&FL::Log, static_cast<F>(&std::log)},
      {&FL::Sin, static_cast<F>(&std::sin)},     {&FL::Cos, static_cast<F>(&std::cos)},
      {&FL::Tan, static_cast<F>(&std::tan)},     {&FL::Sinh, static_cast<F>(&std::sinh)},
      {&FL::Cosh, static_cast<F>(&std::cosh)},   {&FL::Tanh, static_cast<F>(&std::tanh)},
      {&FL::Floor, static_cast<F>(&std::floor)}, {&FL::Ceil, static_cast<F>(&std::ceil)},
  };
  for (const auto& forward : forwards)
    if (forward.library == plain) return forward.c;
  return plain;
}

double (*BinaryLibraryFunction(const IBinaryFunction& function))(double, double) {
#define POLLUX_BINARY_ENTRY(name, id) \
  if (Exactly<TBinaryFunction<&FL::name>>(function)) return &FL::name;
  POLLUX_BINARY_LIBRARY_FUNCTIONS(POLLUX_BINARY_ENTRY)
#undef POLLUX_BINARY_ENTRY
  return nullptr;
}

}  // namespace

// Starts at 1, so the 0 that Finish stores in m_checkedAt differs from the starting count.
std::atomic<unsigned long long> CFunctionProgram::s_changes{1};

// Compares each recorded revision with the node's current one and stops at the first difference.
// Stopping matters: a changed parent may have dropped the children whose revisions come later in
// the list. Only a full match records the caller's count in m_checkedAt.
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
  // Slot 0 is reserved for the argument x, so computed values are numbered from 1.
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
    last.a = short(result);
    m_steps.push_back(last);
    // Where each step finds its operands, and which values a later step
    // reads from memory: the others are only handed to the next step.
    std::vector<unsigned char> operands(m_steps.size(), 0);
    // Example for sin(x) + exp(x): sin fills slot 1, exp slot 2, and the sum reads a = 1 and b =
    // 2. Slot 2 comes from the step just before, so it can stay in a local variable; slot 1 does
    // not, so kept[1] is set and the sin step also writes to memory.
    bool kept[kMaxValues] = {};
    for (size_t k = 0; k < m_steps.size(); ++k) {
      const CStep& step = m_steps[k];
      // This range test relies on the operations with two slot operands being consecutive in
      // EOperation. For other steps b is not a slot and must not be looked at.
      const bool binary = step.operation >= kSum && step.operation <= kCombineVirtual;
      const bool aLast = k > 0 && step.a == m_steps[k - 1].target;
      const bool bLast = binary && k > 0 && step.b == m_steps[k - 1].target;
      operands[k] = (aLast ? 1 : 0) + (bLast ? 2 : 0);
      if (!aLast) kept[step.a] = true;
      if (binary && !bLast) kept[step.b] = true;
    }
    // The label addresses exist only inside Execute, so it is called once just to hand out its
    // table; no step runs.
    const void* const* work = nullptr;
    Execute(*this, 0.0, &work);
    // A second pass is needed because whether a value is kept is known only after all later steps
    // have been seen.
    for (size_t k = 0; k < m_steps.size(); ++k) {
      CStep& step = m_steps[k];
      // In the example the sum is operation 5 with only b from the step before, and its own value
      // is not kept: 8 * 5 + 2 * 2 + 0 = 44, the entry sum2.
      step.work = work[8 * step.operation + 2 * operands[k] + (kept[step.target] ? 1 : 0)];
    }
    return;
  }
  // A failed compile drops the partial lists, so no pointers into the tree remain in them.
  m_steps.clear();
  m_constants.clear();
  m_stamps.clear();
}

// Slots are never reused, so a tree that needs more than kMaxValues of them, x included, does not
// compile.
int CFunctionProgram::NewValue() { return m_values < kMaxValues ? m_values++ : -1; }

int CFunctionProgram::Add(CStep step) {
  const int target = NewValue();
  if (target < 0) return -1;
  step.target = short(target);
  m_steps.push_back(step);
  return target;
}

int CFunctionProgram::CompileCombination(const CFunctionsCombination& node, int argument) {
  // The stamp goes in before any member is compiled; this gives the parent-first order that
  // CheckStamps depends on.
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
    // The constant's address is stored, not its number, so a later SetValue shows without a new
    // compile. It also takes no slot. A null second member falls through to CompileMember, which
    // fails.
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
    // A refused GetDirectCall may have written to the object, so it is cleared for the virtual
    // call, which does not use it.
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
    // A null slot is skipped and the value passes through unchanged, unlike a null member of a
    // combination, which makes the compile fail. With no members at all the composition yields its
    // argument.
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
  // Identity needs no step: its value is the argument's own slot. A composition holding only
  // Identity therefore compiles to a single return of slot 0.
  if (Exactly<TFunction<&FL::Identity>>(*member)) return argument;
  if (const CConstantFunction* constant = Exactly<CConstantFunction>(*member)) {
    // The argument is ignored. The constant gets a slot that Execute fills before the first step,
    // so no step is added.
    const int target = NewValue();
    if (target >= 0) m_constants.push_back({constant, target});
    return target;
  }
  CStep step;
  step.a = short(argument);
  if (double (*plain)(double) = UnaryLibraryFunction(*member)) {
    // The choice compares the library function itself, before CalledFunction may replace it. Abs
    // and Negate get their own operations, which compute in place instead of calling through a
    // pointer.
    step.operation = plain == &FL::Abs ? kAbs : plain == &FL::Negate ? kNegate : kPlain;
    step.with.plain = CalledFunction(plain);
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

double CFunctionProgram::Execute(const CFunctionProgram& program, double x, const void* const** table) {
  // Every step jumps straight to the next step's work, so that every kind of
  // step has its own dispatch: eight entries per operation (in the order of
  // EOperation), for operand a, b or both taken from the step before, each
  // with the value only handed on or also kept in memory.
#define POLLUX_ENTRIES(name)                                                                              \
  &&name##0, &&name##0##_kept, &&name##1, &&name##1##_kept, &&name##2, &&name##2##_kept, &&name##3, \
      &&name##3##_kept
// With one operand the bit for b is never set, so the second four entries repeat the first four
// just to keep eight per operation.
#define POLLUX_ONE_OPERAND(name) \
  &&name##0, &&name##0##_kept, &&name##1, &&name##1##_kept, &&name##0, &&name##0##_kept, &&name##1, &&name##1##_kept
  static const void* const kWork[] = {
      POLLUX_ONE_OPERAND(plain),           POLLUX_ONE_OPERAND(absolute),
      POLLUX_ONE_OPERAND(negate),          POLLUX_ONE_OPERAND(call),
      POLLUX_ONE_OPERAND(evaluate),        POLLUX_ENTRIES(sum),
      POLLUX_ENTRIES(difference),          POLLUX_ENTRIES(product),
      POLLUX_ENTRIES(division),            POLLUX_ENTRIES(combinePlain),
      POLLUX_ENTRIES(combineCall),         POLLUX_ENTRIES(combineVirtual),
      POLLUX_ONE_OPERAND(sumConstant),     POLLUX_ONE_OPERAND(differenceConstant),
      POLLUX_ONE_OPERAND(productConstant), POLLUX_ONE_OPERAND(divisionConstant),
      &&finish0,                           &&finish0,
      &&finish1,                           &&finish1,
      &&finish0,                           &&finish0,
      &&finish1,                           &&finish1};
#undef POLLUX_ENTRIES
#undef POLLUX_ONE_OPERAND
  // Finish computes indexes with a stride of eight, so a new operation needs its full row here, at
  // the position it has in EOperation.
  static_assert(sizeof(kWork) / sizeof(kWork[0]) == 8 * kOperationCount, "eight entries per operation");
  if (table) {
    *table = kWork;
    return 0.0;
  }

  // The slots live on the stack, so evaluations running at the same time share no working memory.
  // They start uninitialised; Finish makes sure that a slot read from memory was written by a kept
  // entry, by the constants loop or by the argument.
  double values[kMaxValues];
  values[0] = x;
  // Constants are read anew on each run, so a changed value takes effect at the next evaluation.
  for (const CConstantRead& read : program.m_constants) values[read.target] = read.constant->GetValue();
  // The value the step before made, kept where the next step that takes it
  // finds it without going through memory.
  double last = x;
  // A compiled program ends with its kReturn step.
  const CStep* step = program.m_steps.data();
#define POLLUX_NEXT_STEP() \
  ++step;                  \
  goto* step->work
  // One entry: its operands, then the result handed on, or also kept.
#define POLLUX_WORK(entry, operands, result)  \
  entry : {                                   \
    operands;                                 \
    last = (result);                          \
  }                                           \
  POLLUX_NEXT_STEP();                         \
  entry##_kept : {                            \
    operands;                                 \
    last = values[step->target] = (result);   \
  }                                           \
  POLLUX_NEXT_STEP();
  // A step of one operand, a, from memory (0) or the step before (1).
#define POLLUX_UNARY(name, result)                              \
  POLLUX_WORK(name##0, const double a = values[step->a], result) \
  POLLUX_WORK(name##1, const double a = last, result)
  // A step of two operands: 1 takes a from the step before, 2 b, 3 both.
#define POLLUX_BINARY(name, result)                                                          \
  POLLUX_WORK(name##0, const double a = values[step->a]; const double b = values[step->b], result) \
  POLLUX_WORK(name##1, const double a = last; const double b = values[step->b], result)            \
  POLLUX_WORK(name##2, const double a = values[step->a]; const double b = last, result)            \
  POLLUX_WORK(name##3, const double a = last; const double b = last, result)
  // Jumping to a label address is a GNU extension that GCC and Clang support. The first step takes
  // its operands from memory, since Finish sees no step before it.
  goto* step->work;
  POLLUX_UNARY(plain, step->with.plain(a))
  POLLUX_UNARY(absolute, std::fabs(a))
  POLLUX_UNARY(negate, -a)
  POLLUX_UNARY(call, step->with.call(step->object, a))
  POLLUX_UNARY(evaluate, step->with.function->Evaluate(a))
  POLLUX_BINARY(sum, FL::Sum(a, b))
  POLLUX_BINARY(difference, FL::Difference(a, b))
  POLLUX_BINARY(product, FL::Product(a, b))
  POLLUX_BINARY(division, FL::Division(a, b))
  POLLUX_BINARY(combinePlain, step->with.binaryPlain(a, b))
  POLLUX_BINARY(combineCall, step->with.binaryCall(step->object, a, b))
  POLLUX_BINARY(combineVirtual, step->with.binaryFunction->Evaluate(a, b))
  POLLUX_UNARY(sumConstant, FL::Sum(a, step->with.constant->GetValue()))
  POLLUX_UNARY(differenceConstant, FL::Difference(a, step->with.constant->GetValue()))
  POLLUX_UNARY(productConstant, FL::Product(a, step->with.constant->GetValue()))
  POLLUX_UNARY(divisionConstant, FL::Division(a, step->with.constant->GetValue()))
finish0:
  // Reached when the result is not the value of the preceding step, for example when it is x
  // itself or a constant's slot.
  return values[step->a];
finish1:
  return last;
#undef POLLUX_NEXT_STEP
#undef POLLUX_WORK
#undef POLLUX_UNARY
#undef POLLUX_BINARY
}

}  // namespace Math
}  // namespace Pollux
