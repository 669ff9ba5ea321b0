#pragma once

// A compiled formula with named parameters: a value parameter is a constant
// in the formula, a function parameter (a one-argument call of a name the
// language does not know) a curve proxy, a two-variable function parameter (a
// two-argument call) a surface proxy. Every occurrence of a name has its own
// constant or proxy; binding a name sets all of them. Until bound, a value
// parameter is 0, a function parameter the identity and a two-variable
// function parameter the average of its arguments.

#include <map>
#include <memory>
#include <vector>

#include "core/text/CharString.h"
#include "core/containers/Iterator.h"
#include "core/containers/StdIterator.h"
#include "math/formula/FormulaKind.h"
#include "math/functions/FunctionInterfaces.h"
#include "math/functions/FunctionProxy.h"

namespace Pollux {
namespace Math {

template <class I>
class TIParametrizedFunction {
 public:
  // The compiled formula, owned by this object.
  virtual const I& GetFunction() const = 0;
  // Sets every constant of the name; false for a null name or one that the
  // formula does not contain.
  virtual bool SetParamValue(const char* name, double value) = 0;
  // Retargets every proxy of the name to one clone of function; false for a
  // null name or one that the formula does not contain.
  virtual bool SetFunctionParam(const char* name, const IFunction& function) = 0;
  virtual bool SetBinaryFunctionParam(const char* name, const IBinaryFunction& function) = 0;
  // Iterators over the distinct names, owned by the caller; this object must
  // outlive them.
  virtual Containers::IConstValueIterator<const char*>* CreateParamsIterator() const = 0;
  virtual Containers::IConstValueIterator<const char*>* CreateFunctionParamsIterator() const = 0;
  virtual Containers::IConstValueIterator<const char*>* CreateBinaryFunctionParamsIterator() const = 0;
  virtual ~TIParametrizedFunction() = default;
};

template <class I>
class TParametrizedFunction : public TIParametrizedFunction<I> {
 public:
  typedef typename TFormulaKind<I>::Constant Constant;

  TParametrizedFunction() = default;
  TParametrizedFunction(const TParametrizedFunction&) = delete;
  TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;
  ~TParametrizedFunction() override {
    m_params.clear();
    m_functionParams.clear();
    m_binaryFunctionParams.clear();
    delete m_function;
  }

  // Stores the compiled formula, destroying the one stored before.
  virtual void SetFunction(I* function) {
    if (function != m_function) delete m_function;
    m_function = function;
  }

  // Registration by the builder: the formula tree owns the objects.
  void AddParam(const char* name, Constant* constant) { m_params[name].push_back(constant); }
  void AddFunctionParam(const char* name, CFunctionProxy* proxy) { m_functionParams[name].push_back(proxy); }
  void AddBinaryFunctionParam(const char* name, CBinaryFunctionProxy* proxy) {
    m_binaryFunctionParams[name].push_back(proxy);
  }

  const I& GetFunction() const override { return *m_function; }

  bool SetParamValue(const char* name, double value) override {
    const std::vector<Constant*>* constants = Find(m_params, name);
    if (!constants) return false;
    for (Constant* constant : *constants) constant->SetValue(value);
    return true;
  }

  bool SetFunctionParam(const char* name, const IFunction& function) override {
    return Retarget(Find(m_functionParams, name), function);
  }

  bool SetBinaryFunctionParam(const char* name, const IBinaryFunction& function) override {
    return Retarget(Find(m_binaryFunctionParams, name), function);
  }

  Containers::IConstValueIterator<const char*>* CreateParamsIterator() const override {
    return new TNameIterator<Constant>(m_params);
  }
  Containers::IConstValueIterator<const char*>* CreateFunctionParamsIterator() const override {
    return new TNameIterator<CFunctionProxy>(m_functionParams);
  }
  Containers::IConstValueIterator<const char*>* CreateBinaryFunctionParamsIterator() const override {
    return new TNameIterator<CBinaryFunctionProxy>(m_binaryFunctionParams);
  }

 private:
  template <class T>
  using TNames = std::map<Core::CCharString, std::vector<T*>>;

  struct CNameOf {
    template <class E>
    const char* operator()(const E& entry) const {
      return entry.first.GetCString();
    }
  };
  template <class T>
  using TNameIterator = Containers::TStdConstValueIterator<const char*, TNames<T>, CNameOf>;

  template <class T>
  static const std::vector<T*>* Find(const TNames<T>& names, const char* name) {
    if (!name) return nullptr;
    auto found = names.find(Core::CCharString(name));
    return found == names.end() || found->second.empty() ? nullptr : &found->second;
  }

  // The first proxy owns the one clone; the others share it.
  template <class Proxy, class F>
  static bool Retarget(const std::vector<Proxy*>* proxies, const F& function) {
    if (!proxies) return false;
    const F* clone = function.Clone();
    bool first = true;
    for (Proxy* proxy : *proxies) {
      proxy->SetTarget(clone, first);
      first = false;
    }
    return true;
  }

  TNames<Constant> m_params;
  TNames<CFunctionProxy> m_functionParams;
  TNames<CBinaryFunctionProxy> m_binaryFunctionParams;
  I* m_function = nullptr;
};

}  // namespace Math
}  // namespace Pollux
