#pragma once

// The parameter animator: a parameter that stands in front of another one
// (its target) and moves it smoothly. Whatever value the animator is given,
// the target glides to it (an inner time link, the animator as its source);
// whatever value the target gets from elsewhere, the animator takes over
// without gliding back. Grabbing the animator grabs the target; the target
// is let go once its glide has ended. Disabled, the animator moves the
// target at once.
//
// Its description is a copy of the target's, taken again when that changes;
// a default description (range 0 to 0) without a target. Values are held to
// the description's range. The target is not owned: it must outlive the
// animator or be disconnected first. Ticks and notifications run on the
// timer provider's thread; no locks.

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Connect.h"
#include "core/objects/Enable.h"
#include "core/timers/RefreshTime.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/links/CaptureParamTimeLink.h"
#include "datamodel/links/LinkInterfaces.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CCaptureParamAnimation : public virtual TICaptureObjectWrapper<double, IConstParamInfo>,
                               public virtual Core::TIConnect<ICaptureParam>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime {
 public:
  // Ticks come from timerProvider (not owned).
  explicit CCaptureParamAnimation(System::ITimerProvider* timerProvider, ICaptureParam* target = nullptr);
  CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
  CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;
  ~CCaptureParamAnimation() override;

  // Takes the target's description and value, then follows it.
  void Connect(ICaptureParam* target) override;
  void Disconnect() override;
  ICaptureParam* GetTarget() const { return m_target; }

  const IConstParamInfo& GetInfo() const override { return m_description; }
  IConstParamInfo& GetInfo() override { return m_description; }
  double GetValue() const override { return m_value; }
  // Holds the value to the description's range; a change notifies and makes
  // the target glide to it.
  void SetValue(double value) override;
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }

  void Capture() override;
  void Release() override;
  bool IsCaptured() const override { return m_captured; }
  Core::IEventProvider& GetCapturedEvent() const override { return m_capturedEvent; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_releasedEvent; }

  // Whether the target glides (true) or jumps.
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return m_animationEnabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }

  // The glide duration (250 ms unless set), used while enabled.
  void SetDuration(int ms);
  int GetDuration() const { return m_durationMs; }

  void Pause(bool paused) override { m_link.Pause(paused); }
  void SetRefreshTime(int ms) override { m_link.SetRefreshTime(ms); }
  int GetRefreshTime() const override { return m_link.GetRefreshTime(); }

  bool IsGliding() const { return m_link.IsGliding(); }

 private:
  void OnTargetValueChanged();
  void OnTargetInfoChanged();

  double m_value = 0.0;
  bool m_captured = false;
  bool m_animationEnabled = true;
  int m_durationMs = 250;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_capturedEvent;
  mutable Core::CEventProvider m_releasedEvent;
  mutable Core::CEventProvider m_enabledChanged;
  CCaptureParamTimeLink m_link;
  CParamInfo m_description;
  ICaptureParam* m_target = nullptr;
  Core::TCommand<CCaptureParamAnimation> m_targetValueCommand;
  Core::TCommand<CCaptureParamAnimation> m_targetInfoCommand;
  bool m_settingValue = false;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
