// The elements whose object computes its value from other objects besides
// the formulas: a curve or a surface read at parameter positions
// (CURVE_VALUE_PARAM, SURFACE_VALUE_PARAM), the parameter animator
// (PARAM_ANIMATOR) and the histories over time (CURVE_FROM_PARAM_OVER_TIME,
// SURFACE_FROM_CURVE_OVER_TIME). Their inputs are bound in the link phase;
// until then, and when a lookup fails, the value objects read the model's
// placeholders.
#include <string>

#include "datamodel/histories/CurveFromParamOverTime.h"
#include "datamodel/histories/SurfaceFromCurveOverTime.h"
#include "datamodel/links/CaptureParamAnimation.h"
#include "datamodel/params/FunctionValueParams.h"
#include "datamodel/wrappers/CaptureValueWrapper.h"
#include "dsp/valuetext/EnumToText.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/elements/LinkAttributeReaders.h"
#include "skin/factory/ModelVocabulary.h"
#include "skin/factory/SkinModelFactory.h"

namespace Pollux {
namespace AppEngine {
namespace {

namespace W = ModelWords;
using namespace DataModel::Objects;

// Treats a missing attribute, which reads as null, like one that is present but empty.
bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

// Registers the parameter first and queues its inputs afterwards. It returns true in two cases:
// nothing refers to the id, or both inputs are named.
bool BuildCurveValueParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetAttribute(W::kId);
  if (IsEmpty(id)) {
    factory.Log(0, "Cannot create curve, id field is empty.");
    return false;
  }
  const int mask = factory.GetExposure().GetParamMask(id);
  // This test comes before the inputs are examined, so a missing curve or x id goes unreported
  // while nothing refers to the parameter.
  if (mask == 0) return true;
  ISkinModel& model = factory.GetModel();
  auto* param = new CCaptureCurveValueParam(&model.GetMissingCurve(), &model.GetMissingParam());
  // From here on the parameter is in the model. If an input id is missing below, the builder
  // returns false but the parameter stays and keeps reading its placeholders.
  if (!model.AddDisconnectableConstParam(id, param, mask, 1)) return false;
  // The tests are nested so that only a complete set of ids returns true, and any gap falls
  // through to the one message below. With a curve but no x, the curve's lookup has already been
  // queued.
  if (const char* curve = attributes.GetAttribute(W::kCurveId)) {
    factory.ConnectLater(param, &CCaptureCurveValueParam::SetCurve, curve);
    if (const char* x = attributes.GetAttribute(W::kXParamId)) {
      factory.ConnectLater(param, &CCaptureCurveValueParam::SetXParam, x);
      return true;
    }
  }
  factory.Log(0, "Cannot create curve, an id field is missing.");
  return false;
}

// The same scheme as BuildCurveValueParam with one more input; the surface, x and y are tested in
// that order.
bool BuildSurfaceValueParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetAttribute(W::kId);
  if (IsEmpty(id)) {
    factory.Log(0, "Cannot create surface, id field is empty.");
    return false;
  }
  const int mask = factory.GetExposure().GetParamMask(id);
  if (mask == 0) return true;
  ISkinModel& model = factory.GetModel();
  // The same missing parameter stands in for both x and y until each gets its own lookup.
  auto* param =
      new CCaptureSurfaceValueParam(&model.GetMissingSurface(), &model.GetMissingParam(), &model.GetMissingParam());
  if (!model.AddDisconnectableConstParam(id, param, mask, 1)) return false;
  if (const char* surface = attributes.GetAttribute(W::kSurfaceId)) {
    factory.ConnectLater(param, &CCaptureSurfaceValueParam::SetSurface, surface);
    if (const char* x = attributes.GetAttribute(W::kXParamId)) {
      factory.ConnectLater(param, &CCaptureSurfaceValueParam::SetXParam, x);
      // Reaching this test means that the surface and x are already queued. Without a y id those
      // two are still bound, although the builder reports failure.
      if (const char* y = attributes.GetAttribute(W::kYParamId)) {
        factory.ConnectLater(param, &CCaptureSurfaceValueParam::SetYParam, y);
        return true;
      }
    }
  }
  factory.Log(0, "Cannot create surface, an id field is missing.");
  return false;
}

bool BuildParamAnimator(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetAttribute(W::kId);
  const char* target = attributes.GetAttribute(W::kParamId);
  // The target is checked together with the id, before the exposure, so an animator without a
  // target is reported even when nothing refers to it.
  if (IsEmpty(id) || IsEmpty(target)) {
    factory.Log(0, "Cannot create parameter animator, id field is empty.");
    return false;
  }
  const int mask = factory.GetExposure().GetParamMask(id);
  if (mask == 0) return true;
  ISkinModel& model = factory.GetModel();
  auto* animator = new CCaptureParamAnimation(model.GetTimerProvider());
  // The animator enters the model twice, here as a parameter that others can use and below as a
  // link. Its target is queued only after both, so a failed registration queues nothing.
  if (!model.AddDisconnectableParam(id, animator, mask, 1)) return false;
  factory.RecordPersistentAndExposed(attributes, id);
  model.AddLink(animator, 0);
  factory.ConnectLater(animator, &CCaptureParamAnimation::Connect, target);
  bool result = ReadTimeAttribute(factory, *animator, attributes, W::kRefreshTimeMs);
  // The reader stands to the left of && so that the enabled setting is applied even after the
  // refresh time reader failed.
  result = ReadEnabledAttribute(factory, *animator, attributes, nullptr) && result;
  // -1 stands for a missing attribute and keeps the animator's own duration.
  const int duration = GetIntAttribute(attributes, W::kDurationMs, -1);
  if (duration != -1) animator->SetDuration(duration);
  return result;
}

// The "paused" companion of a history: a switch labelled "running;paused".
bool AddPausedCompanion(CSkinModelFactory& factory, const char* id, CTimedHistory& history) {
  // For a history "h" this is "h." followed by the pause word. The id needs no test here because
  // both callers have already rejected an empty one.
  const std::string name = std::string(id) + "." + W::kPaused;
  const int mask = factory.GetExposure().GetParamMask(name.c_str());
  if (mask == 0) return true;
  // The default comes from the history's current state, so this must run after
  // ReadHistoryAttributes has applied the pause attribute.
  const CParamInfo info(kParamTypeBoolean, 0, 1, history.IsPaused() ? 1 : 0, name.c_str(), nullptr, nullptr,
                        new CEnumToText("running;paused", 0), nullptr);
  auto* companion =
      DataModel::MakeCaptureValueWrapper(&history, info, &CTimedHistory::IsPaused, &CTimedHistory::SetPaused);
  return factory.GetModel().AddDisconnectableParam(name.c_str(), companion, mask, 1);
}

// What the two histories share after their own registration: duration,
// refresh time, description texts and pause. Returns the refresh time
// reader's result.
template <class History, class Info>
bool ReadHistoryAttributes(CSkinModelFactory& factory, History& history, Info& info,
                           const IConstNamedAttributes& attributes) {
  // A history without a duration attribute gets 5000, whereas the animator keeps the duration it
  // was built with.
  history.SetDuration(GetIntAttribute(attributes, W::kDurationMs, 5000));
  // The result is held until the end so that the texts and the pause are still set when the
  // companion's registration fails.
  const bool time = ReadTimeAttribute(factory, history, attributes, W::kRefreshTimeMs);
  info.SetName(attributes.GetAttribute(W::kName));
  info.SetDescription(attributes.GetAttribute(W::kComment));
  history.SetPaused(AttributeEquals(attributes, W::kPaused, W::kTrue));
  return time;
}

bool BuildCurveFromParamOverTime(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetAttribute(W::kId);
  if (IsEmpty(id)) {
    factory.Log(0, "Cannot create curve, id field is empty.");
    return false;
  }
  const int mask = factory.GetExposure().GetCurveMask(id);
  if (mask == 0) return true;
  ISkinModel& model = factory.GetModel();
  auto* history = new CCurveFromParamOverTime(&model.GetMissingParam(), model.GetTimerProvider());
  // The duration, texts and pause are filled in before the history is handed to the model below,
  // so it is registered with its description complete.
  const bool time = ReadHistoryAttributes(factory, *history, history->GetCurveInfo(), attributes);
  if (!model.AddDisconnectableConstCurve(id, history, mask, 1)) return false;
  factory.RecordPersistentAndExposed(attributes, id);
  factory.ConnectLater(history, &CCurveFromParamOverTime::SetParam, attributes.GetAttribute(W::kParamId));
  // Tested only now, after the lookup has been queued: a failed refresh time companion makes the
  // builder report failure and skips the pause companion, but the history still gets its input.
  if (!time) return false;
  return AddPausedCompanion(factory, id, *history);
}

// The counterpart of BuildCurveFromParamOverTime one dimension up: its input is a curve, and the
// exposure is asked for a surface mask.
bool BuildSurfaceFromCurveOverTime(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetAttribute(W::kId);
  if (IsEmpty(id)) return false;
  const int mask = factory.GetExposure().GetSurfaceMask(id);
  if (mask == 0) return true;
  ISkinModel& model = factory.GetModel();
  auto* history = new CCaptureSurfaceFromCurveOverTime(&model.GetMissingCurve(), model.GetTimerProvider());
  const bool time = ReadHistoryAttributes(factory, *history, history->GetSurfaceInfo(), attributes);
  if (!model.AddDisconnectableConstSurface(id, history, mask, 1)) return false;
  factory.RecordPersistentAndExposed(attributes, id);
  factory.ConnectLater(history, &CCaptureSurfaceFromCurveOverTime::SetCurve, attributes.GetAttribute(W::kCurveId));
  // As for the curve history, the registered surface and its queued input stay in place when this
  // returns false.
  if (!time) return false;
  return AddPausedCompanion(factory, id, *history);
}

using R = CModelElementRegistration;
constexpr EModelPass kParse = EModelPass::kParse;

// The entries work through their constructors during static initialisation; no code here refers to
// the array. Each builder above must have its line here.
const R s_registrations[] = {
    R(kParse, W::kCurveValueParam, &BuildCurveValueParam),
    R(kParse, W::kSurfaceValueParam, &BuildSurfaceValueParam),
    R(kParse, W::kParamAnimator, &BuildParamAnimator),
    R(kParse, W::kCurveFromParamOverTime, &BuildCurveFromParamOverTime),
    R(kParse, W::kSurfaceFromCurveOverTime, &BuildSurfaceFromCurveOverTime),
};

}  // namespace
}  // namespace AppEngine
}  // namespace Pollux
