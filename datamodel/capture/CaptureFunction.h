#pragma once

// Capture curves and surfaces: capture objects holding a function object of
// one or two variables. Setting a value stores a clone of the given function
// and always notifies (functions are not compared).

#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/capture/CaptureObjectBase.h"

namespace Pollux {
namespace DataModel {

namespace Objects {

class CConstCaptureCurve : public TConstCaptureClonedObject<Math::IFunction, IConstCurveInfo, CCurveInfo> {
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

class CConstCaptureSurface : public TConstCaptureClonedObject<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo> {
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
