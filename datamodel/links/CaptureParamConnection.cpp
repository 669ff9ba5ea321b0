/*
 * Couples two parameters by listening to both and passing a change of one through Map to the
 * other. The listeners exist only while the connection is enabled and has both parameters, so
 * SetFirst and SetSecond go through SetEnabled to move them from the old parameter to the new.
 * Value events and mapping changes run through Synchronise, where m_depth tells an outside change
 * from the echo of the connection's own write. Gestures take a separate path, with a held flag for
 * each side.
 */
#include "datamodel/links/CaptureParamConnection.h"

#include "datamodel/links/CaptureParamLink.h"
#include "datamodel/params/ParamValueCurve.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

namespace {

// Synchronisations nested deeper than this stop, so that values that never
// settle (a NaN always notifies) cannot recurse without bound.
const int kMaxDepth = 8;

typedef void (CCaptureParamConnection::*Handler)();

}  // namespace

CCaptureParamConnection::CCaptureParamConnection(ICaptureParam* first, ICaptureParam* second)
    : m_first(first), m_second(second) {
  GetParamValueCurveFunctions(kParamValueCurveLinear, m_response, m_inverse);
}

CCaptureParamConnection::~CCaptureParamConnection() {
  if (m_enabled && m_first != nullptr && m_second != nullptr) Detach();
  m_enabled = false;
}

void CCaptureParamConnection::SetFirst(ICaptureParam* first) {
  const bool wasEnabled = m_enabled;
  SetEnabled(false);
  m_first = first;
  SetEnabled(wasEnabled);
}

void CCaptureParamConnection::SetSecond(ICaptureParam* second) {
  const bool wasEnabled = m_enabled;
  SetEnabled(false);
  m_second = second;
  SetEnabled(wasEnabled);
}

void CCaptureParamConnection::Attach() {
  const Handler handlers[6] = {
      &CCaptureParamConnection::OnFirstValueChanged, &CCaptureParamConnection::OnFirstCaptured,
      &CCaptureParamConnection::OnFirstReleased,     &CCaptureParamConnection::OnSecondValueChanged,
      &CCaptureParamConnection::OnSecondCaptured,    &CCaptureParamConnection::OnSecondReleased};
  for (int i = 0; i < 6; ++i) m_commands[i].reset(new Core::TCommand<CCaptureParamConnection>(this, handlers[i]));
  // The second is grabbed before anything listens to it, so this gesture has no echo. If both are
  // grabbed already, neither is taken over and no held flag is set.
  if (m_first->IsCaptured()) OnFirstCaptured();
  m_first->GetValueChangedEvent().AppendListener(*m_commands[0]);
  m_first->GetCapturedEvent().AppendListener(*m_commands[1]);
  m_first->GetReleasedEvent().AppendListener(*m_commands[2]);
  if (!m_first->IsCaptured() && m_second->IsCaptured()) OnSecondCaptured();
  m_second->GetValueChangedEvent().AppendListener(*m_commands[3]);
  m_second->GetCapturedEvent().AppendListener(*m_commands[4]);
  m_second->GetReleasedEvent().AppendListener(*m_commands[5]);
}

void CCaptureParamConnection::Detach() {
  m_first->GetValueChangedEvent().RemoveListener(*m_commands[0]);
  m_first->GetCapturedEvent().RemoveListener(*m_commands[1]);
  m_first->GetReleasedEvent().RemoveListener(*m_commands[2]);
  m_second->GetValueChangedEvent().RemoveListener(*m_commands[3]);
  m_second->GetCapturedEvent().RemoveListener(*m_commands[4]);
  m_second->GetReleasedEvent().RemoveListener(*m_commands[5]);
  // The commands go only once they are removed as listeners. The gestures are ended after that, so
  // that these releases are not mirrored back.
  for (auto& command : m_commands) command.reset();
  if (m_secondCaptureHeld) OnFirstReleased();
  if (m_firstCaptureHeld) OnSecondReleased();
}

void CCaptureParamConnection::SetEnabled(bool enabled) {
  const bool changed = enabled != m_enabled;
  if (changed && m_first != nullptr && m_second != nullptr) {
    if (enabled) {
      Attach();
      m_enabled = true;
      // Both reference values are read afresh first, so that in diff mode the call below adds a
      // difference of zero.
      m_lastFirstValue = m_first->GetValue();
      m_lastSecondValue = m_second->GetValue();
      OnFirstValueChanged();
    } else {
      Detach();
    }
  }
  m_enabled = enabled;
  if (changed) m_enabledChanged.Notify();
}

void CCaptureParamConnection::SetResponseCurve(int code) {
  GetParamValueCurveFunctions(code, m_response, m_inverse);
  if (m_enabled) OnFirstValueChanged();
}

void CCaptureParamConnection::SetNormalized(bool normalized) {
  if (normalized == m_normalized) return;
  m_normalized = normalized;
  if (m_enabled) OnFirstValueChanged();
}

void CCaptureParamConnection::SetReverse(bool reversed) {
  if (reversed == m_reversed) return;
  m_reversed = reversed;
  if (m_enabled) OnFirstValueChanged();
  m_reversedChanged.Notify();
}

void CCaptureParamConnection::SetDiffMode(bool diff) {
  if (diff == m_diffMode) return;
  m_diffMode = diff;
  if (!diff && m_enabled) OnFirstValueChanged();
}

void CCaptureParamConnection::Disconnect() {
  // The enabled flag survives both calls, so setting two parameters later attaches the connection
  // again.
  SetFirst(nullptr);
  SetSecond(nullptr);
}

void CCaptureParamConnection::Pause(bool paused) {
  if (paused == m_paused) return;
  m_paused = paused;
  if (paused || !m_enabled) return;
  // The restart reads the reference values again: in diff mode, changes made during the pause are
  // dropped; in normal mode, the second takes the first's mapped value.
  SetEnabled(false);
  SetEnabled(true);
}

// A gesture is begun only on a parameter that is not grabbed already, and
// ended only where the connection began it: the echo of a mirrored gesture
// (the other parameter's captured event) never takes over the user's own.
void CCaptureParamConnection::OnFirstCaptured() {
  if (m_second == nullptr || m_second->IsCaptured()) return;
  m_secondCaptureHeld = true;
  m_second->Capture();
}

void CCaptureParamConnection::OnFirstReleased() {
  if (!m_secondCaptureHeld) return;
  // Cleared before the call, so that a release event coming back in finds nothing left to end.
  m_secondCaptureHeld = false;
  if (m_second != nullptr) m_second->Release();
}

void CCaptureParamConnection::OnSecondCaptured() {
  if (m_first == nullptr || m_first->IsCaptured()) return;
  m_firstCaptureHeld = true;
  m_first->Capture();
}

void CCaptureParamConnection::OnSecondReleased() {
  if (!m_firstCaptureHeld) return;
  m_firstCaptureHeld = false;
  if (m_first != nullptr) m_first->Release();
}

void CCaptureParamConnection::OnFirstValueChanged() { Synchronise(true, m_lastFirstValue); }

void CCaptureParamConnection::OnSecondValueChanged() { Synchronise(false, m_lastSecondValue); }

double CCaptureParamConnection::Map(double x, bool forward) const {
  if (forward) return MapParamValue(x, m_first->GetInfo(), m_second->GetInfo(), *m_response, m_normalized, m_reversed);
  // The inverse of the forward mapping: undo the reversal in the second's
  // range, then the curve.
  const IConstParamInfo& from = m_second->GetInfo();
  const IConstParamInfo& to = m_first->GetInfo();
  // Reversed, with an identity curve, the first 0 to 10 and the second 100 to 200, 2 maps forward
  // to 180; back, 180 gives p = 0.8, then 0.2, and so 2 again.
  if (m_normalized) {
    double p = NormalizeParamValue(x, from);
    if (m_reversed) p = 1.0 - p;
    return to.GetMin() + (to.GetMax() - to.GetMin()) * m_inverse->Evaluate(p);
  }
  if (m_reversed) x = from.GetMin() + from.GetMax() - x;
  return m_inverse->Evaluate(x);
}

void CCaptureParamConnection::Synchronise(bool forward, double last) {
  if (m_paused) return;
  ICaptureParam* from = forward ? m_first : m_second;
  ICaptureParam* to = forward ? m_second : m_first;
  const bool sendBack = m_constraint && !m_diffMode;
  ++m_depth;
  // When nothing is sent back, a nested call is the echo of the write in progress and stops here.
  if ((!sendBack && m_depth >= 2) || m_depth > kMaxDepth || from == nullptr || to == nullptr) {
    --m_depth;
    return;
  }
  if (m_diffMode) {
    to->SetValue(to->GetValue() + (Map(from->GetValue(), forward) - Map(last, forward)));
  } else {
    const double mapped = Map(from->GetValue(), forward);
    to->SetValue(mapped);
    // The second may already sit at its limit and then raise no event. With an identity curve and
    // a maximum of 10, a first value of 12 leaves the second at 10, and this call pulls the first
    // back to 10. The 0.0 is not read, as sendBack excludes diff mode.
    if (!(to->GetValue() == mapped) && sendBack && m_depth < 2) Synchronise(!forward, 0.0);
  }
  // A listener may have cleared a parameter during the write. Both values are noted, so that the
  // side just written counts from its new place: in diff mode, the first going from 2 to 5 takes
  // the second from 10 to 13, and moving the second to 14 then adds 1 to the first, not 4.
  if (m_first != nullptr && m_second != nullptr) {
    m_lastFirstValue = m_first->GetValue();
    m_lastSecondValue = m_second->GetValue();
  }
  --m_depth;
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
