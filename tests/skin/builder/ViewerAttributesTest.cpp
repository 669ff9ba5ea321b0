// The attributes that parameter widgets and data displays share, applied
// directly to real display mappings, curve and surface viewers, parameter
// controls, meters and pushable states: the settings that reach the
// mapping, and the zoom, offset, positions count, orientation, value and
// pushed properties they publish.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/controls/CurveViewer.h"
#include "datamodel/controls/ParamControl.h"
#include "datamodel/controls/SurfaceViewer.h"
#include "graphics/drawers/ColorDrawer.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

using BuilderTest::CCounter;
using BuilderTest::CHandlerHarness;
using Pollux::Containers::CNamedAttributes;
using Pollux::DataModel::Controls::CCurveViewer;
using Pollux::DataModel::Controls::CParamControl;
using Pollux::DataModel::Controls::CParamViewer;
using Pollux::DataModel::Controls::CParamViewerConfig;
using Pollux::DataModel::Controls::CSurfaceViewer;
using Pollux::DataModel::Objects::CCaptureCurve;
using Pollux::DataModel::Objects::CCaptureParam;
using Pollux::DataModel::Objects::CCaptureSurface;
using Pollux::DataModel::Objects::CParamInfo;

namespace {

// Lets a test write its attributes inline as name and value pairs. An empty list gives a set in
// which each lookup finds nothing, and that is how the tests ask for defaults.
CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CNamedAttributes attributes;
  for (const auto& pair : pairs) attributes.SetAttribute(pair.first, pair.second);
  return attributes;
}

// The converter allocates the text with new[] and hands it over through the reference, so it is
// copied into a string before it is freed. A converter that leaves the pointer null gives an empty
// string here, which then fails the comparison instead of crashing.
std::string ZeroText(const Pollux::DataModel::Objects::IConstParamInfo& info, double value) {
  char* text = nullptr;
  info.GetValueToText()->ValueToText(value, text);
  std::string result = text != nullptr ? text : "";
  delete[] text;
  return result;
}

// A real mapping that remembers what the attributes set through the
// setters it has no getter for.
class CRecordingConfig : public CParamViewerConfig {
 public:
  explicit CRecordingConfig(const CParamInfo& info) : CParamViewerConfig(info) {}
  // Records the value as the handler passed it, then forwards it, so the real mapping still acts
  // on the setting and its getters stay meaningful. The other overrides follow the same pattern.
  void SetResponseCurve(int code) override {
    responseCurve = code;
    CParamViewerConfig::SetResponseCurve(code);
  }
  void SetLogScale(bool log) override {
    logScale = log;
    CParamViewerConfig::SetLogScale(log);
  }
  void SetUseParameterCurve(bool use) override {
    useParameterCurve = use;
    CParamViewerConfig::SetUseParameterCurve(use);
  }
  void SetPositionsZoomBaseFactor(int factor) override {
    baseFactor = factor;
    CParamViewerConfig::SetPositionsZoomBaseFactor(factor);
  }
  void SetMaxPositionsZoom(int maxZoom) override {
    maxPositionsZoom = maxZoom;
    CParamViewerConfig::SetMaxPositionsZoom(maxZoom);
  }
  // The starting values differ from the defaults the handler sets (6, false, true, 1 and -1). A
  // default that is expected in a test can therefore only come from a setter call, not from a
  // field that nobody touched.
  int responseCurve = -100;
  bool logScale = true;
  bool useParameterCurve = false;
  int baseFactor = -100;
  int maxPositionsZoom = -100;
};

// Objects that properties are published over are declared before the
// harness: the skin model disconnects the properties when it goes.

// A real parameter over 0..10 (or another range) at a value.
struct CParam : CCaptureParam {
  explicit CParam(double value = 0, double maximum = 10, int type = 2) {
    // The info is replaced before the value is set, so that SetValue works with the new range and
    // not with the one the base class starts with.
    GetParamInfo().CopyFrom(CParamInfo(type, 0, maximum, 0, "param", "", "", nullptr, nullptr));
    SetValue(value);
  }
};

// The range 1 to 100 lies wholly above zero, so a logarithmic scale is defined over its full
// length.
const CParamInfo kRealInfo(2, 1, 100, 1, "p", "", "", nullptr, nullptr);

}  // namespace

TEST(DisplayMappingAttributes, EverySettingReachesTheMappingAndAnAbsentOneSetsItsDefault) {
  CRecordingConfig config(kRealInfo);
  CHandlerHarness h;
  // Ten settings carry the prefix "x_" and one, zoom, comes without it. The prefix is part of the
  // name looked up, so x_zoom gives 4 and the bare 9 is passed over.
  ASSERT_TRUE(h.handler.ApplyViewerConfigAttributes(
      &config,
      Attributes({{"x_positions_count", "5"}, {"x_response_curve", "square"}, {"x_reverse", "true"},
                  {"x_zoom", "4"}, {"x_offset", "0.25"}, {"x_enable_positions_zoom", "true"},
                  {"x_positions_zoom_base_factor", "3"}, {"x_max_positions_zoom", "7"}, {"x_scale", "log"},
                  {"x_use_parameter_curve", "false"}, {"zoom", "9"}}),
      "x_"));
  EXPECT_EQ(config.GetPositionsCount(), 5);
  // The word "square" selects code 8. The default is code 6, as the second pass below shows.
  EXPECT_EQ(config.responseCurve, 8);
  EXPECT_TRUE(config.IsReverse());
  EXPECT_EQ(config.GetZoom(), 4);  // the unprefixed zoom belongs to another axis
  EXPECT_EQ(config.GetOffset(), 0.25);
  EXPECT_TRUE(config.IsPositionsZoomEnabled());
  EXPECT_EQ(config.baseFactor, 3);
  EXPECT_EQ(config.maxPositionsZoom, 7);
  EXPECT_TRUE(config.logScale);
  EXPECT_FALSE(config.useParameterCurve);

  // Applied again without attributes: every row back to its default; the
  // positions count alone is left as it is.
  ASSERT_TRUE(h.handler.ApplyViewerConfigAttributes(&config, Attributes({}), "x_"));
  EXPECT_EQ(config.GetPositionsCount(), 5);
  EXPECT_EQ(config.responseCurve, 6);
  EXPECT_FALSE(config.IsReverse());
  EXPECT_EQ(config.GetZoom(), 1);
  EXPECT_EQ(config.GetOffset(), 0);
  EXPECT_FALSE(config.IsPositionsZoomEnabled());
  EXPECT_EQ(config.baseFactor, 1);
  EXPECT_EQ(config.maxPositionsZoom, -1);
  EXPECT_FALSE(config.logScale);
  EXPECT_TRUE(config.useParameterCurve);
  // A null mapping is accepted and counts as success, so a caller without a mapping for an axis
  // need not test for it first. The null prefix stands for no prefix.
  EXPECT_TRUE(h.handler.ApplyViewerConfigAttributes(nullptr, Attributes({{"zoom", "2"}}), nullptr));
}

TEST(DisplayMappingAttributes, WordsAreExactAndNumbersThatAreNotNumbersKeepTheirDefaults) {
  // Each case applies one attribute to a fresh mapping but lists the results of six settings. A
  // word that is wrongly accepted shows up, and so does one that disturbs a neighbouring setting.
  struct Case {
    const char* name;
    const char* value;
    int responseCurve;
    bool logScale, useParameterCurve;
    double zoom, offset;
    int positionsCount;
  };
  // Words match only in their exact case: "Log" leaves the scale linear, "False" leaves the
  // parameter curve in use and "Square" leaves code 6. A zoom of "nan" gives 1 and an offset of
  // "nan" gives 0. The count 99999999999 does not fit an int and is limited to 2147483647, while
  // -1 is a valid count and is kept.
  const Case cases[] = {
      {"scale", "log", 6, true, true, 1, 0, -1},
      {"scale", "Log", 6, false, true, 1, 0, -1},
      {"use_parameter_curve", "False", 6, false, true, 1, 0, -1},
      {"response_curve", "Square", 6, false, true, 1, 0, -1},
      {"response_curve", "exp", 7, false, true, 1, 0, -1},
      {"zoom", "nan", 6, false, true, 1, 0, -1},
      {"zoom", "0.5", 6, false, true, 1, 0, -1},  // the mapping's own floor
      {"offset", "nan", 6, false, true, 1, 0, -1},
      {"positions_count", "99999999999", 6, false, true, 1, 0, 2147483647},
      {"positions_count", "-1", 6, false, true, 1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    // The mapping and the harness are made anew for each case, so nothing applied earlier can
    // supply an expected value.
    CRecordingConfig config(kRealInfo);
    CHandlerHarness h;
    ASSERT_TRUE(h.handler.ApplyViewerConfigAttributes(&config, Attributes({{c.name, c.value}}), ""));
    EXPECT_EQ(config.responseCurve, c.responseCurve);
    EXPECT_EQ(config.logScale, c.logScale);
    EXPECT_EQ(config.useParameterCurve, c.useParameterCurve);
    EXPECT_EQ(config.GetZoom(), c.zoom);
    EXPECT_EQ(config.GetOffset(), c.offset);
    EXPECT_EQ(config.GetPositionsCount(), c.positionsCount);
  }
}

TEST(DisplayMappingProperties, ZoomAndOffsetExistWhenReferredToWithTheirRanges) {
  // The first two columns are attribute texts, and null means the attribute is left out. The last
  // two are the upper end of the published zoom range and the zoom that results.
  struct Case {
    const char* maxZoom;  // null: absent
    const char* zoom;
    double rangeEnd;
    double zoomValue;
  };
  // Without a max_zoom, or with "nan", the range ends at 10. A max_zoom of 0 would end the range
  // below its start of 1, so the end is raised to 1 and the range holds a single value. The pair
  // 20 and 15 shows that the end may also lie above the default of 10.
  const Case cases[] = {
      {nullptr, nullptr, 10, 1}, {"4", "3", 4, 3}, {"0", nullptr, 1, 1}, {"nan", "nan", 10, 1}, {"20", "15", 20, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxZoom ? c.maxZoom : "no max_zoom");
    CParamViewerConfig config(kRealInfo);
    CHandlerHarness h;
    // The references must be registered before the attributes are applied, because a property is
    // made only when something refers to it.
    h.Refer("p.x_zoom");
    h.Refer("p.x_offset");
    CNamedAttributes attributes = Attributes({{"id", "p"}, {"x_offset", "0.5"}});
    if (c.maxZoom) attributes.SetAttribute("x_max_zoom", c.maxZoom);
    if (c.zoom) attributes.SetAttribute("x_zoom", c.zoom);
    ASSERT_TRUE(h.handler.ApplyViewerConfigAttributes(&config, attributes, "x_"));
    // Nothing referred to the positions count, so it was not published. The name p.zoom is missing
    // too, since the prefix belongs to the published name.
    EXPECT_FALSE(h.Has("p.x_positions_count"));
    EXPECT_FALSE(h.Has("p.zoom"));

    auto* zoom = h.Param("p.x_zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_STREQ(zoom->GetInfo().GetName(), "p.x_zoom");
    EXPECT_EQ(zoom->GetInfo().GetType(), 2);
    EXPECT_EQ(zoom->GetInfo().GetMin(), 1);
    EXPECT_EQ(zoom->GetInfo().GetMax(), c.rangeEnd);
    // The zoom read from the attributes becomes the default of the property as well as its value.
    // With max_zoom 20 and zoom 15 both are 15.
    EXPECT_EQ(zoom->GetInfo().GetDefault(), c.zoomValue);
    EXPECT_EQ(zoom->GetValue(), c.zoomValue);
    auto* offset = h.Param("p.x_offset");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->GetInfo().GetMin(), 0);
    EXPECT_EQ(offset->GetInfo().GetMax(), 1);
    EXPECT_EQ(offset->GetValue(), 0.5);
  }
}

TEST(DisplayMappingProperties, ZoomAndOffsetFollowTheMappingAndWritesStayInRange) {
  CParamViewerConfig config(kRealInfo);
  CHandlerHarness h;
  h.Refer("p.zoom");
  h.Refer("p.offset");
  // The max_zoom of 8 gives the zoom property the range 1 to 8, which the writes further down run
  // into.
  ASSERT_TRUE(h.handler.ApplyViewerConfigAttributes(&config, Attributes({{"id", "p"}, {"max_zoom", "8"}}), nullptr));
  auto* zoom = h.Param("p.zoom");
  auto* offset = h.Param("p.offset");
  ASSERT_TRUE(zoom && offset);
  CCounter zoomChanges, offsetChanges;
  zoom->GetValueChangedEvent().AddListener(zoomChanges);
  offset->GetValueChangedEvent().AddListener(offsetChanges);

  // The first direction: a change made on the mapping shows in the property at once and is
  // notified exactly once.
  config.SetZoom(2.5);
  config.SetOffset(0.75);
  EXPECT_EQ(zoom->GetValue(), 2.5);
  EXPECT_EQ(offset->GetValue(), 0.75);
  EXPECT_EQ(zoomChanges.count, 1);
  EXPECT_EQ(offsetChanges.count, 1);

  // The second direction: writes to the properties are limited before they reach the mapping. A
  // zoom of 50 becomes 8 and an offset of -2 becomes 0. Writing NaN leaves the zoom at the 8 it
  // already had.
  zoom->SetValue(50);
  EXPECT_EQ(config.GetZoom(), 8);
  offset->SetValue(-2);
  EXPECT_EQ(config.GetOffset(), 0);
  zoom->SetValue(std::nan(""));
  EXPECT_EQ(config.GetZoom(), 8);
  // The counters are declared after the harness and are destroyed before it. They are removed here
  // so that the events of the properties are not left with listeners that no longer exist.
  zoom->GetValueChangedEvent().RemoveListener(zoomChanges);
  offset->GetValueChangedEvent().RemoveListener(offsetChanges);
}

TEST(DisplayMappingProperties, ThePositionsCountReadsTheStoredCountFromContinuousUp) {
  CParamViewerConfig config(kRealInfo);
  CHandlerHarness h;
  h.Refer("p.positions_count");
  // Positions zoom multiplies the steps by a power of the base factor. Zoom 5 lies between 2^2 and
  // 2^3, so the exponent is 2, and the 10 steps of an 11 position scale become 40.
  ASSERT_TRUE(h.handler.ApplyViewerConfigAttributes(
      &config,
      Attributes({{"id", "p"}, {"positions_count", "11"}, {"enable_positions_zoom", "true"},
                  {"positions_zoom_base_factor", "2"}, {"zoom", "5"}}),
      nullptr));
  auto* count = h.Param("p.positions_count");
  ASSERT_NE(count, nullptr);
  EXPECT_STREQ(count->GetInfo().GetName(), "p.positions_count");
  EXPECT_EQ(count->GetInfo().GetType(), 1);
  EXPECT_EQ(count->GetInfo().GetMin(), -1);
  EXPECT_EQ(count->GetInfo().GetMax(), 2147483647);
  EXPECT_EQ(count->GetInfo().GetDefault(), 41);  // the effective count: 10 steps times 2^2, plus one
  // The value is the stored count, 11, although the default above is the effective count, 41. The
  // two agree only while the zoom adds no positions.
  EXPECT_EQ(count->GetValue(), 11);
  // Not notified: changes made elsewhere are seen when read again.
  CCounter changes;
  count->GetValueChangedEvent().AddListener(changes);
  // Both changes go straight to the mapping. The counter stays at 0, yet the next read gives 7,
  // because the property fetches the count when asked and keeps no copy.
  config.SetZoom(1);
  config.SetPositionsCount(7);
  EXPECT_EQ(changes.count, 0);
  EXPECT_EQ(count->GetValue(), 7);
  count->SetValue(-1);
  EXPECT_EQ(config.GetPositionsCount(), -1);
  count->SetValue(-50);  // below continuous: continuous
  EXPECT_EQ(config.GetPositionsCount(), -1);
  count->GetValueChangedEvent().RemoveListener(changes);
}

TEST(DisplayMappingProperties, AllThreeAreAttemptedAfterARefusal) {
  CParam taken;
  CParamViewerConfig config(kRealInfo);
  CHandlerHarness h;
  h.Refer("p.zoom");
  h.Refer("p.offset");
  h.Refer("p.positions_count");
  // Another parameter takes the name p.zoom first, so the zoom property cannot be added under it
  // later.
  ASSERT_TRUE(h.skinUI.GetSkinModel().AddConstParam("p.zoom", &taken, 1, 0));
  // One refused name makes the whole call return false, but the two properties that follow are
  // still published.
  EXPECT_FALSE(h.handler.ApplyViewerConfigAttributes(&config, Attributes({{"id", "p"}, {"zoom", "3"}}), nullptr));
  EXPECT_EQ(config.GetZoom(), 3);  // the attributes stay applied
  EXPECT_NE(h.Param("p.offset"), nullptr);
  EXPECT_NE(h.Param("p.positions_count"), nullptr);
}

TEST(CurveViewerAttributes, EachAxisHasItsPrefixAndTheOrientationIsPublished) {
  CCaptureCurve curve;
  CCurveViewer viewer(curve);
  CHandlerHarness h;
  h.Refer("g.orientation");
  h.Refer("g.x_zoom");
  h.Refer("g.y_offset");
  ASSERT_TRUE(h.handler.ApplyCurveViewerAttributes(
      viewer, Attributes({{"id", "g"}, {"orientation", "vertical"}, {"x_zoom", "3"}, {"y_offset", "0.5"}}), ""));
  EXPECT_TRUE(viewer.IsVertical());
  EXPECT_EQ(viewer.GetXAxis().GetZoom(), 3);
  // The y zoom stays at 1, which shows that x_zoom reached the x axis only.
  EXPECT_EQ(viewer.GetYAxis().GetZoom(), 1);
  EXPECT_EQ(viewer.GetYAxis().GetOffset(), 0.5);
  EXPECT_EQ(h.Param("g.x_zoom")->GetValue(), 3);
  EXPECT_EQ(h.Param("g.y_offset")->GetValue(), 0.5);

  auto* orientation = h.Param("g.orientation");
  ASSERT_NE(orientation, nullptr);
  EXPECT_STREQ(orientation->GetInfo().GetName(), "g.orientation");
  EXPECT_EQ(orientation->GetInfo().GetType(), 0);
  EXPECT_EQ(ZeroText(orientation->GetInfo(), 0), "horizontal");
  EXPECT_EQ(ZeroText(orientation->GetInfo(), 1), "vertical");
  EXPECT_EQ(orientation->GetValue(), 1);
  // The property can be written as well as read: 0 stands for horizontal and turns the viewer
  // back.
  orientation->SetValue(0);
  EXPECT_FALSE(viewer.IsVertical());

  // The orientation is read without the prefix and always set.
  CHandlerHarness other;
  // The viewer is made vertical first, so that the horizontal result below has to come from the
  // call itself.
  viewer.SetVertical(true);
  ASSERT_TRUE(other.handler.ApplyCurveViewerAttributes(viewer, Attributes({{"a_orientation", "vertical"}}), "a_"));
  EXPECT_FALSE(viewer.IsVertical());
  // The word is matched in its exact case, so "Vertical" counts as horizontal.
  ASSERT_TRUE(other.handler.ApplyCurveViewerAttributes(viewer, Attributes({{"orientation", "Vertical"}}), nullptr));
  EXPECT_FALSE(viewer.IsVertical());
}

TEST(SurfaceViewerAttributes, TheThreeAxesTakeTheirPrefixesBehindTheGivenOne) {
  CCaptureSurface surface;
  CSurfaceViewer viewer(surface);
  CHandlerHarness h;
  h.Refer("s.a_z_zoom");
  // The name is built from the given prefix, the axis prefix and the setting, so the z zoom is
  // read from a_z_zoom. The property name puts the id in front of the same text. The bare z_zoom
  // of 9 lacks the given prefix and must not be picked up.
  ASSERT_TRUE(h.handler.ApplySurfaceViewerAttributes(
      viewer, Attributes({{"id", "s"}, {"a_x_zoom", "2"}, {"a_y_zoom", "3"}, {"a_z_zoom", "4"}, {"z_zoom", "9"}}),
      "a_"));
  EXPECT_EQ(viewer.GetXAxis().GetZoom(), 2);
  EXPECT_EQ(viewer.GetYAxis().GetZoom(), 3);
  EXPECT_EQ(viewer.GetZAxis().GetZoom(), 4);
  ASSERT_NE(h.Param("s.a_z_zoom"), nullptr);
  EXPECT_EQ(h.Param("s.a_z_zoom")->GetValue(), 4);
}

TEST(ParamControlAttributes, TheValueIsTheShownPositionWrittenAndCapturedThroughTheControl) {
  // The value 3.7 in a range of 0 to 10 is the position 0.37, which the property is expected to
  // show.
  CParam param(3.7);
  CParamControl control(param);
  CHandlerHarness h;
  h.Refer("k.value");
  ASSERT_TRUE(h.handler.ApplyParamControlAttributes(control, Attributes({{"id", "k"}}), nullptr));
  auto* value = h.Param("k.value");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value->GetInfo().GetName(), "k.value");
  EXPECT_EQ(value->GetInfo().GetType(), 2);  // a position, not snapped to 0 or 1
  EXPECT_EQ(value->GetInfo().GetMin(), 0);
  EXPECT_EQ(value->GetInfo().GetMax(), 1);
  EXPECT_DOUBLE_EQ(value->GetValue(), 0.37);
  // The default is the position at the moment of publishing. It is not the default of the
  // parameter, which is 0 here.
  EXPECT_DOUBLE_EQ(value->GetInfo().GetDefault(), 0.37);

  CCounter changes;
  value->GetValueChangedEvent().AddListener(changes);
  // A position written to the property is turned back into a parameter value: 0.5 of 0 to 10 is 5.
  // The change is notified once, although it passes through the control to the parameter and back.
  value->SetValue(0.5);
  EXPECT_DOUBLE_EQ(param.GetValue(), 5);
  EXPECT_EQ(changes.count, 1);
  param.SetValue(2);
  EXPECT_DOUBLE_EQ(value->GetValue(), 0.2);
  EXPECT_EQ(changes.count, 2);
  // A write of 7 is limited to position 1, which is the parameter's maximum of 10.
  value->SetValue(7);  // limited to the range
  EXPECT_DOUBLE_EQ(param.GetValue(), 10);
  value->GetValueChangedEvent().RemoveListener(changes);

  // Holding the value shows as the control's parameter capture; the
  // parameter held elsewhere shows on the value.
  value->Capture();
  EXPECT_TRUE(control.GetParamCapture().IsCaptured());
  EXPECT_TRUE(value->IsCaptured());
  value->Release();
  EXPECT_FALSE(control.GetParamCapture().IsCaptured());
  EXPECT_FALSE(value->IsCaptured());
  // Here the parameter is captured directly, without going through the property or the control.
  param.Capture();
  EXPECT_TRUE(value->IsCaptured());
  param.Release();
  EXPECT_FALSE(value->IsCaptured());
}

TEST(ParamControlAttributes, TheControlsGesturesHoldTheSkinAndItsPrefixedSettingsApply) {
  CParam param(0, 10, 1);
  CParamControl control(param);
  CHandlerHarness h;
  h.Refer("pad.x_value");
  h.Refer("pad.x_zoom");
  // Both x_fine_ratio and fine_ratio are given, with different values, so the result of 4 shows
  // that the prefix is respected for the control's own settings as well.
  ASSERT_TRUE(h.handler.ApplyParamControlAttributes(
      control, Attributes({{"id", "pad"}, {"x_zoom", "2"}, {"x_fine_ratio", "4"}, {"fine_ratio", "7"}}), "x_"));
  EXPECT_EQ(control.GetZoom(), 2);
  EXPECT_EQ(control.GetFineRatio(), 4);
  EXPECT_TRUE(h.Has("pad.x_value"));
  EXPECT_TRUE(h.Has("pad.x_zoom"));
  // The prefix also goes into the name of the value property, so two controls with one id, such as
  // those of a two-axis pad, can publish their values side by side.
  EXPECT_FALSE(h.Has("pad.value"));

  EXPECT_FALSE(h.skinUI.IsCaptured());
  // Applying the attributes made the control a capture source of the skin, so a gesture on the
  // control alone makes the skin report itself captured until the release.
  control.Capture();
  EXPECT_TRUE(h.skinUI.IsCaptured());
  control.Release();
  EXPECT_FALSE(h.skinUI.IsCaptured());
  // Takes the control out of the skin's capture sources again, where applying the attributes had
  // put it.
  h.skinUI.RemoveCaptureSource(control);
}

TEST(ParamControlAttributes, TheFineRatioIsAnIntegerFromOneUp) {
  // An absent attribute and "nan" both give the default of 10, while 0 and -4 are numbers below
  // the limit and are raised to 1.
  const std::pair<const char*, int> cases[] = {{nullptr, 10}, {"3", 3}, {"0", 1}, {"-4", 1}, {"nan", 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first ? c.first : "absent");
    CParam param;
    CParamControl control(param);
    // The starting ratio of 5 is not expected in any case, so a call that left the ratio alone
    // would fail each of them.
    control.SetFineRatio(5);
    CHandlerHarness h;
    CNamedAttributes attributes;
    if (c.first) attributes.SetAttribute("fine_ratio", c.first);
    ASSERT_TRUE(h.handler.ApplyParamControlAttributes(control, attributes, nullptr));
    EXPECT_EQ(control.GetFineRatio(), c.second);
    h.skinUI.RemoveCaptureSource(control);
  }
}

TEST(MeterValue, IsReadOnlyAndFollowsThePositionOnly) {
  // The value 2.5 in 0 to 10 is position 0.25. The reverse attribute below turns it into 1 - 0.25
  // = 0.75.
  CParam param(2.5);
  CParamViewer viewer(param);
  CHandlerHarness h;
  h.Refer("m.value");
  ASSERT_TRUE(h.handler.PublishMeterValue(viewer, Attributes({{"id", "m"}, {"reverse", "true"}})));
  EXPECT_TRUE(viewer.IsReverse());  // the display mapping without prefix
  // Param finds only properties that can be written and ConstParam finds the readable ones. Null
  // from the first and a result from the second together mean read-only.
  EXPECT_EQ(h.Param("m.value"), nullptr);
  auto* value = h.ConstParam("m.value");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value->GetInfo().GetName(), "m.value");
  EXPECT_EQ(value->GetInfo().GetType(), 2);
  EXPECT_DOUBLE_EQ(value->GetValue(), 0.75);

  // The parameter's gestures are not the property's.
  CCounter captured, released, changes;
  value->GetCapturedEvent().AddListener(captured);
  value->GetReleasedEvent().AddListener(released);
  value->GetValueChangedEvent().AddListener(changes);
  param.Capture();
  EXPECT_FALSE(value->IsCaptured());
  // The maximum is position 1, which reads as 0 when reversed. The change falls between a capture
  // and a release, and only the change is passed on.
  param.SetValue(10);
  EXPECT_DOUBLE_EQ(value->GetValue(), 0);
  param.Release();
  EXPECT_EQ(captured.count, 0);
  EXPECT_EQ(released.count, 0);
  EXPECT_EQ(changes.count, 1);
  value->GetCapturedEvent().RemoveListener(captured);
  value->GetReleasedEvent().RemoveListener(released);
  value->GetValueChangedEvent().RemoveListener(changes);
}

TEST(PushedState, IsABooleanTheSkinCanOnlyRead) {
  auto* widget = new Pollux::GUI::LightWidgets::CGraphicsLightWidget(
      new Pollux::Graphics::CColorDrawer(Pollux::Graphics::CRGBColor(0, 0, 0), true), true);
  std::unique_ptr<Pollux::GUI::LightWidgets::CGraphicsLightWidget> owner(widget);
  // The state refers to the widget, so it is declared after the widget's owner and is destroyed
  // before it.
  Pollux::DataModel::GUIWidgets::CPushableWidgetState state(*widget);
  CHandlerHarness h;
  h.Refer("b.pushed");
  ASSERT_TRUE(h.handler.PublishPushedState(state, Attributes({{"id", "b"}})));
  EXPECT_EQ(h.Param("b.pushed"), nullptr);  // no link can write it
  auto* pushed = h.ConstParam("b.pushed");
  ASSERT_NE(pushed, nullptr);
  // This property is named "Pushed" in its info, without the id, unlike the others in these tests.
  // It is still found in the skin under b.pushed.
  EXPECT_STREQ(pushed->GetInfo().GetName(), "Pushed");
  EXPECT_EQ(pushed->GetInfo().GetType(), 0);
  EXPECT_EQ(pushed->GetInfo().GetMin(), 0);
  EXPECT_EQ(pushed->GetInfo().GetMax(), 1);
  EXPECT_EQ(ZeroText(pushed->GetInfo(), 0), "up");
  EXPECT_EQ(ZeroText(pushed->GetInfo(), 1), "down");

  CCounter changes;
  pushed->GetValueChangedEvent().AddListener(changes);
  state.SetPushed(true);
  EXPECT_EQ(pushed->GetValue(), 1);
  // Setting the flag to the value it already has is not a change, so the count stays at 1.
  state.SetPushed(true);
  EXPECT_EQ(changes.count, 1);
  // The flag is heard, not the look: disabling changes the look only, and
  // while disabled the look stays whatever the flag does.
  widget->SetEnabled(false);
  // Makes sure that the disabled look is really in effect, since the checks that follow would
  // prove nothing about it otherwise.
  ASSERT_EQ(state.GetValue(), Pollux::DataModel::GUIWidgets::PushableWidget::kStateDisabled);
  EXPECT_EQ(changes.count, 1);
  state.SetPushed(false);
  EXPECT_EQ(pushed->GetValue(), 0);
  EXPECT_EQ(changes.count, 2);
  pushed->GetValueChangedEvent().RemoveListener(changes);
}
