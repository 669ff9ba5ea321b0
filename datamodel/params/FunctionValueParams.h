#pragma once

// Read-only parameters whose value is a function evaluated at other
// parameters' values: a curve at x (CCaptureCurveValueParam), a surface at
// (x, y) (CCaptureSurfaceValueParam). Their description is a copy of the
// function's value axis (the curve's y axis, the surface's z axis), taken
// again whenever the function's description changes. With an input missing
// the value is the description's default.
//
// The value-changed event follows every value change of every input. The
// parameter counts as captured while any input is: the captured event comes
// when the first input is grabbed, the released event when the last one is
// let go. Setting an input notifies nothing; the inputs are not owned and
// must outlive the parameter or be disconnected first. No locks.

#include <memory>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "datamodel/capture/CaptureKinds.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CFunctionValueParamBase : public virtual TIConstCaptureObjectWrapper<double, IConstParamInfo> {
 public:
  CFunctionValueParamBase(const CFunctionValueParamBase&) = delete;
  CFunctionValueParamBase& operator=(const CFunctionValueParamBase&) = delete;
  ~CFunctionValueParamBase() override;

  const IConstParamInfo& GetInfo() const override { return m_description; }
  IConstParamInfo& GetInfo() override { return m_description; }
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCapturedEvent() const override { return m_capturedEvent; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_releasedEvent; }
  bool IsCaptured() const override;

 protected:
  enum { kFunctionInput = 0, kXInput = 1, kYInput = 2, kInputCount = 3 };

  CFunctionValueParamBase();

  // Connects an input slot to a capture value (or none), detaching the
  // previous one. The slot's captured flag takes the new input's state.
  template <class V>
  void SetInput(int slot, V* input) {
    ConnectInput(slot, input, input);
  }
  // Copies axis from now on, whenever description (the function's) changes.
  void SetAxisSource(const IConstObjectInfo* description, const IConstParamInfo* axis);
  void DisconnectInputs();

 private:
  class CInput;

  void ConnectInput(int slot, Core::IValueChangedEventProvider* values, const Core::IConstCapture* capture);
  void OnInputCaptured(int slot);
  void OnInputReleased(int slot);
  void CopyAxis();

  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_capturedEvent;
  mutable Core::CEventProvider m_releasedEvent;
  CParamInfo m_description;
  std::unique_ptr<CInput> m_inputs[kInputCount];
  const IConstObjectInfo* m_axisOwner = nullptr;
  const IConstParamInfo* m_axis = nullptr;
  Core::TCommand<CFunctionValueParamBase> m_axisChanged;
};

class CCaptureCurveValueParam : public CFunctionValueParamBase {
 public:
  explicit CCaptureCurveValueParam(IConstCaptureCurve* curve = nullptr, IConstCaptureParam* x = nullptr);
  ~CCaptureCurveValueParam() override;

  void SetCurve(IConstCaptureCurve* curve);
  void SetXParam(IConstCaptureParam* x);
  void Disconnect() override;

  double GetValue() const override;

 private:
  IConstCaptureCurve* m_curve = nullptr;
  IConstCaptureParam* m_x = nullptr;
};

class CCaptureSurfaceValueParam : public CFunctionValueParamBase {
 public:
  CCaptureSurfaceValueParam(IConstCaptureSurface* surface = nullptr, IConstCaptureParam* x = nullptr,
                            IConstCaptureParam* y = nullptr);
  ~CCaptureSurfaceValueParam() override;

  void SetSurface(IConstCaptureSurface* surface);
  void SetXParam(IConstCaptureParam* x);
  void SetYParam(IConstCaptureParam* y);
  void Disconnect() override;

  double GetValue() const override;

 private:
  IConstCaptureSurface* m_surface = nullptr;
  IConstCaptureParam* m_x = nullptr;
  IConstCaptureParam* m_y = nullptr;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
