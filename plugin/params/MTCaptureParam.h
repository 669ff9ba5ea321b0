// A parameter value that one thread writes while others read it and listen
// to its changes: the private outputs of the DSP filter.
#pragma once

#include <atomic>

#include "core/events/MTEventProvider.h"
#include "datamodel/capture/CaptureValue.h"
#include "dsp/descriptions/ParamInfo.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// The value and the captured flag are atomics and the three events are
// thread-safe providers; listeners run on the thread that made the change.
// SetValue clamps to the description's range as it is at the call (a NaN
// becomes the minimum) and notifies only when the stored value changes.
// Capture and Release notify only when the state changes.
class CMTCaptureParam : public virtual TICaptureObject<double, IConstParamInfo> {
 public:
  // A real-typed description with range and default 0; value 0.
  CMTCaptureParam() = default;
  // The other's description and value, not captured, with new events.
  CMTCaptureParam(const CMTCaptureParam& other);
  CMTCaptureParam& operator=(const CMTCaptureParam&) = delete;

  // The description, for its owner to fill.
  CParamInfo& GetParamInfo() { return m_info; }
  const IConstParamInfo& GetInfo() const override { return m_info; }
  IConstParamInfo& GetInfo() override { return m_info; }

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  double GetValue() const override { return m_value.load(std::memory_order_acquire); }
  void SetValue(double value) override;

  Core::IEventProvider& GetCapturedEvent() const override { return m_capturedEvent; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_releasedEvent; }
  bool IsCaptured() const override { return m_captured.load(std::memory_order_acquire); }
  void Capture() override;
  void Release() override;

 private:
  CParamInfo m_info;
  std::atomic<double> m_value{0.0};
  std::atomic<bool> m_captured{false};
  mutable System::CMTEventProvider m_valueChanged;
  mutable System::CMTEventProvider m_capturedEvent;
  mutable System::CMTEventProvider m_releasedEvent;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
