/*
 * Maps a source parameter's value and writes it to the target, either as it stands or as a
 * difference added to the target's value. Update does the writing; the setters change one part of
 * the mapping and reach it through UpdateUnlessOnModify. m_lastSourceValue is shared by both: it
 * is the reference for differences and, on a link that triggers on modifications, the test for a
 * changed source.
 */
#include "datamodel/links/CaptureParamLink.h"

#include "datamodel/params/ParamValueCurve.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

namespace {

const Math::IFunction& Identity() {
  const Math::IFunction* function = nullptr;
  const Math::IFunction* inverse = nullptr;
  GetParamValueCurveFunctions(kParamValueCurveLinear, function, inverse);
  return *function;
}

}  // namespace

double NormalizeParamValue(double x, const IConstParamInfo& info) {
  const double min = info.GetMin();
  const double max = info.GetMax();
  // An empty range would divide by zero, so the plain offset is returned: in a range of 5 to 5, 7
  // gives 2.
  return max == min ? x - min : (x - min) / (max - min);
}

double MapParamValue(double x, const IConstParamInfo& from, const IConstParamInfo& to, const Math::IFunction& response,
                     bool normalized, bool reversed) {
  const double tmin = to.GetMin();
  const double tmax = to.GetMax();
  if (normalized) {
    // With the identity response, 2 in a range of 0 to 10 becomes 0.2 and, for a target of 100 to
    // 200, gives 120, or 180 when reversed.
    double y = response.Evaluate(NormalizeParamValue(x, from));
    if (reversed) y = 1.0 - y;
    return tmin + (tmax - tmin) * y;
  }
  const double y = response.Evaluate(x);
  return reversed ? tmin + tmax - y : y;
}

CCaptureParamLink::CCaptureParamLink(IConstCaptureParam* source, ICaptureParam* target)
    : TCaptureObjectLink(source, target), m_response(&Identity(), false) {}

CCaptureParamLink::~CCaptureParamLink() = default;

// In diff mode a new setting moves nothing: the target keeps its place and
// later source changes move it under the new mapping. Only the reference
// value is taken again (it may be stale while the link is disabled or
// paused, and a difference against it would move the target by changes the
// link was not following).
void CCaptureParamLink::UpdateUnlessOnModify() {
  if (IsTriggerOnModify()) return;
  if (m_diffMode) {
    if (GetSource() != nullptr) m_lastSourceValue = GetSource()->GetValue();
    return;
  }
  RunUpdate();
}

void CCaptureParamLink::SetResponseCurve(int code) {
  const Math::IFunction* function = nullptr;
  const Math::IFunction* inverse = nullptr;
  GetParamValueCurveFunctions(code, function, inverse);
  m_response.Set(function, false);
  UpdateUnlessOnModify();
}

void CCaptureParamLink::SetResponseFunction(const Math::IFunction* function, bool owned) {
  if (function == nullptr) {
    // Map dereferences the response unchecked, so null is replaced here.
    m_response.Set(&Identity(), false);
  } else {
    m_response.Set(function, owned);
  }
  UpdateUnlessOnModify();
}

void CCaptureParamLink::SetNormalized(bool normalized) {
  if (normalized == m_normalized) return;
  m_normalized = normalized;
  UpdateUnlessOnModify();
}

void CCaptureParamLink::SetDiffMode(bool diff) {
  if (diff == m_diffMode) return;
  m_diffMode = diff;
  if (!diff) UpdateUnlessOnModify();
}

void CCaptureParamLink::SetReverse(bool reversed) {
  if (reversed == m_reversed) return;
  m_reversed = reversed;
  UpdateUnlessOnModify();
  m_reversedChanged.Notify();
}

double CCaptureParamLink::Map(double x) const {
  return MapParamValue(x, GetSource()->GetInfo(), GetTarget()->GetInfo(), *m_response.Get(), m_normalized, m_reversed);
}

void CCaptureParamLink::Update() {
  IConstCaptureParam* source = GetSource();
  if (source == nullptr) return;
  const double v = source->GetValue();
  if (IsTriggerOnModify() && v == m_lastSourceValue) return;
  ICaptureParam* target = GetTarget();
  if (target != nullptr) {
    if (m_diffMode) {
      // Both values go through the current mapping. Reversed over a target of 0 to 10, with the
      // identity and not normalised, a source going from 2 to 5 maps to 8 and then 5, so a target
      // at 7 moves to 4.
      target->SetValue(target->GetValue() + (Map(v) - Map(m_lastSourceValue)));
    } else {
      target->SetValue(Map(v));
    }
  }
  // Noted even without a target, so that one set later is not moved by earlier changes.
  m_lastSourceValue = v;
}

void CCaptureParamLink::OnEnabled() {
  // With a fresh reference, an update that finds the source unchanged adds no difference.
  if (GetSource() != nullptr) m_lastSourceValue = GetSource()->GetValue();
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
