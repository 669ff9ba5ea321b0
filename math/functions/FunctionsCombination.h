#pragma once

// Combinations: a function of two variables (the combine function) applied
// to the values of two operands of the same kind, the first operand being
// its first argument. Saved as the typed-object records "func1", "func2" and
// "combineFunction". A combination owns either all three members or none.

#include "core/serialization/ObjectFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "math/functions/DirectFunction.h"
#include "math/functions/FunctionCall.h"
#include "math/functions/FunctionProgram.h"
#include "math/functions/FunctionInterfaces.h"
#include "math/functions/LibraryFunction.h"

namespace Pollux {
namespace Math {

// The call type that reaches a member of each kind.
template <class I>
struct TMemberCall;
template <>
struct TMemberCall<IConstant> {
  typedef CConstantCall Type;
};
template <>
struct TMemberCall<IFunction> {
  typedef CFunctionCall Type;
};
template <>
struct TMemberCall<IBinaryFunction> {
  typedef CBinaryFunctionCall Type;
};

template <class I>
class TNFunctionsCombination : public virtual I {
 public:
  TNFunctionsCombination(I* func1, I* func2, IBinaryFunction* combineFunction, bool owned)
      : m_func1(func1), m_func2(func2), m_combineFunction(combineFunction), m_owned(owned) {
    BindCalls();
  }
  // The copy owns clones of the three members.
  TNFunctionsCombination(const TNFunctionsCombination& other)
      : m_func1(CloneOf(other.m_func1)),
        m_func2(CloneOf(other.m_func2)),
        m_combineFunction(CloneOf(other.m_combineFunction)),
        m_owned(true) {
    BindCalls();
  }
  TNFunctionsCombination& operator=(const TNFunctionsCombination&) = delete;
  ~TNFunctionsCombination() override {
    if (m_owned) {
      delete m_func1;
      delete m_func2;
      delete m_combineFunction;
    }
  }

  // A new operand, owned by the caller: what a complete stream without an
  // operand leaves in its place.
  virtual I* CreateDefaultFunction() const = 0;

  // Counts the changes of members, so that a program flattened from the
  // tree can tell whether it is still current.
  const unsigned& GetRevision() const { return m_revision; }

  I* GetFunc1() const { return m_func1; }
  I* GetFunc2() const { return m_func2; }
  IBinaryFunction* GetCombineFunction() const { return m_combineFunction; }
  bool IsOwned() const { return m_owned; }

  // Writes all three records, also after a failed one; an absent member as
  // null.
  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    const bool first = Serialization::SerializeTypedObject(stream, "func1", m_func1);
    const bool second = Serialization::SerializeTypedObject(stream, "func2", m_func2);
    const bool combine = Serialization::SerializeTypedObject(stream, "combineFunction", m_combineFunction);
    return first && second && combine;
  }

  // A complete stream lacking a member, or naming a class that cannot be
  // created, gives that member its default and fails; an incremental stream
  // lacking one keeps it. A null record keeps the member. Afterwards the
  // combination owns its members.
  bool DeSerialize(Serialization::IReadDataStream& stream) override {
    const bool incremental = stream.IsIncremental();
    if (!m_owned && incremental) {
      // Reading never writes into borrowed members.
      m_func1 = CloneOf(m_func1);
      m_func2 = CloneOf(m_func2);
      m_combineFunction = CloneOf(m_combineFunction);
      m_owned = true;
    }

    I* working1 = m_owned ? m_func1 : nullptr;
    I* working2 = m_owned ? m_func2 : nullptr;
    IBinaryFunction* workingCombine = m_owned ? m_combineFunction : nullptr;

    const bool read1 = ReadMember(stream, "func1", working1);
    if (!read1 && !incremental) working1 = CreateDefaultFunction();
    const bool read2 = ReadMember(stream, "func2", working2);
    if (!read2 && !incremental) working2 = CreateDefaultFunction();
    const bool readCombine = ReadMember(stream, "combineFunction", workingCombine);
    if (!readCombine && !incremental) workingCombine = DefaultCombineFunction();

    Place(m_func1, working1);
    Place(m_func2, working2);
    Place(m_combineFunction, workingCombine);
    m_owned = true;
    BindCalls();
    OnMembersChanged();
    return (read1 && read2 && readCombine) || incremental;
  }

 protected:
  // A clone of the shared Average.
  static IBinaryFunction* DefaultCombineFunction() {
    return TBinaryFunction<&FunctionsLibrary::Average>::GetInstance().Clone();
  }

  typedef typename TMemberCall<I>::Type CMemberCall;

  I* m_func1;
  I* m_func2;
  IBinaryFunction* m_combineFunction;
  bool m_owned;
  // The three members as Evaluate reaches them, bound again whenever a
  // member changes.
  CMemberCall m_call1;
  CMemberCall m_call2;
  CBinaryFunctionCall m_combineCall;

  // Called after a read has placed the members.
  virtual void OnMembersChanged() {}

 private:
  void BindCalls() {
    m_call1.Bind(m_func1);
    m_call2.Bind(m_func2);
    m_combineCall.Bind(m_combineFunction);
    ++m_revision;
    CFunctionProgram::CountChange();
  }

  unsigned m_revision = 0;

  template <class M>
  static M* CloneOf(M* member) {
    return member ? member->Clone() : nullptr;
  }

  template <class M>
  static bool ReadMember(Serialization::IReadDataStream& stream, const char* name, M*& working) {
    Serialization::TRuntimeDeSerializer<M> reader(&working);
    return stream.ReadObject(name, reader);
  }

  // Stores what was read into a member. A member left without a new object
  // stays; if it was borrowed, it is replaced by a clone, since the
  // combination owns everything after a read.
  template <class M>
  void Place(M*& member, M* working) {
    if (!working) {
      if (!m_owned && member) member = member->Clone();
      return;
    }
    if (m_owned && member != working) delete member;
    member = working;
  }
};

// Constants combined: combineFunction(func1, func2).
class CConstantsCombination : public TNFunctionsCombination<IConstant> {
 public:
  static const char* ClassId() { return "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}"; }

  // Two borrowed process-wide zero constants combined by the shared Average.
  CConstantsCombination();
  CConstantsCombination(IConstant* func1, IConstant* func2, IBinaryFunction* combineFunction, bool owned)
      : TNFunctionsCombination<IConstant>(func1, func2, combineFunction, owned) {}
  CConstantsCombination(const CConstantsCombination& other) : TNFunctionsCombination<IConstant>(other) {}

  // A new constant 0.
  IConstant* CreateDefaultFunction() const override;
  double GetValue() const override {
    const double first = m_call1.GetValue();
    return m_combineCall.Evaluate(first, m_call2.GetValue());
  }
  IConstant* Clone() const override { return new CConstantsCombination(*this); }
  const char* GetClassId() const override { return ClassId(); }
};

// Curves combined: combineFunction(func1(x), func2(x)).
class CFunctionsCombination : public TNFunctionsCombination<IFunction>, public IDirectFunction {
 public:
  static const char* ClassId() { return "{FA439331-DF20-4e00-8922-1FEEE83F9B39}"; }

  // The shared Identity twice, combined by the shared Average: x.
  CFunctionsCombination();
  CFunctionsCombination(IFunction* func1, IFunction* func2, IBinaryFunction* combineFunction, bool owned)
      : TNFunctionsCombination<IFunction>(func1, func2, combineFunction, owned) {
    m_program.Compile(*this);
  }
  CFunctionsCombination(const CFunctionsCombination& other) : TNFunctionsCombination<IFunction>(other) {
    m_program.Compile(*this);
  }

  // A clone of the shared Identity.
  IFunction* CreateDefaultFunction() const override;
  double Evaluate(double x) const override {
    return m_program.IsKnownCurrent() ? m_program.Run(x) : EvaluateChecked(x);
  }
  bool GetDirectCall(IDirectFunction::Call& call, const void*& object) const override;
  IFunction* Clone() const override { return new CFunctionsCombination(*this); }
  const char* GetClassId() const override { return ClassId(); }

 protected:
  void OnMembersChanged() override { m_program.Compile(*this); }

 private:
  // The program when it is still current, else through the members one by
  // one.
  double EvaluateChecked(double x) const;
  double EvaluateMembers(double x) const;
  CFunctionProgram m_program;
  static double DirectCall(const void* object, double x);
};

// Surfaces combined: combineFunction(func1(x, y), func2(x, y)).
class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction>, public IDirectBinaryFunction {
 public:
  static const char* ClassId() { return "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}"; }

  // The shared Average everywhere: (x + y) / 2.
  CBinaryFunctionsCombination();
  CBinaryFunctionsCombination(IBinaryFunction* func1, IBinaryFunction* func2, IBinaryFunction* combineFunction,
                              bool owned)
      : TNFunctionsCombination<IBinaryFunction>(func1, func2, combineFunction, owned) {}
  CBinaryFunctionsCombination(const CBinaryFunctionsCombination& other)
      : TNFunctionsCombination<IBinaryFunction>(other) {}

  // A clone of the shared Average.
  IBinaryFunction* CreateDefaultFunction() const override;
  double Evaluate(double x, double y) const override { return EvaluateMembers(x, y); }
  bool GetDirectCall(IDirectBinaryFunction::Call& call, const void*& object) const override;
  IBinaryFunction* Clone() const override { return new CBinaryFunctionsCombination(*this); }
  const char* GetClassId() const override { return ClassId(); }

 private:
  double EvaluateMembers(double x, double y) const {
    const double first = m_call1.Evaluate(x, y);
    return m_combineCall.Evaluate(first, m_call2.Evaluate(x, y));
  }
  static double DirectCall(const void* object, double x, double y);
};

}  // namespace Math

extern template class Runtime::TStaticFactory<Math::CConstantsCombination, Math::IConstant>;
extern template class Runtime::TStaticFactory<Math::CFunctionsCombination, Math::IFunction>;
extern template class Runtime::TStaticFactory<Math::CBinaryFunctionsCombination, Math::IBinaryFunction>;

}  // namespace Pollux
