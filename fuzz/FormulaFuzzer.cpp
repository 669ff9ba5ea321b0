// The formula parser. The first byte picks the entry point (its low bits)
// and the variable names (bit 3); the rest is the formula text. A formula
// that compiles is evaluated, cloned, saved and read back: the copies must
// give the same values.

#include "core/serialization/MemDataObject.h"
#include "core/serialization/TypeSerializer.h"
#include "fuzz/FuzzChecks.h"
#include "math/formula/Formula.h"
#include "math/functions/ConstantFunction.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using namespace Pollux::Math;
using FuzzSupport::Check;
using FuzzSupport::SameNumber;

namespace {

// Runs one formula per input through a parse, copy and compare cycle. The entry point parses the
// text into an owned object, and a null result just ends the input, since a rejected formula is no
// failure. Plain formulas go straight to CheckCopies; parametrized ones pass through Bind first,
// which gives every listed parameter a value. Any mismatch aborts through Check, and nothing is
// kept from one input to the next.
const double kPoints[] = {0.0, 1.0, -2.5, 1e300};

// The overloads ignore the coordinates a formula does not take, so CheckCopies can call all three
// kinds alike.
double Value(const IConstant& f, double, double) { return f.GetValue(); }
double Value(const IFunction& f, double x, double) { return f.Evaluate(x); }
double Value(const IBinaryFunction& f, double x, double y) { return f.Evaluate(x, y); }

template <class I>
void CheckCopies(const I& formula) {
  std::unique_ptr<I> clone(formula.Clone());
  Check(clone != nullptr, "a compiled formula clones");

  Pollux::Serialization::CMemDataObject saved;
  Check(Pollux::Serialization::SerializeTypedObject(saved, "f", &formula), "a compiled formula saves");
  I* read = nullptr;
  // The object read arrives as a raw pointer that back must take over to free it.
  Check(Pollux::Serialization::DeSerializeRuntimeObject<I>(saved, "f", &read) && read != nullptr,
        "a saved formula reads back");
  std::unique_ptr<I> back(read);

  // Four points on each axis give 16 pairs. Squaring 1e300 overflows to infinity, which still
  // equals itself, and SameNumber lets two NaNs match.
  for (double x : kPoints) {
    for (double y : kPoints) {
      const double value = Value(formula, x, y);
      Check(SameNumber(value, Value(*clone, x, y)), "a clone evaluates as its source");
      Check(SameNumber(value, Value(*back, x, y)), "a formula read back evaluates as the saved one");
    }
  }
}

template <class I>
void Bind(TIParametrizedFunction<I>& formula) {
  std::unique_ptr<Pollux::Containers::IConstValueIterator<const char*>> names(formula.CreateParamsIterator());
  for (names->Reset(); !names->IsDone(); names->Next())
    Check(formula.SetParamValue(names->GetValue(), 1.5), "a listed parameter binds");
  // The curve stays in scope until CheckCopies has returned, so the bound formula can be evaluated
  // whether or not it refers to it.
  CConstantFunction curve(0.25);
  names.reset(formula.CreateFunctionParamsIterator());
  for (names->Reset(); !names->IsDone(); names->Next())
    Check(formula.SetFunctionParam(names->GetValue(), curve), "a listed function parameter binds");
  CheckCopies(formula.GetFunction());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The parsers take c_str(), so a zero byte in the input ends the formula early; a one-byte input
  // gives an empty text.
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool named = (data[0] & 8) != 0;
  const char* x = named ? "t" : "x";
  const char* y = named ? "dsp.x" : "y";
  // The second modulo folds 6 and 7 onto 0 and 1: a first byte of 15 gives 7, then 1, a
  // one-variable function, with bit 3 naming its variable t.
  switch (data[0] % 8 % 6) {
    case 0:
      if (std::unique_ptr<IConstant> f{ParseConstantFormula(text.c_str())}) CheckCopies(*f);
      break;
    case 1:
      if (std::unique_ptr<IFunction> f{ParseFunctionFormula(text.c_str(), x)}) CheckCopies(*f);
      break;
    case 2:
      if (std::unique_ptr<IBinaryFunction> f{ParseBinaryFunctionFormula(text.c_str(), x, y)}) CheckCopies(*f);
      break;
    case 3:
      if (std::unique_ptr<TIParametrizedFunction<IConstant>> f{ParseParametrizedConstantFormula(text.c_str())})
        Bind(*f);
      break;
    case 4:
      if (std::unique_ptr<TIParametrizedFunction<IFunction>> f{ParseParametrizedFunctionFormula(text.c_str(), x)})
        Bind(*f);
      break;
    default:
      if (std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> f{
              ParseParametrizedBinaryFunctionFormula(text.c_str(), x, y)})
        Bind(*f);
      break;
  }
  return 0;
}
