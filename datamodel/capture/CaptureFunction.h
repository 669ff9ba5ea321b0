#pragma once

// Capture curves and surfaces: capture objects holding a function object of
// one or two variables. Setting a value stores a clone of the given function
// and always notifies (functions are not compared).

#include "core/objects/Ownership.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/capture/CaptureObjectBase.h"

namespace Pollux {
namespace DataModel {

template <class X, class IInfo, class CInfo>
class TConstCaptureFunction : public TConstCaptureObjectBase<const X&, IInfo, CInfo> {
 public:
  // Holds function with the given ownership; a null function is replaced by
  // an owned clone of fallback.
  TConstCaptureFunction(const X* function, bool owned, const X& fallback) : m_value(function, owned) {
    if (function == nullptr) m_value.Set(fallback.Clone(), true);
  }

  // Valid until the value changes.
  const X& GetValue() const override { return *m_value.Get(); }

 protected:
  void StoreClone(const X& function) {
    // Cloned before the held function is released: function may be it.
    const X* copy = function.Clone();
    m_value.Set(copy, true);
    this->NotifyValueChanged();
  }

 private:
  Core::TOwnershipWithClone<const X> m_value;
};

namespace Objects {

class CConstCaptureCurve : public TConstCaptureFunction<Math::IFunction, IConstCurveInfo, CCurveInfo> {
 public:
  // A null function stands for the identity x -> x.
  explicit CConstCaptureCurve(const Math::IFunction* function = nullptr, bool owned = true);

  CCurveInfo& GetCurveInfo() { return m_info; }
};

class CCaptureCurve : public CConstCaptureCurve, public virtual ICaptureCurve {
 public:
  // Holds the identity.
  CCaptureCurve() : CConstCaptureCurve(nullptr, true) {}

  void SetValue(const Math::IFunction& function) override { StoreClone(function); }
  void Capture() override { BeginCapture(); }
  void Release() override { EndCapture(); }
};

class CConstCaptureSurface : public TConstCaptureFunction<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo> {
 public:
  // A null function stands for the average (x + y) / 2.
  explicit CConstCaptureSurface(const Math::IBinaryFunction* function = nullptr, bool owned = true);

  CSurfaceInfo& GetSurfaceInfo() { return m_info; }
};

class CCaptureSurface : public CConstCaptureSurface, public virtual ICaptureSurface {
 public:
  // Holds the average.
  CCaptureSurface() : CConstCaptureSurface(nullptr, true) {}

  void SetValue(const Math::IBinaryFunction& function) override { StoreClone(function); }
  void Capture() override { BeginCapture(); }
  void Release() override { EndCapture(); }
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
