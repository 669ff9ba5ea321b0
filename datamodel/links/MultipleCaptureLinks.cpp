/*
 * Computes what multiple links write when a source changes or a setting is altered: one number,
 * one curve or one text made from all sources. The base link calls Update under its updating
 * guard; Update reads the sources afresh, combines them, then walks a copy of the target list.
 * Setters store the setting first and then ask for a full refresh, which reaches the targets only
 * while the link is enabled and not limited to modifications.
 */
#include "datamodel/links/MultipleCaptureLinks.h"

#include "datamodel/links/CaptureParamLink.h"
#include "datamodel/params/ParamValueCurve.h"
#include "math/functions/FunctionsOperation.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

namespace {

const Math::IFunction* ValueCurve(int code) {
  const Math::IFunction* function = nullptr;
  const Math::IFunction* inverse = nullptr;
  GetParamValueCurveFunctions(code, function, inverse);
  return function;
}

}  // namespace

CMultipleCaptureParamLink::CMultipleCaptureParamLink() : m_response(ValueCurve(kParamValueCurveLinear)) {}

void CMultipleCaptureParamLink::SetMuxFunction(MuxFunction function) {
  m_mux = function;
  UpdateAfterSetting();
}

void CMultipleCaptureParamLink::SetResponseCurve(int code) {
  m_response = ValueCurve(code);
  UpdateAfterSetting();
}

void CMultipleCaptureParamLink::SetNormalized(bool normalized) {
  if (normalized == m_normalized) return;
  m_normalized = normalized;
  UpdateAfterSetting();
}

void CMultipleCaptureParamLink::SetReverse(bool reversed) {
  if (reversed == m_reversed) return;
  m_reversed = reversed;
  UpdateAfterSetting();
  m_reversedChanged.Notify();
}

bool CMultipleCaptureParamLink::PassesTrigger(const IConstCaptureParam* object) const {
  if (object == nullptr) return true;
  double v = object->GetValue();
  if (m_normalized) v = NormalizeParamValue(v, object->GetInfo());
  if (m_hasTriggerMin && v < m_triggerMin) return false;
  if (m_hasTriggerMax && v > m_triggerMax) return false;
  return true;
}

double CMultipleCaptureParamLink::Combine() {
  const int count = GetSourceCount();
  m_values.resize(count);
  for (int i = 0; i < count; ++i) {
    const IConstCaptureParam* source = GetSource(i);
    m_values[i] = m_normalized ? NormalizeParamValue(source->GetValue(), source->GetInfo()) : source->GetValue();
  }
  // With MuxMax and the linear curve, normalised sources at 0.2 and 0.7 give 0.7, or 0.3 once
  // reversed.
  double y = m_response->Evaluate(m_mux(m_values.data(), count));
  if (m_normalized) {
    // Negating mux functions can yield values below 0, for instance -0.7, which would otherwise
    // land outside the target's range.
    if (y < 0.0) y = 0.0;
    if (y > 1.0) y = 1.0;
  }
  return m_reversed ? 1.0 - y : y;
}

void CMultipleCaptureParamLink::Update(IConstCaptureParam* changed) {
  // The window tests only the source that changed; values of other sources enter the combination
  // even when they lie outside it.
  if (!PassesTrigger(changed)) return;
  if (GetSourceCount() == 0 || m_mux == nullptr) return;
  const double y = Combine();
  const bool window = m_hasTriggerMin || m_hasTriggerMax;
  // Copied because setting a value can run listeners that add or remove targets, which would
  // invalidate iteration over the link's own list.
  for (ICaptureParam* target : std::vector<ICaptureParam*>(GetTargets())) {
    if (changed != nullptr) {
      if (IsSame(target, changed)) continue;
    } else if (window && PassesTrigger(target)) {
      continue;
    }
    if (m_normalized) {
      const double tmin = target->GetInfo().GetMin();
      const double tmax = target->GetInfo().GetMax();
      // A target ranging from 20 to 120 receives 45 for y = 0.25.
      target->SetValue(tmin + (tmax - tmin) * y);
    } else {
      target->SetValue(y);
    }
  }
}

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink() : m_operation(new Math::CFunctionsSum(0, true)) {}

CMultipleCaptureCurveLink::~CMultipleCaptureCurveLink() { delete m_operation; }

void CMultipleCaptureCurveLink::SetOperation(const Math::TNFunctionsAggregate<Math::IFunction>& prototype) {
  // Cloned before the old operation is deleted, so the prototype may be the reference returned by
  // GetOperation.
  Math::TNFunctionsAggregate<Math::IFunction>* operation = prototype.CloneAggregate();
  operation->SetCount(0);
  delete m_operation;
  m_operation = operation;
  UpdateAfterSetting();
}

void CMultipleCaptureCurveLink::Update(IConstCaptureCurve* changed) {
  const int count = GetSourceCount();
  m_operation->SetCount(count);
  for (int i = 0; i < count; ++i) m_operation->SetFunction(i, GetSource(i)->GetValue().Clone());
  for (ICaptureCurve* target : std::vector<ICaptureCurve*>(GetTargets()))
    if (!IsSame(target, changed)) target->SetValue(*m_operation);
  m_operation->SetCount(0);
}

void CMultipleCaptureStringLink::SetSeparator(const char* separator) {
  if (m_separator.EqualsText(separator)) return;
  m_separator.SetText(separator);
  UpdateAfterSetting();
}

void CMultipleCaptureStringLink::Update(IConstCaptureString*) {
  Core::CCharString joined("");
  const int count = GetSourceCount();
  for (int i = 0; i < count; ++i) {
    // Texts a, b and c with the separator - become a-b-c; without sources the targets receive an
    // empty text.
    if (i > 0) joined.AppendString(m_separator, false);
    joined.Append(GetSource(i)->GetValue(), false);
  }
  for (ICaptureString* target : std::vector<ICaptureString*>(GetTargets())) target->SetValue(joined.GetCString());
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
