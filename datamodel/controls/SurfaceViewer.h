#pragma once

// The surface viewer: a surface z = f(x, y) joined to an x, a y and a z
// display mapping, each connected to the axis description of the surface's
// own description. A display asks for the surface's z position at x and y
// positions of its own (GetZPositionAt, once per cell); the surface is
// fetched anew at every call. Events as for every function viewer
// (FunctionViewerBase.h).
//
// The surface is not owned: it must outlive the viewer or be replaced by
// Connect before it goes. The axes are owned.

#include "core/objects/Capture.h"
#include "core/objects/Connect.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/controls/FunctionViewerBase.h"
#include "datamodel/controls/ParamViewerConfig.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

class ISurfaceViewer : public virtual Core::IConstCapture {
 public:
  virtual IParamViewerConfig& GetXAxis() = 0;
  virtual const IParamViewerConfig& GetXAxis() const = 0;
  virtual IParamViewerConfig& GetYAxis() = 0;
  virtual const IParamViewerConfig& GetYAxis() const = 0;
  virtual IParamViewerConfig& GetZAxis() = 0;
  virtual const IParamViewerConfig& GetZAxis() const = 0;
  // The z axis position of the surface's value at the x and y axes' values
  // of x and y.
  virtual double GetZPositionAt(double x, double y, bool clamp) const = 0;
  // Each axis back to its parameter's own positions count: x, y, z.
  virtual void ResetAxesPositionsCount() = 0;
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual Core::IEventProvider& GetAxesChangedEvent() const = 0;
  virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
  virtual IConstCaptureSurface& GetSurface() const = 0;
};

class CSurfaceViewer : public virtual ISurfaceViewer,
                       public TFunctionViewerBase<IConstCaptureSurface>,
                       public virtual Core::TIConnect<IConstCaptureSurface> {
 public:
  explicit CSurfaceViewer(IConstCaptureSurface& surface);
  ~CSurfaceViewer() override;

  // Listens to the new surface alone and connects the axes to its
  // description (x, y, z), whose refreshes notify the changed event. A null
  // surface is ignored.
  void Connect(IConstCaptureSurface* surface) override;

  Core::IEventProvider& GetCapturedEvent() const override { return m_captured; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_released; }
  // The surface's own state.
  bool IsCaptured() const override { return m_object->IsCaptured(); }

  IParamViewerConfig& GetXAxis() override { return m_xAxis; }
  const IParamViewerConfig& GetXAxis() const override { return m_xAxis; }
  IParamViewerConfig& GetYAxis() override { return m_yAxis; }
  const IParamViewerConfig& GetYAxis() const override { return m_yAxis; }
  IParamViewerConfig& GetZAxis() override { return m_zAxis; }
  const IParamViewerConfig& GetZAxis() const override { return m_zAxis; }
  double GetZPositionAt(double x, double y, bool clamp) const override {
    return m_zAxis.ValueToPosition(
        m_object->GetValue().Evaluate(m_xAxis.PositionToValue(x), m_yAxis.PositionToValue(y)), clamp);
  }
  void ResetAxesPositionsCount() override;
  Core::IEventProvider& GetChangedEvent() const override { return m_changed; }
  Core::IEventProvider& GetAxesChangedEvent() const override { return m_axesChanged; }
  Core::IEventProvider& GetZoomChangedEvent() const override { return m_zoomChanged; }
  IConstCaptureSurface& GetSurface() const override { return *m_object; }

 private:
  CParamViewerConfig m_xAxis;
  CParamViewerConfig m_yAxis;
  CParamViewerConfig m_zAxis;
};

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
