/*
 * Keeps a set of derived numbers in step with a parameter description and the display settings, so
 * that a conversion only applies ready coefficients. A setter stores its setting, reruns the
 * derivation that depends on it and then notifies, so listeners already see the new mapping.
 * UpdateNormalization and UpdateEffectivePositionsCount both end in UpdateStraightForm, which
 * decides whether the folded form may replace the step-by-step conversions. Refresh redoes all of
 * this from the description, on connection and whenever the description reports a change.
 */
#include "datamodel/controls/ParamViewerConfig.h"

#include <climits>
#include <cmath>
#include <typeinfo>

#include "datamodel/params/ParamValueCurve.h"
#include "math/functions/FunctionsLibrary.h"
#include "math/functions/LibraryFunction.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

namespace {

// The int limits are held as doubles so that a double can be compared with them before it is cast.
const double kIntMax = INT_MAX;
const double kIntMin = INT_MIN;

const Math::IFunction* Identity() { return &Math::TFunction<&Math::FunctionsLibrary::Identity>::GetInstance(); }

// A finite x truncated toward zero into the int range, saturating at its ends.
int SaturatedTrunc(double x) {
  // Casting a double outside the int range is undefined behaviour, so both ends are caught before
  // the cast.
  if (x >= kIntMax) return INT_MAX;
  if (x <= kIntMin) return INT_MIN;
  return static_cast<int>(x);
}

}  // namespace

// p on the nearest of count positions spread over 0..1 (halves go up, toward
// zero below 0); one position is 0. NaN and infinite positions stay as they
// are, and a step number beyond the int range saturates.
double CParamViewerConfig::SnapToPositions(double p, int count) {
  if (!std::isfinite(p)) return p;
  // One position leaves no steps, and the division by steps below would be by zero.
  if (count <= 1) return 0.0;
  const double steps = count - 1;
  // With 5 positions there are 4 steps: p 0.625 gives 2.5 + 0.5 = 3, so 0.75, while p 0.6 gives
  // 2.9, cut to 2, so 0.5.
  double q = std::trunc(steps * p + 0.5);
  if (q > kIntMax) {
    q = kIntMax;
  } else if (q < kIntMin) {
    q = kIntMin;
  }
  return q / steps;
}

CParamViewerConfig::CParamViewerConfig(const Objects::IConstParamInfo& info)
    : m_refreshCommand(this, &CParamViewerConfig::Refresh) {
  // The functions are set before Connect because it runs Refresh, which compares them with the
  // identity. During construction Refresh reaches this class's own ApplyPositionsCount, not an
  // override.
  m_positionToNormalized = m_normalizedToPosition = Identity();
  m_positionToNormalizedCall.Bind(m_positionToNormalized);
  m_normalizedToPositionCall.Bind(m_normalizedToPosition);
  Connect(info);
}

// The description is called here, so it must still exist when the mapping is destroyed.
CParamViewerConfig::~CParamViewerConfig() { m_info->GetChangedEventProvider().RemoveListener(m_refreshCommand); }

void CParamViewerConfig::Connect(const Objects::IConstParamInfo& info) {
  // The pointer is null only during construction. Removing first keeps a second connection to the
  // same description from registering the command twice.
  if (m_info != nullptr) m_info->GetChangedEventProvider().RemoveListener(m_refreshCommand);
  m_info = &info;
  info.GetChangedEventProvider().AppendListener(m_refreshCommand);
  Refresh();
  m_connected.Notify();
}

void CParamViewerConfig::Refresh() {
  const int current = m_positionsCount;
  const int natural = GetNaturalPositionsCount();
  // A count of 11 stays on an integer range of 0..127 (128 values) but becomes 5 on 0..4. A
  // natural count of -1 sets no limit here, so the current count stays.
  ApplyPositionsCount(current == -1 || (natural != -1 && current > natural) ? natural : current);

  m_type = m_info->GetType();
  UpdateNormalization();
  m_minimum = m_info->GetMin();
  m_maximum = m_info->GetMax();
  // On an empty range the factor is 0 instead of a division by zero, so finite values normalise to
  // 0.
  m_inverseRange = m_maximum == m_minimum ? 0.0 : 1.0 / (m_maximum - m_minimum);
  m_inverseLogRatio = 0.0;
  // A zero minimum has no ratio, and a ratio of 1 has a logarithm of 0; both leave the factor at
  // 0. For 20..20000 the ratio is 1000 and the factor 1 / ln 1000, so 200 normalises to ln 10 / ln
  // 1000, a third.
  if (m_minimum != 0.0) {
    m_ratio = m_maximum / m_minimum;
    if (m_ratio != 1.0) m_inverseLogRatio = 1.0 / std::log(m_ratio);
  }
  // The calls above already ran this while the range was still the old one; this run uses the new
  // bounds.
  UpdateStraightForm();
  NotifyChanged();
}

int CParamViewerConfig::GetNaturalPositionsCount() const {
  switch (m_info->GetType()) {
    case Objects::kParamTypeBoolean:
    case Objects::kParamTypeTwoState:
      return 2;
    case Objects::kParamTypeInteger: {
      // Both ends count: -24..24 has 49 values. A NaN bound gives no usable count and so no
      // detents.
      const double count = m_info->GetMax() - m_info->GetMin() + 1.0;
      return std::isnan(count) ? -1 : SaturatedTrunc(count);
    }
    default:
      return -1;
  }
}

void CParamViewerConfig::ApplyPositionsCount(int count) {
  if (m_info->GetType() != Objects::kParamTypeReal) {
    const int natural = GetNaturalPositionsCount();
    // A negative count, or one above the natural count, falls back to the natural one. If that is
    // itself -1, the detents go.
    if (natural < count || count < 0) count = natural;
  }
  if (count != m_positionsCount) m_positionsCount = count == 0 ? 1 : (count < 0 ? -1 : count);
  UpdateEffectivePositionsCount();
}

double CParamViewerConfig::GetPositionsZoomFactor() const {
  if (!m_positionsZoomEnabled || m_zoom < 1.0) return 1.0;
  double factor = 1.0;
  // A base of 1 or less would never let the factor grow past the zoom, and the loop would not end.
  // Zoom 50 with base 4 goes 1, 4, 16 and stops, as 64 is too much.
  if (m_positionsZoomBaseFactor > 1.0) {
    // The largest whole power of the base not above the zoom, multiplied out
    // so that exact powers (zoom 1000, base 10) are not lost to rounding.
    while (factor * m_positionsZoomBaseFactor <= m_zoom) factor *= m_positionsZoomBaseFactor;
  } else {
    factor = std::floor(m_zoom);
  }
  if (m_maxPositionsZoom != -1.0 && factor > m_maxPositionsZoom) factor = m_maxPositionsZoom;
  // A cap of 0 or below, other than -1, still leaves a factor of 1.
  return factor < 1.0 ? 1.0 : factor;
}

void CParamViewerConfig::UpdateEffectivePositionsCount() {
  if (m_positionsCount < 0) {
    m_effectivePositionsCount = -1;
  } else {
    // The steps are multiplied, not the positions, so the original detents stay among the new
    // ones: 5 positions at factor 4 make 17, and 1/4 is still there as 4/16.
    const double count = std::trunc(GetPositionsZoomFactor()) * (m_positionsCount - 1) + 1.0;
    m_effectivePositionsCount = count >= kIntMax ? INT_MAX : static_cast<int>(count);
  }
  UpdateStraightForm();
}

double CParamViewerConfig::GetVisiblePositionsCount() const {
  if (m_positionsCount < 0) return -1.0;
  // With 5 positions at zoom 8, factor 8 gives 8 * 4 / 8 + 1 = 5 across the window; with positions
  // zoom off it is 4 / 8 + 1 = 1.5.
  return GetPositionsZoomFactor() * (m_positionsCount - 1) * m_inverseZoom + 1.0;
}

void CParamViewerConfig::SetReverse(bool reverse) {
  if (reverse == m_reverse) return;
  m_reverse = reverse;
  UpdateStraightForm();
  m_reverseChanged.Notify();
  NotifyChanged();
}

void CParamViewerConfig::SetResponseCurveFunctions(const Math::IFunction* positionToNormalized,
                                                   const Math::IFunction* normalizedToPosition) {
  // The pointers serve the identity test in UpdateStraightForm and the bound calls do the
  // evaluating, so the two must change together.
  m_positionToNormalized = positionToNormalized != nullptr ? positionToNormalized : Identity();
  m_normalizedToPosition = normalizedToPosition != nullptr ? normalizedToPosition : Identity();
  m_positionToNormalizedCall.Bind(m_positionToNormalized);
  m_normalizedToPositionCall.Bind(m_normalizedToPosition);
  UpdateStraightForm();
  NotifyChanged();
}

void CParamViewerConfig::SetResponseCurve(int code) {
  const Math::IFunction* positionToNormalized = nullptr;
  const Math::IFunction* normalizedToPosition = nullptr;
  Objects::GetParamValueCurveFunctions(code, positionToNormalized, normalizedToPosition);
  SetResponseCurveFunctions(positionToNormalized, normalizedToPosition);
}

void CParamViewerConfig::SetLogScale(bool logScale) {
  if (logScale == m_logScale) return;
  m_logScale = logScale;
  UpdateNormalization();
  NotifyChanged();
}

void CParamViewerConfig::SetUseParameterCurve(bool use) {
  if (use == m_useParameterCurve) return;
  m_useParameterCurve = use;
  UpdateNormalization();
  NotifyChanged();
}

// The log scale takes precedence over the parameter's own mapper. A plain
// linear mapper is copied, so that the conversions call it directly; a
// description notifies its changed event after any change, its mapper
// included, which runs this again.
void CParamViewerConfig::UpdateNormalization() {
  if (m_logScale) {
    m_normalization = kNormalizeByLogScale;
  } else if (!m_useParameterCurve) {
    m_normalization = kNormalizeByRange;
  } else {
    const Objects::IParamPositionMapper* mapper = m_info->GetPositionMapper();
    // The type must match exactly: a class derived from the linear mapper could convert
    // differently, and copying it into the member would lose that.
    if (mapper != nullptr && typeid(*mapper) == typeid(Objects::CLinearPositionMapper)) {
      m_linearMapper = *static_cast<const Objects::CLinearPositionMapper*>(mapper);
      m_normalization = kNormalizeByLinearMapper;
    } else {
      // A missing mapper also lands here; the conversions then fall back to the range.
      m_normalization = kNormalizeByMapper;
    }
  }
  UpdateStraightForm();
}

double CParamViewerConfig::NormalizeValue(double value) const {
  switch (m_normalization) {
    case kNormalizeByRange:
      return (value - m_minimum) * m_inverseRange;
    case kNormalizeByLinearMapper:
      return m_linearMapper.Objects::CLinearPositionMapper::ValueToPosition(value);
    case kNormalizeByLogScale:
      return m_minimum == 0.0 ? 0.0 : std::log(value / m_minimum) * m_inverseLogRatio;
    default: {
      const Objects::IParamPositionMapper* mapper = m_info->GetPositionMapper();
      return mapper != nullptr ? mapper->ValueToPosition(value) : (value - m_minimum) * m_inverseRange;
    }
  }
}

double CParamViewerConfig::DenormalizeValue(double normalized) const {
  switch (m_normalization) {
    case kNormalizeByRange:
      return m_minimum + (m_maximum - m_minimum) * normalized;
    case kNormalizeByLinearMapper:
      return m_linearMapper.Objects::CLinearPositionMapper::PositionToValue(normalized);
    case kNormalizeByLogScale:
      return m_minimum == 0.0 ? 0.0 : std::pow(m_ratio, normalized) * m_minimum;
    default: {
      const Objects::IParamPositionMapper* mapper = m_info->GetPositionMapper();
      return mapper != nullptr ? mapper->PositionToValue(normalized)
                               : m_minimum + (m_maximum - m_minimum) * normalized;
    }
  }
}

// Every step in turn (before the clamp).
double CParamViewerConfig::ValueToPositionStepByStep(double value) const {
  double p = m_normalizedToPositionCall.Evaluate(NormalizeValue(value));
  if (m_reverse) p = 1.0 - p;
  if (m_positionsCount != -1) p = SnapToPositions(p, m_effectivePositionsCount);
  // Zoom 4 with offset 0.5 gives a shift of 1.5: p 0.5 stays at 0.5, while p 0.25 lands at -0.5,
  // outside the window.
  return m_zoom * p - m_zoomShift;
}

double CParamViewerConfig::PositionToValueStepByStep(double position) const {
  double u = (position + m_zoomShift) * m_inverseZoom;
  if (m_effectivePositionsCount >= 1) u = SnapToPositions(u, m_effectivePositionsCount);
  if (m_reverse) u = 1.0 - u;
  const double value = DenormalizeValue(m_positionToNormalizedCall.Evaluate(u));
  if (m_type == Objects::kParamTypeReal) return value;
  // Booleans go to the nearer end (the midpoint to the minimum), integers to
  // the nearest whole number.
  return Objects::ConstrainValueForType(value, m_info->GetMin(), m_info->GetMax(), m_type);
}

// The straight form applies without detents, for a real parameter, on the
// range or a plain linear mapper of a real parameter (whose type rule then
// changes nothing). The linear mapper's own inverse is 1 on an empty range,
// where the range's is 0.
void CParamViewerConfig::UpdateStraightForm() {
  double start = 0.0, end = 0.0, scale = 0.0;
  // Cleared first, so that each early return below leaves the step-by-step conversions in charge.
  m_straight = false;
  if (m_positionsCount != -1 || m_type != Objects::kParamTypeReal) return;
  if (m_normalization == kNormalizeByRange) {
    start = m_minimum;
    end = m_maximum;
    scale = m_inverseRange;
  } else if (m_normalization == kNormalizeByLinearMapper &&
             m_linearMapper.GetType() == Objects::kParamTypeReal) {
    start = m_linearMapper.GetMin();
    end = m_linearMapper.GetMax();
    scale = end != start ? 1.0 / (end - start) : 1.0;
  } else {
    return;
  }
  m_straight = true;
  m_straightIdentity = m_positionToNormalized == Identity() && m_normalizedToPosition == Identity();
  // The offset needs no test of its own: at zoom 1 the shift is (1 - 1) * offset, which is 0.
  m_windowMoves = m_reverse || m_zoom != 1.0;
  m_valueScale = scale;
  m_valueStart = start;
  m_valueSpan = end - start;
  // zoom * (1 - r) - zoomShift when reversed, zoom * r - zoomShift otherwise.
  m_positionScale = m_reverse ? -m_zoom : m_zoom;
  m_positionShift = m_reverse ? m_zoom - m_zoomShift : -m_zoomShift;
  // 1 - (x + zoomShift) / zoom when reversed, (x + zoomShift) / zoom otherwise.
  m_unzoomScale = m_reverse ? -m_inverseZoom : m_inverseZoom;
  m_unzoomShift = m_reverse ? 1.0 - m_zoomShift * m_inverseZoom : m_zoomShift * m_inverseZoom;
  // For -100..100 at zoom 2, offset 0.5, the scale is 0.005 * 2 = 0.01 and the shift -0.5 + 1 =
  // 0.5, so 50 lands at 1. The way back has scale 100 and shift -50, so 1 returns 50.
  m_valueToPositionScale = m_valueScale * m_positionScale;
  m_valueToPositionShift = m_positionShift - m_valueStart * m_valueToPositionScale;
  m_positionToValueScale = m_unzoomScale * m_valueSpan;
  m_positionToValueShift = m_valueStart + m_unzoomShift * m_valueSpan;
}

void CParamViewerConfig::SetZoom(double zoom) {
  if (!std::isfinite(zoom)) return;
  if (zoom < 1.0) zoom = 1.0;
  if (zoom == m_zoom) return;
  m_zoom = zoom;
  // The shift and the inverse must be ready before the call below, which rebuilds the straight
  // form from them.
  m_zoomShift = (m_zoom - 1.0) * m_offset;
  m_inverseZoom = 1.0 / m_zoom;
  UpdateEffectivePositionsCount();
  m_zoomChanged.Notify();
  NotifyChanged();
}

void CParamViewerConfig::SetOffset(double offset) {
  if (!std::isfinite(offset) || offset == m_offset) return;
  m_offset = offset;
  // At zoom 1 the shift stays 0, but the offset is kept and takes effect at the next zoom.
  m_zoomShift = (m_zoom - 1.0) * m_offset;
  UpdateStraightForm();
  m_offsetChanged.Notify();
  NotifyChanged();
}

void CParamViewerConfig::EnablePositionsZoom(bool enable) {
  if (enable == m_positionsZoomEnabled) return;
  m_positionsZoomEnabled = enable;
  UpdateEffectivePositionsCount();
  NotifyChanged();
}

void CParamViewerConfig::SetPositionsZoomBaseFactor(int factor) {
  if (double(factor) == m_positionsZoomBaseFactor) return;
  m_positionsZoomBaseFactor = factor;
  UpdateEffectivePositionsCount();
  NotifyChanged();
}

void CParamViewerConfig::SetMaxPositionsZoom(int maxZoom) {
  if (double(maxZoom) == m_maxPositionsZoom) return;
  m_maxPositionsZoom = maxZoom;
  UpdateEffectivePositionsCount();
  NotifyChanged();
}

void CParamViewerConfig::SetPositionsCount(int count) {
  const int old = m_positionsCount;
  ApplyPositionsCount(count);
  // The limited count is compared, not the requested one: asking for 300 when an integer range
  // already holds its full 128 notifies nobody.
  if (m_positionsCount != old) NotifyChanged();
}

void CParamViewerConfig::ResetPositionsCount() { SetPositionsCount(GetNaturalPositionsCount()); }

double CParamViewerConfig::GetDefaultPosition(bool clamp) const {
  return ValueToPosition(m_info->GetDefault(), clamp);
}

double CParamViewerConfig::GetRangeStartPosition(bool clamp) const {
  // When reversed, the maximum normalises to 1 and 1 - 1 = 0 puts it at the start of the axis.
  return ValueToPosition(m_reverse ? m_info->GetMax() : m_info->GetMin(), clamp);
}

double CParamViewerConfig::GetRangeEndPosition(bool clamp) const {
  return ValueToPosition(m_reverse ? m_info->GetMin() : m_info->GetMax(), clamp);
}

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
