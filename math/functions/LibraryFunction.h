/*
 * Wraps plain functions as polymorphic objects, with the function fixed as a template argument.
 * Two macro lists pair function names with class ids, and their expansions declare the ClassId
 * specialisations and the factory instantiations. A caller evaluates through the virtual Evaluate
 * or asks GetDirectCall once for a plain function pointer; both ways end in the same library
 * function. The order of lists, templates and expansions matters, as each step uses the one before
 * it.
 */
#pragma once

// The function objects of the named function library: TFunction<F> is the
// curve of the one-variable library function F, TBinaryFunction<F> the surface
// of the two-variable library function F. They hold no state and write and
// read no items. Each class has one shared instance (GetInstance) that callers
// clone when they need an object of their own, and a factory registered at
// start-up under its class id.

#include <typeinfo>

#include "core/serialization/ObjectFactory.h"
#include "math/functions/DirectFunction.h"
#include "math/functions/FunctionInterfaces.h"
#include "math/functions/FunctionsLibrary.h"

namespace Pollux {
namespace Math {

// The class ids, one per library function.
#define POLLUX_UNARY_LIBRARY_FUNCTIONS(ENTRY)                 \
  ENTRY(Identity, "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}")   \
  ENTRY(Negate, "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}")     \
  ENTRY(Not, "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}")        \
  ENTRY(Square, "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}")     \
  ENTRY(SquareRoot, "{9BA5267D-D300-4315-8C25-BDF46423F139}") \
  ENTRY(Exp, "{40211AEA-B310-4254-BE94-B7E5B99CE707}")        \
  ENTRY(Log, "{7367BBAB-A156-48b9-A512-4F1912C56839}")        \
  ENTRY(NormExp, "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}")    \
  ENTRY(NormLog, "{94E073D9-BACD-49be-B08C-A70980F5E84E}")    \
  ENTRY(NormExp1, "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}")   \
  ENTRY(NormLog1, "{10DF14BD-357A-4458-905B-369AD2FD8B21}")   \
  ENTRY(NormExp2, "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}")   \
  ENTRY(NormLog2, "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}")   \
  ENTRY(NormExp3, "{F9CA1474-22AE-400b-AFC8-D9A077738A81}")   \
  ENTRY(NormLog3, "{7F4CF089-3DF2-40e4-83F3-736603B40160}")   \
  ENTRY(TodB, "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}")       \
  ENTRY(FromdB, "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}")     \
  ENTRY(Sin, "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}")        \
  ENTRY(Cos, "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}")        \
  ENTRY(Tan, "{4E0F4888-B561-4e5a-9563-315B667D1E18}")        \
  ENTRY(Sinh, "{07429AE8-D018-4df8-B2F3-C9534773818F}")       \
  ENTRY(Cosh, "{83C7C189-D7BB-4b92-899F-892D82545E44}")       \
  ENTRY(Tanh, "{37350F24-0D6A-43ac-BAF2-EC78838DA237}")       \
  ENTRY(Floor, "{D40F8690-718C-4618-8C0F-0557C0DE4093}")      \
  ENTRY(Ceil, "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}")       \
  ENTRY(Round, "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}")      \
  ENTRY(Abs, "{7D162F87-5903-4052-9DE6-1A40211A5812}")

// ENTRY receives a bare name and an id. The expansions put FunctionsLibrary:: before the name, so
// it must match a two-variable function there exactly.
#define POLLUX_BINARY_LIBRARY_FUNCTIONS(ENTRY)                      \
  ENTRY(Average, "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}")          \
  ENTRY(Sum, "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}")              \
  ENTRY(Difference, "{B32E9916-D75D-4a9f-B240-C07B49A87E16}")       \
  ENTRY(Product, "{6CD1764A-CCA1-4872-B522-E5D286388A08}")          \
  ENTRY(Division, "{B5669294-5F80-4c67-B405-5D4B61363532}")         \
  ENTRY(Power, "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}")            \
  ENTRY(Module, "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}")           \
  ENTRY(Distance, "{9704DD1D-629D-45ea-AB62-D54657D47EC9}")         \
  ENTRY(Max, "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}")              \
  ENTRY(Min, "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}")              \
  ENTRY(Equality, "{63B8D979-D152-438a-87B6-B48231AA2B6E}")         \
  ENTRY(NotEqual, "{BA4B3571-18B4-41af-90BE-C43889CFB186}")         \
  ENTRY(LowerThan, "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}")        \
  ENTRY(LowerThanEqual, "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}")   \
  ENTRY(GreaterThan, "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}")      \
  ENTRY(GreaterThanEqual, "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}") \
  ENTRY(And, "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}")              \
  ENTRY(Or, "{31547569-62DE-4f2d-817B-E272ACD7E188}")               \
  ENTRY(X, "{665E9CCB-3130-40d1-A010-CF45501EF826}")                \
  ENTRY(Y, "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}")

// Since F is part of the type, two library functions give two unrelated classes, each with its own
// class id and shared instance.
template <double (*F)(double)>
class TFunction : public virtual IFunction, public IDirectFunction {
 public:
  // Defined for each library function.
  static const char* ClassId();

  // The shared instance, built on first use (thread-safe) and destroyed at
  // exit. Callers never destroy it.
  static IFunction& GetInstance() {
    // A local static is built when control first reaches it, so start-up code in other files can
    // call this whatever the order of static initialisation.
    static TFunction instance;
    return instance;
  }

  double Evaluate(double x) const override { return F(x); }
  bool GetDirectCall(IDirectFunction::Call& call, const void*& object) const override {
    // typeid looks at the dynamic type. A derived class could override Evaluate, and a direct call
    // to F would bypass that override, so it is refused and the outputs stay unset.
    if (typeid(*this) != typeid(TFunction)) return false;
    call = &DirectCall;
    // DirectCall ignores its first argument, so null is enough and the call stays usable after
    // this object is destroyed.
    object = nullptr;
    return true;
  }
  // The caller owns the result. A derived class has to override this, or its clone would be a
  // plain TFunction.
  IFunction* Clone() const override { return new TFunction(*this); }
  const char* GetClassId() const override { return ClassId(); }
  // The class alone determines the curve, so there is nothing to store and success is reported
  // with the stream untouched.
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream&) override { return true; }

 private:
  // Static, so that its address converts to a plain function pointer; the unnamed parameter only
  // completes the signature.
  static double DirectCall(const void*, double x) { return F(x); }
};

// Keeps the same rules as TFunction for two arguments, passed on in order: with Difference,
// Evaluate(5, 3) gives 2.
template <double (*F)(double, double)>
class TBinaryFunction : public virtual IBinaryFunction, public IDirectBinaryFunction {
 public:
  // Declared without a general body: a function left out of the binary list has no definition for
  // GetClassId to call, which shows up at link time.
  static const char* ClassId();

  static IBinaryFunction& GetInstance() {
    static TBinaryFunction instance;
    return instance;
  }

  double Evaluate(double x, double y) const override { return F(x, y); }
  bool GetDirectCall(IDirectBinaryFunction::Call& call, const void*& object) const override {
    // Exact type only, for the same reason as in TFunction: the pointer leads straight to F and
    // not through the virtual Evaluate.
    if (typeid(*this) != typeid(TBinaryFunction)) return false;
    call = &DirectCall;
    object = nullptr;
    return true;
  }
  IBinaryFunction* Clone() const override { return new TBinaryFunction(*this); }
  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream&) override { return true; }

 private:
  static double DirectCall(const void*, double x, double y) { return F(x, y); }
};

// A specialisation must be declared before any use that would instantiate the general member, in
// every file where such a use occurs, so these declarations follow the templates directly. The id
// argument is unused here.
#define POLLUX_DECLARE_UNARY_CLASS_ID(name, id) \
  template <>                                   \
  const char* TFunction<&FunctionsLibrary::name>::ClassId();
#define POLLUX_DECLARE_BINARY_CLASS_ID(name, id) \
  template <>                                    \
  const char* TBinaryFunction<&FunctionsLibrary::name>::ClassId();
POLLUX_UNARY_LIBRARY_FUNCTIONS(POLLUX_DECLARE_UNARY_CLASS_ID)
POLLUX_BINARY_LIBRARY_FUNCTIONS(POLLUX_DECLARE_BINARY_CLASS_ID)
#undef POLLUX_DECLARE_UNARY_CLASS_ID
#undef POLLUX_DECLARE_BINARY_CLASS_ID

}  // namespace Math

// Tells including files not to instantiate the factory themselves; the matching explicit
// instantiations are in LibraryFunction.cpp.
#define POLLUX_DECLARE_UNARY_REGISTRATION(name, id) \
  extern template class Runtime::TStaticFactory<Math::TFunction<&Math::FunctionsLibrary::name>, Math::IFunction>;
#define POLLUX_DECLARE_BINARY_REGISTRATION(name, id)                                                  \
  extern template class Runtime::TStaticFactory<Math::TBinaryFunction<&Math::FunctionsLibrary::name>, \
                                                Math::IBinaryFunction>;
// Only the helper macros are undefined afterwards. The two lists stay defined, because
// LibraryFunction.cpp expands them again.
POLLUX_UNARY_LIBRARY_FUNCTIONS(POLLUX_DECLARE_UNARY_REGISTRATION)
POLLUX_BINARY_LIBRARY_FUNCTIONS(POLLUX_DECLARE_BINARY_REGISTRATION)
#undef POLLUX_DECLARE_UNARY_REGISTRATION
#undef POLLUX_DECLARE_BINARY_REGISTRATION

}  // namespace Pollux
