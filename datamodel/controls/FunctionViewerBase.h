#pragma once

// What the curve and surface viewers share: the function object they follow,
// their five events and the listeners that relay the function's and the
// axes' events.
//
// Events: changed (the function or any axis changed: redraw), axes changed
// (an axis's settings or range changed: rebuild grids and scales, fired
// before changed), zoom changed (an axis's zoom, fired before that axis's
// axes-changed and changed). Captured and released relay the function
// object's own.

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Update.h"
#include "datamodel/controls/ParamViewerConfig.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

template <class Object>
class TFunctionViewerBase : public Core::IUpdate {
 public:
  TFunctionViewerBase(const TFunctionViewerBase&) = delete;
  TFunctionViewerBase& operator=(const TFunctionViewerBase&) = delete;

  // Notifies the changed event (the function object changed).
  void Update() override { m_changed.Notify(); }

 protected:
  TFunctionViewerBase()
      : m_valueCommand(this, &TFunctionViewerBase::Update),
        m_capturedCommand(this, &TFunctionViewerBase::OnCaptured),
        m_releasedCommand(this, &TFunctionViewerBase::OnReleased),
        m_axisChangedCommand(this, &TFunctionViewerBase::OnAxisChanged),
        m_axisZoomCommand(this, &TFunctionViewerBase::OnAxisZoomChanged) {}
  ~TFunctionViewerBase() override = default;

  // Listens to object alone from now on (to it once, also when it is the
  // object already followed).
  void ListenTo(Object& object) {
    StopListeningToObject();
    m_object = &object;
    object.GetValueChangedEvent().AppendListener(m_valueCommand);
    object.GetCapturedEvent().AppendListener(m_capturedCommand);
    object.GetReleasedEvent().AppendListener(m_releasedCommand);
  }
  void StopListeningToObject() {
    if (m_object == nullptr) return;
    m_object->GetValueChangedEvent().RemoveListener(m_valueCommand);
    m_object->GetCapturedEvent().RemoveListener(m_capturedCommand);
    m_object->GetReleasedEvent().RemoveListener(m_releasedCommand);
  }
  void ListenToAxisChanges(IParamViewerConfig& axis) { axis.GetChangedEvent().AppendListener(m_axisChangedCommand); }
  void ListenToAxisZoom(IParamViewerConfig& axis) { axis.GetZoomChangedEvent().AppendListener(m_axisZoomCommand); }
  void StopListeningToAxis(IParamViewerConfig& axis) {
    axis.GetChangedEvent().RemoveListener(m_axisChangedCommand);
    axis.GetZoomChangedEvent().RemoveListener(m_axisZoomCommand);
  }

  Object* m_object = nullptr;
  mutable Core::CEventProvider m_changed;
  mutable Core::CEventProvider m_captured;
  mutable Core::CEventProvider m_released;
  mutable Core::CEventProvider m_axesChanged;
  mutable Core::CEventProvider m_zoomChanged;

 private:
  void OnCaptured() { m_captured.Notify(); }
  void OnReleased() { m_released.Notify(); }
  void OnAxisChanged() {
    m_axesChanged.Notify();
    m_changed.Notify();
  }
  void OnAxisZoomChanged() { m_zoomChanged.Notify(); }

  Core::TCommand<TFunctionViewerBase> m_valueCommand;
  Core::TCommand<TFunctionViewerBase> m_capturedCommand;
  Core::TCommand<TFunctionViewerBase> m_releasedCommand;
  Core::TCommand<TFunctionViewerBase> m_axisChangedCommand;
  Core::TCommand<TFunctionViewerBase> m_axisZoomCommand;
};

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
