#pragma once

// A two-way coupling of two writable parameters: whichever changes, the
// other follows, optionally through a value curve, normalised ranges, a
// reversal or by differences. From the first to the second the mapping is
// the parameter link's (CaptureParamLink.h) with the curve's function; from
// the second to the first it is its inverse: the reversal is undone first,
// then the curve's inverse function applies.
//
// Constrained (normal mode only), both parameters end on a value both can
// hold: when the second clamps or rounds what it is given, the first takes
// the value back. Unconstrained, or in diff mode, a change the connection
// makes is not sent back. Gestures on either parameter are mirrored on the
// other, also while paused; disabling ends the gestures the connection
// began. Either parameter may be missing; the connection then does nothing.
// No locks.

#include <memory>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Enable.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/links/DiffMode.h"
#include "datamodel/links/LinkInterfaces.h"
#include "datamodel/links/Reverse.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CCaptureParamConnection : public virtual Core::IEnable,
                                public virtual IReverse,
                                public virtual IDiffMode,
                                public virtual IDisconnectAndPause {
 public:
  // Disabled, identity curve, unconstrained.
  explicit CCaptureParamConnection(ICaptureParam* first = nullptr, ICaptureParam* second = nullptr);
  CCaptureParamConnection(const CCaptureParamConnection&) = delete;
  CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;
  ~CCaptureParamConnection() override;

  // Each disables the connection around the change and restores its state.
  void SetFirst(ICaptureParam* first);
  void SetSecond(ICaptureParam* second);
  ICaptureParam* GetFirst() const { return m_first; }
  ICaptureParam* GetSecond() const { return m_second; }

  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  // Enabling attaches the listeners and brings the second up to date with
  // the first (nothing moves in diff mode).
  void SetEnabled(bool enabled) override;

  // An EParamValueCurve code: its function and inverse.
  void SetResponseCurve(int code);
  void SetNormalized(bool normalized);
  bool IsNormalized() const { return m_normalized; }
  void SetReverse(bool reversed) override;
  bool IsReverse() const override { return m_reversed; }
  Core::IEventProvider& GetReverseChangedEvent() const override { return m_reversedChanged; }
  void SetDiffMode(bool diff) override;
  bool IsDiffMode() const override { return m_diffMode; }
  void SetConstraint(bool constraint) { m_constraint = constraint; }
  bool IsConstraint() const { return m_constraint; }

  void Disconnect() override;
  // Paused, values are not synchronised (gestures still are); resuming an
  // enabled connection disables and enables it.
  void Pause(bool paused) override;

 protected:
  virtual void OnFirstCaptured();
  virtual void OnFirstValueChanged();
  virtual void OnFirstReleased();
  virtual void OnSecondCaptured();
  virtual void OnSecondValueChanged();
  virtual void OnSecondReleased();

 private:
  void Attach();
  void Detach();
  double Map(double x, bool forward) const;
  void Synchronise(bool forward, double last);

  ICaptureParam* m_first = nullptr;
  ICaptureParam* m_second = nullptr;
  // Created while enabled with both parameters: on the first's value-changed,
  // captured and released events, then the second's.
  std::unique_ptr<Core::ICommand> m_commands[6];
  bool m_enabled = false;
  const Math::IFunction* m_response;
  const Math::IFunction* m_inverse;
  bool m_reversed = false;
  mutable Core::CEventProvider m_reversedChanged;
  bool m_normalized = false;
  bool m_constraint = false;
  int m_depth = 0;
  bool m_diffMode = false;
  double m_lastFirstValue = 0.0;
  double m_lastSecondValue = 0.0;
  mutable Core::CEventProvider m_enabledChanged;
  bool m_paused = false;
  bool m_secondCaptureHeld = false;
  bool m_firstCaptureHeld = false;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
