// The attributes that parameter widgets and data displays share: the display
// mapping of each axis, the orientation of curve viewers, the parameter
// controls, the meters' value and the pushed state of clickable widgets,
// with the properties they publish, and the state pictures of pushable
// image widgets.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "datamodel/controls/CurveViewer.h"
#include "datamodel/controls/ParamControl.h"
#include "datamodel/controls/SurfaceViewer.h"
#include "graphics/images/GraphicResourcesManager.h"
#include "gui/skinwidgets/knobs/ParamKnobGraphics.h"
#include "gui/skinwidgets/pushable/PushableImageWidgetGraphics.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/LookImages.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/elements/LinkAttributeReaders.h"

namespace Pollux {
namespace AppEngine {

namespace W = UIWords;
using DataModel::Controls::ICurveViewer;
using DataModel::Controls::IParamControl;
using DataModel::Controls::IParamViewer;
using DataModel::Controls::IParamViewerConfig;
using DataModel::Controls::ISurfaceViewer;
using DataModel::GUIWidgets::CPushableImageWidgetGraphics;
using DataModel::GUIWidgets::CPushableWidgetState;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeInteger;
using DataModel::Objects::kParamTypeReal;

namespace {

// A real that reads as NaN counts as absent.
double ReadNumber(const IConstNamedAttributes& attributes, const std::string& name, double defaultValue) {
  const double value = GetDoubleAttribute(attributes, name.c_str(), defaultValue);
  return std::isnan(value) ? defaultValue : value;
}

// The prefix may be null: PublishMeterValue hands one down for a widget whose display attributes
// carry no prefix.
std::string Prefixed(const char* prefix, const char* name) { return PrefixedAttributeName(prefix, name); }

// The suffix of a property named by a keyword behind the prefix.
std::string PropertySuffix(const char* prefix, const char* keyword) { return "." + Prefixed(prefix, keyword); }

}  // namespace

// Settings go into the config first and the properties are published after them, because each
// property takes its starting value back from the config. Publishing earlier would announce values
// from before the skin's attributes were applied. A null config counts as success, with nothing
// applied or published.
bool CSkinUIElementsHandler::ApplyViewerConfigAttributes(IParamViewerConfig* config,
                                                         const IConstNamedAttributes& attributes,
                                                         const char* prefix) {
  if (config == nullptr) return true;
  const int count = GetIntAttribute(attributes, Prefixed(prefix, W::kPositionsCount).c_str(), -1);
  // Here -1 stands for an absent attribute and leaves the config's own count alone. The settings
  // below are written in either case, so leaving one out sets its default, such as zoom 1 and
  // offset 0.
  if (count != -1) config->SetPositionsCount(count);
  config->SetResponseCurve(CSkinModelFactory::ParseValueCurve(attributes, Prefixed(prefix, W::kResponseCurve).c_str()));
  bool result = ReadReverseAttribute(m_modelFactory, *config, attributes, prefix);
  config->SetZoom(ReadNumber(attributes, Prefixed(prefix, W::kZoom), 1.0));
  config->SetOffset(ReadNumber(attributes, Prefixed(prefix, W::kOffset), 0.0));
  // This switch is off unless the attribute says true, whereas the use of the parameter's curve
  // further down is on unless its attribute says false. A missing or misspelt word therefore gives
  // opposite results for the two.
  config->EnablePositionsZoom(AttributeEquals(attributes, Prefixed(prefix, W::kEnablePositionsZoom).c_str(), W::kTrue));
  config->SetPositionsZoomBaseFactor(
      GetIntAttribute(attributes, Prefixed(prefix, W::kPositionsZoomBaseFactor).c_str(), 1));
  config->SetMaxPositionsZoom(GetIntAttribute(attributes, Prefixed(prefix, W::kMaxPositionsZoom).c_str(), -1));
  config->SetLogScale(AttributeEquals(attributes, Prefixed(prefix, W::kScale).c_str(), W::kLog));
  config->SetUseParameterCurve(
      !AttributeEquals(attributes, Prefixed(prefix, W::kUseParameterCurve).c_str(), W::kFalse));
  // The zoom property's range is never empty.
  const double maxZoom = std::max(ReadNumber(attributes, Prefixed(prefix, W::kMaxZoom), 10.0), 1.0);

  // Each property is attempted whatever became of the one before.
  const std::string countId = PropertyId(attributes, PropertySuffix(prefix, W::kPositionsCount).c_str());
  // The call stands to the left of && on purpose: with result first, an earlier failure would
  // short-circuit and the property would never be published. The starting value is the effective
  // count, while the getter returns the count as set, for which the range admits -1.
  result = PublishParam(countId,
                        [&] {
                          return MakeLimitedCaptureValueWrapper(
                              config,
                              MakePropertyInfo(countId.c_str(), kParamTypeInteger, -1, 2147483647,
                                               config->GetEffectivePositionsCount()),
                              &IParamViewerConfig::GetPositionsCount, &IParamViewerConfig::SetPositionsCount);
                        }) &&
           result;
  const std::string zoomId = PropertyId(attributes, PropertySuffix(prefix, W::kZoom).c_str());
  result = PublishParam(zoomId,
                        [&] {
                          // The upper end is maxZoom: an absent or NaN attribute gives a range of
                          // 1 to 10, and 0.5 is raised to 1, giving 1 to 1. The change event is
                          // passed along so that zooming done elsewhere reaches those who follow
                          // the property; the positions count above has no such event.
                          return MakeLimitedCaptureValueWrapper(
                              config, MakePropertyInfo(zoomId.c_str(), kParamTypeReal, 1, maxZoom, config->GetZoom()),
                              &IParamViewerConfig::GetZoom, &IParamViewerConfig::SetZoom,
                              &config->GetZoomChangedEvent());
                        }) &&
           result;
  const std::string offsetId = PropertyId(attributes, PropertySuffix(prefix, W::kOffset).c_str());
  result = PublishParam(offsetId,
                        [&] {
                          // The offset is published as a fraction from 0 to 1, whatever the zoom,
                          // and its starting value is the one the config reports after SetOffset.
                          return MakeLimitedCaptureValueWrapper(
                              config, MakePropertyInfo(offsetId.c_str(), kParamTypeReal, 0, 1, config->GetOffset()),
                              &IParamViewerConfig::GetOffset, &IParamViewerConfig::SetOffset,
                              &config->GetOffsetChangedEvent());
                        }) &&
           result;
  return result;
}

// Each axis is configured as a viewer of its own, under a prefix made from the caller's prefix and
// the axis's, so the attributes and property ids of the two axes stay apart. The temporary string
// behind c_str() lives until the call ends, which is long enough here; a pointer kept beyond the
// statement would dangle.
bool CSkinUIElementsHandler::ApplyCurveViewerAttributes(ICurveViewer& viewer, const IConstNamedAttributes& attributes,
                                                        const char* prefix) {
  bool result = ApplyViewerConfigAttributes(&viewer.GetXAxis(), attributes, Prefixed(prefix, W::kXPrefix).c_str());
  result = ApplyViewerConfigAttributes(&viewer.GetYAxis(), attributes, Prefixed(prefix, W::kYPrefix).c_str()) &&
           result;
  // The orientation must be set before the property is made, since IsVertical supplies its
  // starting value.
  viewer.SetVertical(AttributeEquals(attributes, W::kOrientation, W::kVertical));
  const std::string id = PropertyId(attributes, PropertySuffix(prefix, W::kOrientation).c_str());
  ICurveViewer* owner = &viewer;
  return PublishParam(id,
                      [&] {
                        // The labels are listed in the order of the values: 0 is horizontal and 1
                        // is vertical, matching what IsVertical returns. Swapping the words would
                        // reverse the meaning shown for the property.
                        return MakeLimitedCaptureValueWrapper(
                            owner,
                            MakePropertyInfo(id.c_str(), kParamTypeBoolean, 0, 1, viewer.IsVertical() ? 1 : 0,
                                             NewLabelsText("horizontal;vertical")),
                            &ICurveViewer::IsVertical, &ICurveViewer::SetVertical);
                      }) &&
         result;
}

// The three axes are handled as in a curve viewer, and a failure on one doesn't keep the next from
// being set up. The surface has no orientation, so what it publishes comes from its axes alone.
bool CSkinUIElementsHandler::ApplySurfaceViewerAttributes(ISurfaceViewer& viewer,
                                                          const IConstNamedAttributes& attributes, const char* prefix) {
  bool result = ApplyViewerConfigAttributes(&viewer.GetXAxis(), attributes, Prefixed(prefix, W::kXPrefix).c_str());
  result = ApplyViewerConfigAttributes(&viewer.GetYAxis(), attributes, Prefixed(prefix, W::kYPrefix).c_str()) &&
           result;
  return ApplyViewerConfigAttributes(&viewer.GetZAxis(), attributes, Prefixed(prefix, W::kZPrefix).c_str()) &&
         result;
}

// The control is its own viewer config, so the display mapping goes straight to it under the same
// prefix. The value property and the capture source are added on top, and a failure in one step is
// reported only after the others have run.
bool CSkinUIElementsHandler::ApplyParamControlAttributes(IParamControl& control,
                                                         const IConstNamedAttributes& attributes,
                                                         const char* prefix) {
  bool result = ApplyViewerConfigAttributes(&control, attributes, prefix);
  control.SetFineRatio(GetIntAttribute(attributes, Prefixed(prefix, W::kFineRatio).c_str(), 10));
  // A party holding the value holds the control's mirror of the
  // parameter's capture, and sees the parameter held by anyone else.
  const std::string id = PropertyId(attributes, PropertySuffix(prefix, W::kValue).c_str());
  IParamControl* owner = &control;
  const Core::IConstCapture& paramCapture = control.GetParamCapture();
  result = PublishParam(id,
                        [&] {
                          // Unlike the value wrappers above, this one also receives functions to
                          // capture and release, and the events of the parameter's capture.
                          // Position changes come from the control, but captured and released come
                          // from paramCapture; mixing up the two sources would report the wrong
                          // holder.
                          return MakeLimitedCaptureWrapper(
                              owner, MakePropertyInfo(id.c_str(), kParamTypeReal, 0, 1, control.GetPosition()),
                              &IParamViewer::GetPosition, &IParamControl::SetPosition,
                              &IParamControl::CaptureParamCapture, &IParamControl::ReleaseParamCapture,
                              &control.GetPositionChangedEvent(), &paramCapture.GetCapturedEvent(),
                              &paramCapture.GetReleasedEvent());
                        }) &&
           result;
  // The cast selects the capture that the control has as an IParamViewer, which is not the
  // paramCapture used above. It is registered with the skin's UI even when publishing the value
  // failed.
  const Core::IConstCapture& gestures = static_cast<const IParamViewer&>(control);
  m_skinUI->AddCaptureSource(gestures);
  return result;
}

// A meter is a viewer without a control: its mapping is read without a prefix, and its value is
// published through PublishConstParam with a getter and an event but no setter, so the skin can
// follow the value but not move it.
bool CSkinUIElementsHandler::PublishMeterValue(IParamViewer& viewer, const IConstNamedAttributes& attributes) {
  bool result = ApplyViewerConfigAttributes(&viewer, attributes, nullptr);
  const std::string id = PropertyId(attributes, ".value");
  return PublishConstParam(id,
                           [&] {
                             return DataModel::MakeConstCaptureValueWrapper(
                                 &viewer, MakePropertyInfo(id.c_str(), kParamTypeReal, 0, 1, viewer.GetPosition()),
                                 &IParamViewer::GetPosition, &viewer.GetPositionChangedEvent());
                           }) &&
         result;
}

bool CSkinUIElementsHandler::PublishPushedState(CPushableWidgetState& state, const IConstNamedAttributes& attributes) {
  // The wrapper can write, but the skin gets the read-only form: the flag
  // is the input handlers' business.
  const std::string id = PropertyId(attributes, std::string(".").append(W::kPushed).c_str());
  return PublishConstParam(id, [&] {
    // The labels follow the flag: 0 reads as up and 1 as down. The change event lets followers see
    // each press and release the state reports.
    return MakeLimitedCaptureValueWrapper(
        &state, MakePropertyInfo("Pushed", kParamTypeBoolean, 0, 1, state.IsPushed() ? 1 : 0, NewLabelsText("up;down")),
        &CPushableWidgetState::IsPushed, &CPushableWidgetState::SetPushed, &state.GetPushedChangedEvent());
  });
}

// The size is fitted after loading because it is taken from the images. Fitting runs even if
// loading failed, and the result reports the loading alone.
bool CSkinUIElementsHandler::LoadPushableStateImages(CPushableImageWidgetGraphics& graphics,
                                                     const IConstNamedAttributes& attributes) {
  const bool result = LoadLookImages(*this, attributes, W::kImageAttribute, kPushableLooks, graphics);
  graphics.FitSizeToImages();
  return result;
}

// A knob's graphics take the same set of looks, but the size is fitted to a frame and not to the
// whole images. The order matters here too: the looks must be loaded before the fit.
bool CSkinUIElementsHandler::LoadPushableStateImages(DataModel::GUIWidgets::CParamKnobGraphics& graphics,
                                                     const IConstNamedAttributes& attributes) {
  const bool result = LoadLookImages(*this, attributes, W::kImageAttribute, kPushableLooks, graphics);
  graphics.FitSizeToFrame();
  return result;
}

}  // namespace AppEngine
}  // namespace Pollux
