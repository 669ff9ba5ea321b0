/*
 * Passes a source parameter's changes on as events at timer ticks and announces the proxy's own
 * writes at once, with the base's change flag joining both paths.
 */
#include "datamodel/proxies/CaptureParamTimerProxy.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(IConstCaptureParam& source,
                                                           System::ITimerProvider& timerProvider)
    : CTimerProxyBase(source, source, timerProvider), m_source(&source) {
  Start();
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy() { Stop(); }

void CConstCaptureParamTimerProxy::UpdateValue() {
  if (TakeSourceChanged()) NotifyValueChanged();
}

void CCaptureParamTimerProxy::SetValue(double value) {
  // Both are read before the write, which may itself change the source's value and set the flag.
  const bool differs = !(m_writableSource->GetValue() == value);
  const bool pending = IsSourceChangePending();
  m_writableSource->SetValue(value);
  // Drops the flag, so the next tick does not announce this write again.
  ClearSourceChanged();
  if (differs || pending) NotifyValueChanged();
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
