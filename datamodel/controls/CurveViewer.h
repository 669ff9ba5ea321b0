#pragma once

// The curve viewer: a curve y = f(x) joined to an x and a y display mapping,
// each connected to the axis description of the curve's own description. A
// display asks for the curve's y position at x positions of its own
// (GetYPositionAt, once per pixel column); the curve is fetched anew at every
// call, nothing is cached. Events as for every function viewer
// (FunctionViewerBase.h).
//
// The curve is not owned: it must outlive the viewer or be replaced by
// Connect before it goes. The axes are owned.

#include "core/objects/Capture.h"
#include "core/objects/Connect.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/controls/FunctionViewerBase.h"
#include "datamodel/controls/ParamViewerConfig.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

class ICurveViewer : public virtual Core::IConstCapture {
 public:
  // How the displays draw the curve; the viewer only keeps it. A change
  // notifies the axes-changed event, then the changed event.
  virtual void SetVertical(bool vertical) = 0;
  virtual bool IsVertical() const = 0;
  virtual IParamViewerConfig& GetXAxis() = 0;
  virtual const IParamViewerConfig& GetXAxis() const = 0;
  virtual IParamViewerConfig& GetYAxis() = 0;
  virtual const IParamViewerConfig& GetYAxis() const = 0;
  virtual IConstCaptureCurve& GetCurve() const = 0;
  // The y axis position of the curve's value at the x axis's value of x.
  virtual double GetYPositionAt(double x, bool clamp) const = 0;
  // Each axis back to its parameter's own positions count, x first.
  virtual void ResetAxesPositionsCount() = 0;
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual Core::IEventProvider& GetAxesChangedEvent() const = 0;
  virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
};

class CCurveViewer : public virtual ICurveViewer,
                     public TFunctionViewerBase<IConstCaptureCurve>,
                     public virtual Core::TIConnect<IConstCaptureCurve> {
 public:
  explicit CCurveViewer(IConstCaptureCurve& curve);
  ~CCurveViewer() override;

  // Listens to the new curve alone, connects the axes to its description (x
  // first), then notifies the changed event. A null curve is ignored.
  void Connect(IConstCaptureCurve* curve) override;

  Core::IEventProvider& GetCapturedEvent() const override { return m_captured; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_released; }
  // The curve's own state.
  bool IsCaptured() const override { return m_object->IsCaptured(); }

  void SetVertical(bool vertical) override;
  bool IsVertical() const override { return m_vertical; }
  IParamViewerConfig& GetXAxis() override { return m_xAxis; }
  const IParamViewerConfig& GetXAxis() const override { return m_xAxis; }
  IParamViewerConfig& GetYAxis() override { return m_yAxis; }
  const IParamViewerConfig& GetYAxis() const override { return m_yAxis; }
  IConstCaptureCurve& GetCurve() const override { return *m_object; }
  double GetYPositionAt(double x, bool clamp) const override {
    return m_yAxis.ValueToPosition(m_object->GetValue().Evaluate(m_xAxis.PositionToValue(x)), clamp);
  }
  void ResetAxesPositionsCount() override;
  Core::IEventProvider& GetChangedEvent() const override { return m_changed; }
  Core::IEventProvider& GetAxesChangedEvent() const override { return m_axesChanged; }
  Core::IEventProvider& GetZoomChangedEvent() const override { return m_zoomChanged; }

 private:
  CParamViewerConfig m_xAxis;
  CParamViewerConfig m_yAxis;
  bool m_vertical = false;
};

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
