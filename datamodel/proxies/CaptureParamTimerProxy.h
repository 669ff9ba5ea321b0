#pragma once

// Parameter timer proxies: like the timer proxies of strings and curves, but
// without a copy. GetValue reads the source at each call; only the
// value-changed event (and the capture transitions) wait for the next tick.
// Writes go to the source at once.

#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/proxies/TimerProxyBase.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CConstCaptureParamTimerProxy : public virtual TIConstCaptureObjectTimerProxy<IConstCaptureParam>,
                                     public CTimerProxyBase {
 public:
  // The source and the timer provider must outlive the proxy.
  CConstCaptureParamTimerProxy(IConstCaptureParam& source, System::ITimerProvider& timerProvider);
  ~CConstCaptureParamTimerProxy() override;

  double GetValue() const override { return m_source->GetValue(); }
  const IConstParamInfo& GetInfo() const override { return m_source->GetInfo(); }
  IConstParamInfo& GetInfo() override { return m_source->GetInfo(); }

  // Raises the value-changed event when the source changed since the last
  // update.
  void UpdateValue() override;

 private:
  IConstCaptureParam* m_source;
};

class CCaptureParamTimerProxy : public virtual TICaptureObjectTimerProxy<IConstCaptureParam, ICaptureParam>,
                                public CConstCaptureParamTimerProxy {
 public:
  CCaptureParamTimerProxy(ICaptureParam& source, System::ITimerProvider& timerProvider)
      : CConstCaptureParamTimerProxy(source, timerProvider), m_writableSource(&source) {}

  // Writes to the source and notifies at once when the requested value
  // differs from the source's previous one (a NaN always does) or a change
  // was pending; the source's own rules (its range) apply to what it keeps.
  void SetValue(double value) override;
  void Capture() override { ForwardCapture(*m_writableSource); }
  void Release() override { ForwardRelease(*m_writableSource); }

 private:
  ICaptureParam* m_writableSource;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
