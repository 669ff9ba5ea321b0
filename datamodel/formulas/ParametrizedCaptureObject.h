#pragma once

// A read-only parameter, curve or surface computed by a compiled formula
// whose free names are bound to other capture objects (parameters, curves,
// surfaces). It follows its variables: whenever one notifies value-changed,
// its current value goes into the formula and, when the formula uses that
// name, the formula object notifies value-changed. Gestures on any number of
// variables are seen as one: captured when the first begins, released when
// the last ends. The object never owns its variables; Disconnect (or
// destruction) detaches from them all. Single-threaded: the handlers run
// inside the variables' notifications.

#include <memory>
#include <string>
#include <unordered_map>

#include "core/events/Command.h"
#include "core/text/CharString.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/formulas/FormulaObjectBases.h"
#include "math/formula/ParametrizedFunction.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

template <class I>
class TParametrizedCaptureObject : public TFormulaObjectKind<I>::Base,
                                   public virtual TIConstCaptureObjectWrapper<typename TFormulaObjectKind<I>::Value,
                                                                              typename TFormulaObjectKind<I>::Info> {
  using Base = typename TFormulaObjectKind<I>::Base;

 public:
  using Formula = Math::TIParametrizedFunction<I>;

  // Takes ownership of formula, which must not be null.
  explicit TParametrizedCaptureObject(Formula* formula) : Base(formula->GetFunction()), m_formula(formula) {}
  ~TParametrizedCaptureObject() override { Disconnect(); }

  // Bind the formula name to a variable (not owned). The variable's value
  // goes into the formula at once. A name bound before is released first.
  void AddParamVariable(const char* name, IConstCaptureParam& source) { Bind(m_params, name, source); }
  void AddCurveVariable(const char* name, IConstCaptureCurve& source) { Bind(m_curves, name, source); }
  void AddSurfaceVariable(const char* name, IConstCaptureSurface& source) { Bind(m_surfaces, name, source); }

  // Releases every variable; the value stays as it is. A gesture still open
  // is forgotten without a released notification.
  void Disconnect() override {
    m_params.clear();
    m_curves.clear();
    m_surfaces.clear();
    m_captureCount = 0;
  }

  // True while a variable's gesture is open.
  bool IsCaptured() const override { return m_captureCount > 0; }
  const Formula& GetFormula() const { return *m_formula; }

 private:
  // Reads a source's value into the formula: true when the formula uses the
  // name.
  static bool Apply(Formula& formula, const char* name, const IConstCaptureParam& source) {
    return formula.SetParamValue(name, source.GetValue());
  }
  static bool Apply(Formula& formula, const char* name, const IConstCaptureCurve& source) {
    return formula.SetFunctionParam(name, source.GetValue());
  }
  static bool Apply(Formula& formula, const char* name, const IConstCaptureSurface& source) {
    return formula.SetBinaryFunctionParam(name, source.GetValue());
  }

  // One bound variable: follows its source's value and gestures.
  template <class Source>
  class THandler {
   public:
    THandler(const char* name, TParametrizedCaptureObject* owner, Source* source)
        : m_owner(owner),
          m_name(name),
          m_source(source),
          m_onCaptured(this, &THandler::OnCaptured),
          m_onReleased(this, &THandler::OnReleased),
          m_update(this, &THandler::Update) {
      m_source->GetCapturedEvent().AppendListener(m_onCaptured);
      m_source->GetReleasedEvent().AppendListener(m_onReleased);
      m_source->GetValueChangedEvent().AppendListener(m_update);
      Update();
    }
    THandler(const THandler&) = delete;
    THandler& operator=(const THandler&) = delete;
    ~THandler() {
      m_source->GetCapturedEvent().RemoveListener(m_onCaptured);
      m_source->GetReleasedEvent().RemoveListener(m_onReleased);
      m_source->GetValueChangedEvent().RemoveListener(m_update);
    }

   private:
    void Update() {
      if (Apply(*m_owner->m_formula, m_name.GetCString(), *m_source)) m_owner->RaiseValueChanged();
    }
    void OnCaptured() { m_owner->OnVariableCaptured(); }
    void OnReleased() { m_owner->OnVariableReleased(); }

    TParametrizedCaptureObject* m_owner;
    Core::CCharString m_name;
    Source* m_source;
    Core::TCommand<THandler> m_onCaptured;
    Core::TCommand<THandler> m_onReleased;
    Core::TCommand<THandler> m_update;
  };

  template <class Source>
  using THandlers = std::unordered_map<std::string, std::unique_ptr<THandler<Source>>>;

  template <class Source>
  void Bind(THandlers<Source>& handlers, const char* name, Source& source) {
    const std::string key = name != nullptr ? name : "";
    handlers.erase(key);
    // Made aside and then stored: its first update may already notify.
    std::unique_ptr<THandler<Source>> handler(new THandler<Source>(key.c_str(), this, &source));
    handlers[key] = std::move(handler);
  }

  void OnVariableCaptured() {
    if (m_captureCount++ == 0) this->RaiseCaptured();
  }
  // A release without a capture seen here (the variable was bound during
  // its gesture) is ignored.
  void OnVariableReleased() {
    if (m_captureCount == 0) return;
    if (m_captureCount-- == 1) this->RaiseReleased();
  }

  std::unique_ptr<Formula> m_formula;
  THandlers<IConstCaptureParam> m_params;
  THandlers<IConstCaptureCurve> m_curves;
  THandlers<IConstCaptureSurface> m_surfaces;
  int m_captureCount = 0;
};

using CFormulaParam = TParametrizedCaptureObject<Math::IConstant>;
using CFormulaCurve = TParametrizedCaptureObject<Math::IFunction>;
using CFormulaSurface = TParametrizedCaptureObject<Math::IBinaryFunction>;

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
