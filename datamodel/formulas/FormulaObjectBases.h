#pragma once

// The read-only capture objects a formula object is built on, one per kind
// of formula (constant, curve, surface). Each publishes the formula's
// function without owning it and lets the formula object raise its events
// the same way whatever the kind.

#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/params/ConstantToCaptureParamAdapter.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CFormulaParamBase : public CConstantToCaptureParamAdapter {
 public:
  CParamInfo& GetParamInfo() { return m_description; }

 protected:
  explicit CFormulaParamBase(const Math::IConstant& constant) : CConstantToCaptureParamAdapter(&constant, false) {}
  void RaiseValueChanged() { m_valueChanged.Notify(); }
  void RaiseCaptured() { m_capturedEvent.Notify(); }
  void RaiseReleased() { m_releasedEvent.Notify(); }
};

class CFormulaCurveBase : public CConstCaptureCurve {
 protected:
  explicit CFormulaCurveBase(const Math::IFunction& function) : CConstCaptureCurve(&function, false) {}
  void RaiseValueChanged() { NotifyValueChanged(); }
  void RaiseCaptured() { BeginCapture(); }
  void RaiseReleased() { EndCapture(); }
};

class CFormulaSurfaceBase : public CConstCaptureSurface {
 protected:
  explicit CFormulaSurfaceBase(const Math::IBinaryFunction& function) : CConstCaptureSurface(&function, false) {}
  void RaiseValueChanged() { NotifyValueChanged(); }
  void RaiseCaptured() { BeginCapture(); }
  void RaiseReleased() { EndCapture(); }
};

template <class I>
struct TFormulaObjectKind;

template <>
struct TFormulaObjectKind<Math::IConstant> {
  using Base = CFormulaParamBase;
  using Value = double;
  using Info = IConstParamInfo;
};

template <>
struct TFormulaObjectKind<Math::IFunction> {
  using Base = CFormulaCurveBase;
  using Value = const Math::IFunction&;
  using Info = IConstCurveInfo;
};

template <>
struct TFormulaObjectKind<Math::IBinaryFunction> {
  using Base = CFormulaSurfaceBase;
  using Value = const Math::IBinaryFunction&;
  using Info = IConstSurfaceInfo;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
