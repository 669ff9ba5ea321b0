// Read-only published properties: the pixels by which the zoomed data
// displays overhang their area, the driver texts of a 3-D view, the rule
// that only referred ids get a wrapper, and what every property answers
// once the skin model is disconnected and its owners are gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/controls/CurveViewer.h"
#include "datamodel/controls/ParamControl.h"
#include "datamodel/controls/SurfaceViewer.h"
#include "graphics/drawers/ColorDrawer.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/skinwidgets/displays/CurveGraph.h"
#include "gui/skinwidgets/displays/Grid.h"
#include "gui/skinwidgets/displays/SurfaceColorMap.h"
#include "gui/skinwidgets/displays/XYCurvesGraph.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"
#include "gui/widgets/AdapterRegistry.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

using BuilderTest::CAddedCounter;
using BuilderTest::CCounter;
using BuilderTest::CHandlerHarness;
using Pollux::Containers::CNamedAttributes;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::DataModel::Controls::CCurveViewer;
using Pollux::DataModel::Controls::CParamControl;
using Pollux::DataModel::Controls::CParamViewer;
using Pollux::DataModel::Controls::CParamViewerConfig;
using Pollux::DataModel::Controls::CSurfaceViewer;
using Pollux::DataModel::Controls::IParamViewerConfig;
using Pollux::DataModel::GUIWidgets::CCurveGraphics;
using Pollux::DataModel::GUIWidgets::CGridGraphics;
using Pollux::DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using Pollux::DataModel::GUIWidgets::CXYCurvesGraphics;
using Pollux::DataModel::Objects::CCaptureCurve;
using Pollux::DataModel::Objects::CCaptureParam;
using Pollux::DataModel::Objects::CCaptureSurface;
using Pollux::DataModel::Objects::CParamInfo;

namespace {

// Builds an element's attributes inline. The list is returned by value, so a test can pass it as a
// temporary that lives until the handler call it is passed to has returned.
CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CNamedAttributes attributes;
  for (const auto& pair : pairs) attributes.SetAttribute(pair.first, pair.second);
  return attributes;
}

// A range of 0 to 10 gives round normalized values: the meter over a parameter at 2 reads 0.2 in
// the last test.
const CParamInfo kInfo(2, 0, 10, 0, "p", "", "", nullptr, nullptr);

// The info is copied before the value is set, so the range of kInfo is already in place when the
// value arrives.
struct CParam : CCaptureParam {
  explicit CParam(double value) {
    GetParamInfo().CopyFrom(kInfo);
    SetValue(value);
  }
};

// Stands for a 3-D view's viewer: the texts its rendering context gave.
struct CFakeRenderer {
  // Each getter reads its member at the call, so a test can assign a new text and see whether a
  // property asks again. The pointer holds only until that string changes or the renderer is
  // destroyed.
  const char* GetVendor() const { return vendor.c_str(); }
  const char* GetRenderer() const { return renderer.c_str(); }
  const char* GetVersion() const { return version.c_str(); }
  std::string vendor = "Acme", renderer = "Soft Raster", version = "1.1";
};

// Looks a text up through its read-only interface. Callers assert the result before they use it.
Pollux::DataModel::IConstCaptureString* Text(CHandlerHarness& h, const char* id) {
  return Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCaptureString>(h.skinUI.GetSkinModel().GetObjects(),
                                                                               id, false);
}

// Publishes the extra pixels of a 100 x 50 drawer as "d.", zooms its x
// axis to 2 and checks the two properties.
template <class Drawer>
void CheckExtraPixels(Drawer& drawer, IParamViewerConfig& xAxis) {
  // The size is set before publication because the overhang is counted in pixels of the drawer's
  // area.
  drawer.SetSize(C2DSize(100, 50));
  CHandlerHarness h;
  // Ids must be referred to before the publishing call, which makes wrappers only for ids already
  // known as referenced.
  h.Refer("d.x_extra_pixels");
  h.Refer("d.y_extra_pixels");
  ASSERT_TRUE(h.handler.PublishExtraPixels(drawer, Attributes({{"id", "d"}})));
  // The writable lookup must find nothing under the id while the read-only one below succeeds:
  // that is what makes the property read-only to a skin.
  EXPECT_EQ(h.Param("d.x_extra_pixels"), nullptr);
  auto* x = h.ConstParam("d.x_extra_pixels");
  auto* y = h.ConstParam("d.y_extra_pixels");
  ASSERT_TRUE(x && y);
  EXPECT_STREQ(x->GetInfo().GetName(), "d.x_extra_pixels");
  EXPECT_EQ(x->GetInfo().GetType(), 1);
  EXPECT_EQ(x->GetInfo().GetMin(), 0);
  // The largest signed 32-bit integer, so the range sets no practical limit on the overhang.
  EXPECT_EQ(x->GetInfo().GetMax(), 2147483647);
  EXPECT_EQ(x->GetValue(), 0);
  CCounter changes;
  x->GetValueChangedEvent().AddListener(changes);
  // At zoom 2 the content is 2 x 100 = 200 pixels wide in an area of 100, so 100 pixels overhang.
  // The y axis stays at zoom 1 and its overhang at 0.
  xAxis.SetZoom(2);
  EXPECT_EQ(x->GetValue(), 100);
  EXPECT_EQ(y->GetValue(), 0);
  // One notification is required and more are accepted, so a drawer may signal several times for
  // one zoom change.
  EXPECT_GE(changes.count, 1);
  // The counter is declared after the harness and dies before it, so it must leave the event
  // first.
  x->GetValueChangedEvent().RemoveListener(changes);
}

}  // namespace

// Each block builds its own data, viewers and drawer, and hands over the axis that the drawer
// takes as horizontal. The shared check zooms that axis alone, so a drawer that mixed up its axes
// would fail on both properties.
TEST(ExtraPixels, EveryZoomedDisplayReportsItsOverhang) {
  {
    SCOPED_TRACE("curve graph");
    CCaptureCurve curve;
    CCurveViewer viewer(curve);
    CCurveGraphics graph(viewer);
    CheckExtraPixels(graph, viewer.GetXAxis());
  }
  {
    SCOPED_TRACE("grid");
    CParamViewerConfig x(kInfo), y(kInfo);
    CGridGraphics grid(x, y);
    CheckExtraPixels(grid, x);
  }
  {
    SCOPED_TRACE("XY curves graph");
    CCaptureCurve xCurve, yCurve;
    CCurveViewer xViewer(xCurve), yViewer(yCurve);
    CXYCurvesGraphics graph(xViewer, yViewer);
    CheckExtraPixels(graph, xViewer.GetYAxis());  // the x curve's values run across
  }
  {
    SCOPED_TRACE("surface colour map");
    CCaptureSurface surface;
    CSurfaceViewer viewer(surface);
    CGUISurfaceColorMapDrawer map(viewer);
    CheckExtraPixels(map, viewer.GetXAxis());
  }
}

TEST(RendererTexts, AreReadWhenAskedNeverNotifiedAndEmptyOnceDisconnected) {
  CFakeRenderer renderer;
  CHandlerHarness h;
  h.Refer("v.vendor");
  h.Refer("v.version");
  ASSERT_TRUE(h.handler.PublishRendererTexts(renderer, Attributes({{"id", "v"}})));
  // The renderer text was published by the same call but nobody referred to it, so it has no
  // wrapper.
  EXPECT_FALSE(h.Has("v.renderer"));
  auto* vendor = Text(h, "v.vendor");
  auto* version = Text(h, "v.version");
  ASSERT_TRUE(vendor && version);
  EXPECT_STREQ(vendor->GetInfo().GetName(), "v.vendor");
  EXPECT_STREQ(vendor->GetInfo().GetDefaultValue(), "");
  EXPECT_STREQ(vendor->GetValue(), "Acme");
  EXPECT_STREQ(version->GetValue(), "1.1");

  CCounter changes;
  version->GetValueChangedEvent().AddListener(changes);
  // A plain member assignment raises no event. The next read must still give the new text, which
  // shows that the property asks the renderer each time and keeps no copy.
  renderer.version = "2.0";
  EXPECT_STREQ(version->GetValue(), "2.0");
  EXPECT_EQ(changes.count, 0);
  version->GetValueChangedEvent().RemoveListener(changes);

  // The renderer is still alive here, so the empty texts come from the disconnection and not from
  // its destruction.
  h.skinUI.GetSkinModel().DisconnectAll();
  EXPECT_STREQ(vendor->GetValue(), "");
  EXPECT_STREQ(version->GetValue(), "");
}

TEST(PublicationRule, FiftyControlsOfWhichTwoPropertiesAreReferredMakeTwoWrappers) {
  CParam param(5);
  std::vector<std::unique_ptr<CParamControl>> controls;
  // All the controls share one parameter; only their ids tell them apart.
  for (int i = 0; i < 50; ++i) controls.emplace_back(new CParamControl(param));
  CHandlerHarness h;
  h.Refer("k7.value");
  h.Refer("k30.zoom");
  CAddedCounter added;
  auto& objects = h.skinUI.GetSkinModel().GetObjects();
  // Listening starts after the references are made and ends before the counter goes out of scope,
  // so it counts just what the 50 calls add.
  objects.GetObjectAddedEvent().AddListener(added);
  for (int i = 0; i < 50; ++i) {
    const std::string id = "k" + std::to_string(i);
    ASSERT_TRUE(h.handler.ApplyParamControlAttributes(*controls[i], Attributes({{"id", id.c_str()}}), nullptr));
  }
  objects.GetObjectAddedEvent().RemoveListener(added);
  // The total catches a wrapper made under any other id, which the two lookups below would miss.
  EXPECT_EQ(added.count, 2);
  EXPECT_TRUE(h.Has("k7.value"));
  EXPECT_TRUE(h.Has("k30.zoom"));
}

TEST(PublicationRule, AWidgetReferredToOnlyForThePointerGetsNoPositionWrapper) {
  // Each round refers to one property in a fresh harness: the pointer property must not bring the
  // horizontal position along, and the horizontal position must not bring the vertical one.
  for (const char* reference : {"w.mouse_over", "w.h_position"}) {
    SCOPED_TRACE(reference);
    CHandlerHarness h;
    h.Refer(reference);
    auto* widget = new Pollux::GUI::LightWidgets::CGraphicsLightWidget(
        new Pollux::Graphics::CColorDrawer(Pollux::Graphics::CRGBColor(0, 0, 0), true), true);
    ASSERT_TRUE(h.handler.PlaceWidget(widget, Attributes({{"id", "w"}}), true, C2DSize(10, 10), false, false, true));
    EXPECT_TRUE(h.Has(reference));
    EXPECT_EQ(h.Has("w.h_position"), std::string(reference) == "w.h_position");
    EXPECT_FALSE(h.Has("w.v_position"));
    // Closes the element that PlaceWidget opened while the harness still exists.
    h.handler.EndElement();
  }
  // Runs once both harnesses are gone, so no skin still uses an adapter when they are released.
  Pollux::GUI::ReleaseRegisteredAdapters();
}

// Every kind of property is published, the skin model disconnected, the
// owners changed and destroyed (the cells moved): each property answers its value at
// publication (run under ASan, a read of an owner would show).
TEST(AfterDisconnect, EveryPropertyAnswersItsValueAtPublicationWithoutItsOwner) {
  // Every owner sits on the heap so that it can be destroyed on its own while the harness lives
  // on. They are built in order of dependence, the parameter first.
  auto param = std::make_unique<CParam>(2);
  auto control = std::make_unique<CParamControl>(*param);
  auto meter = std::make_unique<CParamViewer>(*param);
  auto curve = std::make_unique<CCaptureCurve>();
  auto viewer = std::make_unique<CCurveViewer>(*curve);
  auto graph = std::make_unique<CCurveGraphics>(*viewer);
  auto widget = std::make_unique<Pollux::GUI::LightWidgets::CGraphicsLightWidget>(
      new Pollux::Graphics::CColorDrawer(Pollux::Graphics::CRGBColor(0, 0, 0), true), true);
  auto pushable = std::make_unique<Pollux::DataModel::GUIWidgets::CPushableWidgetState>(*widget);
  auto renderer = std::make_unique<CFakeRenderer>();
  // Size and pushed state are set before publication so that the values recorded then differ from
  // zero.
  graph->SetSize(C2DSize(100, 40));
  pushable->SetPushed(true);

  CHandlerHarness h;
  // The order matters: published and expected below are matched to these ids by index.
  const char* const params[] = {"k.value",           "k.zoom",   "k.offset", "k.positions_count", "m.value",
                                "g.orientation",     "g.x_zoom", "b.pushed", "g.x_extra_pixels",  "c.h_position",
                                "c.v_position"};
  for (const char* id : params) h.Refer(id);
  h.Refer("v.renderer");
  ASSERT_TRUE(h.handler.ApplyParamControlAttributes(
      *control, Attributes({{"id", "k"}, {"zoom", "3"}, {"offset", "0.5"}, {"positions_count", "6"}}), nullptr));
  ASSERT_TRUE(h.handler.PublishMeterValue(*meter, Attributes({{"id", "m"}})));
  ASSERT_TRUE(h.handler.ApplyCurveViewerAttributes(
      *viewer, Attributes({{"id", "g"}, {"orientation", "vertical"}, {"x_zoom", "2"}}), nullptr));
  ASSERT_TRUE(h.handler.PublishExtraPixels(*graph, Attributes({{"id", "g"}})));
  ASSERT_TRUE(h.handler.PublishPushedState(*pushable, Attributes({{"id", "b"}})));
  ASSERT_TRUE(h.handler.PublishRendererTexts(*renderer, Attributes({{"id", "v"}})));
  ASSERT_TRUE(h.Parse("<COLUMN width='10' height='7'/><COLUMN id='c' width='10' height='20'/>"));
  // This layout comes after publication. It moves the second column below the first, to y = 7,
  // while its published default stays 0.
  h.root.LayoutAt(C2DPoint(0, 0));

  std::vector<double> published;
  for (const char* id : params) {
    ASSERT_NE(h.ConstParam(id), nullptr) << id;
    // The default in a property's info holds the value at publication, so it is the reference for
    // the checks after the disconnection.
    published.push_back(h.ConstParam(id)->GetInfo().GetDefault());
  }
  // What each owner showed at publication.
  const std::vector<double> expected = {control->GetPosition(), 3, 0.5, 6, 0.2, 1, 2, 1, 100, 0, 0};
  EXPECT_EQ(published, expected);
  EXPECT_EQ(h.ConstParam("c.v_position")->GetValue(), 7);  // followed the layout until now

  h.skinUI.GetSkinModel().DisconnectAll();
  // The owners change before they die, so a property that still followed one would answer with a
  // new value.
  param->SetValue(9);
  viewer->SetVertical(false);
  // The skin UI must let go of the control before the control is destroyed below.
  h.skinUI.RemoveCaptureSource(*control);
  // Destruction runs against the order of dependence: the graph before its viewer, the viewer
  // before its curve, and the parameter last.
  renderer.reset();
  pushable.reset();
  widget.reset();
  graph.reset();
  viewer.reset();
  curve.reset();
  meter.reset();
  control.reset();
  param.reset();
  // The cell stays the skin UI's; it moves instead.
  h.root.Group(0)->SetFixedHeight(C2DSize(10, 30));
  // The column moves from y = 7 to 30, yet c.v_position must answer 0, its value at publication,
  // and neither of these.
  h.root.LayoutAt(C2DPoint(0, 0));
  ASSERT_EQ(h.root.children[1]->GetPosition().GetY(), 30);

  for (size_t i = 0; i < published.size(); ++i) {
    EXPECT_EQ(h.ConstParam(params[i])->GetValue(), published[i]) << params[i];
  }
  // A text falls back to its empty default, not to the "Soft Raster" it could read while
  // connected.
  EXPECT_STREQ(Text(h, "v.renderer")->GetValue(), "");
}
