#pragma once

// The display mapping: a parameter value, in the units and range of its
// description, becomes a display position from 0 (start of an axis: left or
// bottom) to 1 (its end) and back. Every parameter widget and every axis of a
// data display works through one. The settings a skin gives per widget or per
// axis:
//   reverse           1 - p;
//   positions count   detents: positions snap to (count - 1) steps; -1 none;
//                     never more than a boolean's 2 or an integer range's
//                     number of values;
//   response curve    a pair of mappings of [0, 1] (EParamValueCurve code);
//   log scale         ln(v / min) / ln(max / min); takes precedence over
//   parameter curve   the description's own position mapper (on by default);
//   zoom and offset   the display shows the normalised span
//                     [s / zoom, s / zoom + 1 / zoom], s = (zoom - 1) offset;
//   positions zoom    zooming in multiplies the detents, by whole powers of a
//                     base factor (or by floor(zoom) without one), up to a cap.
//
// Value to position: normalise (log scale, the mapper or the range), the
// response curve, reverse, snap to the detents, zoom, then clamp when asked
// (a NaN clamps to 1). Position to value runs the same steps back (unzoom,
// snap, reverse, inverse curve, denormalise) and snaps the value to the
// parameter's type; it never clamps. A position that is NaN or infinite is
// never snapped; a huge one snaps to at most 2147483647 steps.
//
// The description and the response-curve functions are not owned and must
// outlive the mapping; a range or type change of the description refreshes it.

#include <cmath>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "datamodel/links/Reverse.h"
#include "dsp/descriptions/ParamInfo.h"
#include "dsp/valuetext/LinearPositionMapper.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

class IParamViewerConfig : public virtual IReverse {
 public:
  virtual const Objects::IConstParamInfo& GetParamInfo() const = 0;

  // Position to normalised value, then normalised value to position; not
  // owned. A null function stands for the identity.
  virtual void SetResponseCurveFunctions(const Math::IFunction* positionToNormalized,
                                         const Math::IFunction* normalizedToPosition) = 0;
  // The shared pair of an EParamValueCurve code; unknown codes are linear.
  virtual void SetResponseCurve(int code) = 0;
  virtual void SetLogScale(bool logScale) = 0;
  virtual void SetUseParameterCurve(bool use) = 0;
  // Below 1 counts as 1. NaN and infinite zooms and offsets are refused.
  virtual void SetZoom(double zoom) = 0;
  virtual double GetZoom() const = 0;
  // Not limited: an offset outside 0..1 moves the window beyond the range.
  virtual void SetOffset(double offset) = 0;
  virtual double GetOffset() const = 0;
  virtual void EnablePositionsZoom(bool enable) = 0;
  virtual bool IsPositionsZoomEnabled() const = 0;
  virtual void SetPositionsZoomBaseFactor(int factor) = 0;
  // -1 for no cap.
  virtual void SetMaxPositionsZoom(int maxZoom) = 0;
  // -1 for no detents; 0 becomes 1 (every value at position 0).
  virtual void SetPositionsCount(int count) = 0;
  virtual int GetPositionsCount() const = 0;
  // The count after positions zoom, at most 2147483647; -1 without detents.
  virtual int GetEffectivePositionsCount() const = 0;
  // The detents across the visible window; -1 without detents.
  virtual double GetVisiblePositionsCount() const = 0;
  // Back to the parameter's own count (-1 for a real parameter).
  virtual void ResetPositionsCount() = 0;

  // Where the default, the start and the end of the range fall (start and end
  // swap when reversed).
  virtual double GetDefaultPosition(bool clamp) const = 0;
  virtual double GetRangeStartPosition(bool clamp) const = 0;
  virtual double GetRangeEndPosition(bool clamp) const = 0;
  virtual double ValueToPosition(double value, bool clamp) const = 0;
  virtual double PositionToValue(double position) const = 0;

  // After every effective setting change and every refresh.
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  // Each before the changed event of the same change.
  virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
  virtual Core::IEventProvider& GetOffsetChangedEvent() const = 0;
  // At the end of a connection to a description.
  virtual Core::IEventProvider& GetConnectedEvent() const = 0;
};

class CParamViewerConfig : public virtual IParamViewerConfig {
 public:
  // Linear, no detents, no zoom, the parameter curve in use.
  explicit CParamViewerConfig(const Objects::IConstParamInfo& info);
  CParamViewerConfig(const CParamViewerConfig&) = delete;
  CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;
  ~CParamViewerConfig() override;

  // Follows another description from now on: refreshes, then notifies the
  // connected event.
  void Connect(const Objects::IConstParamInfo& info);
  // Takes the description's range anew, keeps a skin's count unless it
  // exceeds the parameter's own, and notifies the changed event.
  void Refresh();

  // The count setter without notification: limited by the parameter's type,
  // 0 becomes 1 and negative counts -1.
  virtual void ApplyPositionsCount(int count);
  // -1 for real parameters, 2 for booleans, the number of values of an
  // integer range (at most 2147483647).
  int GetNaturalPositionsCount() const;
  // How many times the detents multiply at the current zoom (at least 1).
  double GetPositionsZoomFactor() const;

  void SetReverse(bool reverse) override;
  bool IsReverse() const override { return m_reverse; }
  Core::IEventProvider& GetReverseChangedEvent() const override { return m_reverseChanged; }

  const Objects::IConstParamInfo& GetParamInfo() const override { return *m_info; }
  void SetResponseCurveFunctions(const Math::IFunction* positionToNormalized,
                                 const Math::IFunction* normalizedToPosition) override;
  void SetResponseCurve(int code) override;
  void SetLogScale(bool logScale) override;
  void SetUseParameterCurve(bool use) override;
  void SetZoom(double zoom) override;
  double GetZoom() const override { return m_zoom; }
  void SetOffset(double offset) override;
  double GetOffset() const override { return m_offset; }
  void EnablePositionsZoom(bool enable) override;
  bool IsPositionsZoomEnabled() const override { return m_positionsZoomEnabled; }
  void SetPositionsZoomBaseFactor(int factor) override;
  void SetMaxPositionsZoom(int maxZoom) override;
  void SetPositionsCount(int count) override;
  int GetPositionsCount() const override { return m_positionsCount; }
  int GetEffectivePositionsCount() const override { return m_effectivePositionsCount; }
  double GetVisiblePositionsCount() const override;
  void ResetPositionsCount() override;

  double GetDefaultPosition(bool clamp) const override;
  double GetRangeStartPosition(bool clamp) const override;
  double GetRangeEndPosition(bool clamp) const override;
  double ValueToPosition(double value, bool clamp) const override;
  double PositionToValue(double position) const override;

  Core::IEventProvider& GetChangedEvent() const override { return m_changed; }
  Core::IEventProvider& GetZoomChangedEvent() const override { return m_zoomChanged; }
  Core::IEventProvider& GetOffsetChangedEvent() const override { return m_offsetChanged; }
  Core::IEventProvider& GetConnectedEvent() const override { return m_connected; }

 private:
  // How values become 0..1: the range, the description's mapper (a copy of
  // it, called directly, when it is a plain linear one), the log scale.
  enum ENormalization { kNormalizeByRange, kNormalizeByLinearMapper, kNormalizeByMapper, kNormalizeByLogScale };

  void UpdateNormalization();
  double NormalizeValue(double value) const;
  double DenormalizeValue(double normalized) const;
  double NormalizeValueOtherwise(double value) const;
  double DenormalizeValueOtherwise(double normalized) const;
  static double SnapToPositions(double position, int count);
  void UpdateEffectivePositionsCount();
  void NotifyChanged() { m_changed.Notify(); }

  const Objects::IConstParamInfo* m_info = nullptr;
  int m_positionsCount = -1;
  bool m_reverse = false;
  bool m_logScale = false;
  const Math::IFunction* m_positionToNormalized = nullptr;
  const Math::IFunction* m_normalizedToPosition = nullptr;
  double m_zoom = 1.0;
  double m_offset = 0.0;
  double m_positionsZoomBaseFactor = 1.0;
  double m_maxPositionsZoom = -1.0;
  double m_minimum = 0.0;
  double m_maximum = 0.0;
  double m_inverseRange = 0.0;
  double m_inverseLogRatio = 0.0;
  double m_ratio = 1.0;
  double m_zoomShift = 0.0;
  double m_inverseZoom = 1.0;
  bool m_positionsZoomEnabled = false;
  bool m_useParameterCurve = true;
  // Follows the count and the zoom settings, so that the conversions never
  // work it out again.
  int m_effectivePositionsCount = -1;
  // The description's type, taken at refresh.
  int m_type = Objects::kParamTypeReal;
  // Follows the log scale, the use of the parameter curve and, at refresh,
  // the description's mapper.
  ENormalization m_normalization = kNormalizeByRange;
  // A copy of the description's mapper, taken at refresh, when that is a
  // plain linear one.
  Objects::CLinearPositionMapper m_linearMapper{Objects::kParamTypeReal, 0.0, 0.0};
  // Whether each response function is the identity, which is then skipped.
  bool m_positionToNormalizedIsIdentity = true;
  bool m_normalizedToPositionIsIdentity = true;
  mutable Core::CEventProvider m_reverseChanged;
  mutable Core::CEventProvider m_zoomChanged;
  mutable Core::CEventProvider m_offsetChanged;
  mutable Core::CEventProvider m_changed;
  mutable Core::CEventProvider m_connected;
  Core::TCommand<CParamViewerConfig> m_refreshCommand;
};

// The conversions are inline: the displays run them per pixel and per cell.

inline double CParamViewerConfig::NormalizeValue(double value) const {
  switch (m_normalization) {
    case kNormalizeByLinearMapper:
      return m_linearMapper.Objects::CLinearPositionMapper::ValueToPosition(value);
    case kNormalizeByRange:
      return (value - m_minimum) * m_inverseRange;
    default:
      return NormalizeValueOtherwise(value);
  }
}

inline double CParamViewerConfig::DenormalizeValue(double normalized) const {
  switch (m_normalization) {
    case kNormalizeByLinearMapper:
      return m_linearMapper.Objects::CLinearPositionMapper::PositionToValue(normalized);
    case kNormalizeByRange:
      return m_minimum + (m_maximum - m_minimum) * normalized;
    default:
      return DenormalizeValueOtherwise(normalized);
  }
}

inline double CParamViewerConfig::ValueToPosition(double value, bool clamp) const {
  double p = NormalizeValue(value);
  if (!m_normalizedToPositionIsIdentity) p = m_normalizedToPosition->Evaluate(p);
  if (m_reverse) p = 1.0 - p;
  if (m_positionsCount != -1) p = SnapToPositions(p, m_effectivePositionsCount);
  p = m_zoom * p - m_zoomShift;
  if (clamp) {
    p = p < 1.0 ? p : 1.0;  // a NaN becomes 1
    p = p > 0.0 ? p : 0.0;
  }
  return p;
}

inline double CParamViewerConfig::PositionToValue(double position) const {
  double u = (position + m_zoomShift) * m_inverseZoom;
  if (m_effectivePositionsCount >= 1) u = SnapToPositions(u, m_effectivePositionsCount);
  if (m_reverse) u = 1.0 - u;
  if (!m_positionToNormalizedIsIdentity) u = m_positionToNormalized->Evaluate(u);
  const double value = DenormalizeValue(u);
  if (m_type == Objects::kParamTypeReal) return value;
  // Booleans go to the nearer end (the midpoint to the minimum), integers to
  // the nearest whole number.
  return Objects::ConstrainValueForType(value, m_info->GetMin(), m_info->GetMax(), m_type);
}

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
