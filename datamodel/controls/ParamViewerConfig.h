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
#include "math/functions/FunctionCall.h"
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
  void UpdateStraightForm();
  double ValueToPositionStepByStep(double value) const;
  double PositionToValueStepByStep(double position) const;
  double NormalizeValue(double value) const;
  double DenormalizeValue(double normalized) const;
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
  // The response functions as they are called: the identity is read in
  // place and a library function called directly.
  Math::CFunctionCall m_positionToNormalizedCall;
  Math::CFunctionCall m_normalizedToPositionCall;
  // The straight form of the conversions, worked out again at every change
  // of the settings or the range. Without detents, on a normalisation that
  // is a straight line (the range, or a plain linear mapper of a real
  // parameter) and for a real parameter, each side of the response curve is
  // one multiply-add with the reverse and the zoom folded in: value to
  // normalised n = (v - valueStart) * valueScale, curve result to position
  // p = r * positionScale + positionShift; position to curve argument
  // u = x * unzoomScale + unzoomShift, curve result to value
  // v = valueStart + n * valueSpan. With the identity curve the two sides
  // of each conversion fold into one: p = v * valueToPositionScale +
  // valueToPositionShift, v = x * positionToValueScale +
  // positionToValueShift.
  bool m_straight = false;
  bool m_straightIdentity = false;
  // Whether reverse or zoom move the window at all (else the multiply-adds
  // on the position side are skipped).
  bool m_windowMoves = false;
  double m_valueScale = 0.0;
  double m_positionScale = 1.0;
  double m_positionShift = 0.0;
  double m_unzoomScale = 1.0;
  double m_unzoomShift = 0.0;
  double m_valueStart = 0.0;
  double m_valueSpan = 0.0;
  double m_valueToPositionScale = 0.0;
  double m_valueToPositionShift = 0.0;
  double m_positionToValueScale = 0.0;
  double m_positionToValueShift = 0.0;
  mutable Core::CEventProvider m_reverseChanged;
  mutable Core::CEventProvider m_zoomChanged;
  mutable Core::CEventProvider m_offsetChanged;
  mutable Core::CEventProvider m_changed;
  mutable Core::CEventProvider m_connected;
  Core::TCommand<CParamViewerConfig> m_refreshCommand;
};

// The straight forms are inline: the displays run them per pixel and per cell.

inline double CParamViewerConfig::ValueToPosition(double value, bool clamp) const {
  double p;
  if (!m_straight) {
    p = ValueToPositionStepByStep(value);
  } else if (m_straightIdentity) {
    p = value * m_valueToPositionScale + m_valueToPositionShift;
  } else {
    p = m_normalizedToPositionCall.Evaluate((value - m_valueStart) * m_valueScale);
    if (m_windowMoves) p = p * m_positionScale + m_positionShift;
  }
  if (clamp) {
    p = p < 1.0 ? p : 1.0;  // a NaN becomes 1
    p = p > 0.0 ? p : 0.0;
  }
  return p;
}

inline double CParamViewerConfig::PositionToValue(double position) const {
  if (!m_straight) return PositionToValueStepByStep(position);
  if (m_straightIdentity) return position * m_positionToValueScale + m_positionToValueShift;
  const double u = m_windowMoves ? position * m_unzoomScale + m_unzoomShift : position;
  return m_valueStart + m_positionToNormalizedCall.Evaluate(u) * m_valueSpan;
}

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
