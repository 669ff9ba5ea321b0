#pragma once

// A curve's tree of combinations and compositions flattened into one list of
// steps over numbered values, run without a call per node. A combination or
// composition compiles the tree under it whenever its own members change and
// runs the program while it is current: the program notes the revision of
// every combination and composition it flattened, and a member changed
// anywhere in the tree since then sends evaluation back through the nodes.
// Constants are read and other members called at run time, in the order the
// nodes would, so changes to their state show at once. A tree the program
// cannot hold (too many values) is not compiled.

#include <atomic>
#include <vector>

#include "math/functions/ConstantFunction.h"
#include "math/functions/DirectFunction.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Math {

class CFunctionsCombination;
class CFunctionsComposition;

class CFunctionProgram {
 public:
  void Compile(const CFunctionsCombination& root);
  void Compile(const CFunctionsComposition& root);

  CFunctionProgram() = default;
  CFunctionProgram(const CFunctionProgram&) = delete;
  CFunctionProgram& operator=(const CFunctionProgram&) = delete;

  // Compiled, and every node flattened into it unchanged since. The nodes
  // are only looked at when some combination or composition somewhere has
  // changed since the last look.
  bool IsCurrent() const {
    if (m_result < 0) return false;
    const unsigned long long changes = s_changes.load(std::memory_order_relaxed);
    if (m_checkedAt.load(std::memory_order_relaxed) == changes) return true;
    return CheckStamps(changes);
  }

  // The quick part of IsCurrent: true when the nodes were found unchanged
  // and nothing has changed anywhere since.
  bool IsKnownCurrent() const {
    return m_checkedAt.load(std::memory_order_relaxed) == s_changes.load(std::memory_order_relaxed);
  }

  // Called by every combination and composition whose members change.
  static void CountChange() { s_changes.fetch_add(1, std::memory_order_relaxed); }

  double Run(double x) const { return Execute(*this, x, nullptr); }

 private:
  // Each step writes value `target`.
  enum EOperation : unsigned char {
    kPlain,    // a library function at value a
    kAbs,      // the library's Abs and Negate at value a, worked out in place
    kNegate,
    kCall,     // a member called directly at value a
    kVirtual,  // a member evaluated at value a
    kSum,      // values a and b combined
    kDifference,
    kProduct,
    kDivision,
    kCombinePlain,
    kCombineCall,
    kCombineVirtual,
    kSumConstant,  // value a combined with a constant curve's value
    kDifferenceConstant,
    kProductConstant,
    kDivisionConstant,
    kReturn,  // the last step: the result is value a
    kOperationCount
  };
  // What a step calls or reads, as its operation says.
  union CTarget {
    double (*plain)(double);
    IDirectFunction::Call call;
    const IFunction* function;
    double (*binaryPlain)(double, double);
    IDirectBinaryFunction::Call binaryCall;
    const IBinaryFunction* binaryFunction;
    const CConstantFunction* constant;
  };
  struct CStep {
    // Where Run goes for the step: the operation's entry for operands taken
    // from memory or from the step before, and for a value kept in memory
    // or only handed to the next step (set when the program is finished).
    const void* work = nullptr;
    EOperation operation = kCall;
    short target = 0;
    short a = 0;
    short b = 0;
    const void* object = nullptr;  // passed to direct calls
    CTarget with = {nullptr};
  };
  // A constant curve read into its value before the steps run.
  struct CConstantRead {
    const CConstantFunction* constant;
    int target;
  };
  struct CStamp {
    const unsigned* revision;
    unsigned value;
  };
  // Value 0 is the argument.
  static constexpr int kMaxValues = 128;

  // Runs program at x; with table, only gives the entries of the steps, in
  // the order of EOperation, eight per operation (see Finish).
  static double Execute(const CFunctionProgram& program, double x, const void* const** table);
  bool CheckStamps(unsigned long long changes) const;
  void Start();
  // The value of member at value `argument`; -1 when it cannot be compiled.
  int CompileMember(const IFunction* member, int argument);
  int CompileCombination(const CFunctionsCombination& node, int argument);
  int CompileComposition(const CFunctionsComposition& node, int argument);
  int NewValue();
  int Add(CStep step);
  void Finish(int result);

  std::vector<CStep> m_steps;
  std::vector<CConstantRead> m_constants;
  std::vector<CStamp> m_stamps;
  int m_values = 0;
  int m_result = -1;
  // The count of changes at which the stamps were last found current.
  mutable std::atomic<unsigned long long> m_checkedAt{0};

  static std::atomic<unsigned long long> s_changes;
};

}  // namespace Math
}  // namespace Pollux
