// Every kind of knob and data-display widget, bound by id to the model's
// objects at the link, falls back to the model's placeholder of each object
// it shows when the skin is disconnected, before the objects go.
#include "datamodel/capture/CaptureFunction.h"
#include "gui/skinwidgets/displays/ColorScale.h"
#include "gui/skinwidgets/displays/CurveGraph.h"
#include "gui/skinwidgets/displays/Grid.h"
#include "gui/skinwidgets/displays/Ruler.h"
#include "gui/skinwidgets/displays/SurfaceColorMap.h"
#include "gui/skinwidgets/displays/XYCurvesGraph.h"
#include "gui/skinwidgets/knobs/ImageParamKnob.h"
#include "skin/builder/UIElementRegistry.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
namespace Widgets = Pollux::DataModel::GUIWidgets;

// TEST_COLLECT_WIDGET keeps the light widget the element before it placed.
std::vector<Pollux::GUI::ILightWidget*>* g_widgets = nullptr;
// Relies on standing directly after the element it collects; that keeps the collected widgets in
// the order of the elements.
bool StartCollect(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  g_widgets->push_back(handler.GetLastClosedLightWidget());
  return true;
}
const CUIElementRegistration s_collect(EUIPass::kParse, "TEST_COLLECT_WIDGET", &StartCollect);

class WidgetPlaceholdersTest : public ::testing::Test {
 protected:
  void SetUp() override { g_widgets = &widgets; }
  // The skin is unloaded while the vector and the surface still exist, and the global pointer is
  // dropped last.
  void TearDown() override {
    h.reset();
    g_widgets = nullptr;
  }

  std::vector<Pollux::GUI::ILightWidget*> widgets;
  // The model is given this object's address, so it is declared before the harness: members are
  // destroyed in reverse order, and the surface outlives the model.
  Pollux::DataModel::Objects::CCaptureSurface surface;
  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

TEST_F(WidgetPlaceholdersTest, EveryWidgetKindFallsBackOnItsPlaceholdersWhenTheSkinIsDisconnected) {
  // Added before the load so that surface_id='surf' finds it at the link; the parameter and the
  // curve come from the skin's own MODEL.
  ASSERT_TRUE(h->Model().AddConstSurface("surf", &surface, 0x01, 0));
  // The index ties three lists together: entry i here, in shown and in placeholders describes the
  // same widget. A new kind needs an entry at the same place in each.
  const std::vector<std::string> elements = {
      "<IMAGE_PARAM_KNOB param_id='p'/>",
      "<CURVE_GRAPH curve_id='c'/>",
      "<XY_CURVES_GRAPH x_curve_id='c' y_curve_id='c'/>",
      "<GRID x_param_info_id='c.x_info' y_param_info_id='c.y_info'/>",
      "<CURVE_GRID curve_id='c'/>",
      "<RULER param_info_id='c.x_info'/>",
      "<COLOR_SCALE param_info_id='c.y_info'/>",
      "<CURVE_XSCALE curve_id='c'/>",
      "<CURVE_YSCALE curve_id='c'/>",
      "<SURFACE_COLORMAP_2DPLOT surface_id='surf'/>",
  };
  std::string skin = "<SKIN><MODEL><PARAM id='p'/><CURVE id='c'/></MODEL>";
  for (const std::string& element : elements) skin += element + "<TEST_COLLECT_WIDGET/>";
  ASSERT_TRUE(h->Load(skin + "</SKIN>"));
  // Guards the indexing below, which reads widgets by the position of their element.
  ASSERT_EQ(widgets.size(), elements.size());

  Pollux::AppEngine::ISkinModel& model = h->Model();
  // The static type matters: addresses are compared as const void*, and one object can have
  // different addresses through different bases. Each placeholder is therefore held as the
  // interface type that the widget's getter is compared through.
  const Pollux::DataModel::IConstCaptureCurve* missingCurve = &model.GetMissingCurve();
  const Pollux::DataModel::Objects::IConstParamInfo* missingInfo = &model.GetMissingParam().GetParamInfo();
  // Each widget's objects, as the addresses of the placeholders' kinds.
  using Objects = std::vector<const void*>;
  // Each function asks the widget afresh, so the same list serves before and after the disconnect.
  // The casts are to references, so a widget of the wrong kind throws std::bad_cast rather than
  // yielding null.
  const std::vector<std::function<Objects(Pollux::GUI::ILightWidget*)>> shown = {
      [](Pollux::GUI::ILightWidget* w) {
        return Objects{&dynamic_cast<Widgets::CGUIImageParamKnob&>(*w).GetControl().GetControlledParam()};
      },
      [](Pollux::GUI::ILightWidget* w) {
        return Objects{&dynamic_cast<Widgets::CGUICurveViewer&>(*w).GetCurveViewer().GetCurve()};
      },
      [](Pollux::GUI::ILightWidget* w) {
        auto& graph = dynamic_cast<Widgets::CXYCurvesViewer&>(*w);
        return Objects{&graph.GetXCurveViewer().GetCurve(), &graph.GetYCurveViewer().GetCurve()};
      },
      [](Pollux::GUI::ILightWidget* w) {
        auto& grid = dynamic_cast<Widgets::CGUIGrid&>(*w);
        return Objects{&grid.GetXAxis().GetParamInfo(), &grid.GetYAxis().GetParamInfo()};
      },
      [](Pollux::GUI::ILightWidget* w) {
        return Objects{&dynamic_cast<Widgets::CGUICurveGridViewer&>(*w).GetCurveViewer().GetCurve()};
      },
      [](Pollux::GUI::ILightWidget* w) {
        return Objects{&dynamic_cast<Widgets::CGUIRuler&>(*w).GetAxis().GetParamInfo()};
      },
      [](Pollux::GUI::ILightWidget* w) {
        return Objects{&dynamic_cast<Widgets::CGUIColorScaleViewer&>(*w).GetAxis().GetParamInfo()};
      },
      [](Pollux::GUI::ILightWidget* w) {
        return Objects{&dynamic_cast<Widgets::CGUIXCurveRuler&>(*w).GetCurveViewer().GetCurve()};
      },
      [](Pollux::GUI::ILightWidget* w) {
        return Objects{&dynamic_cast<Widgets::CGUIYCurveRuler&>(*w).GetCurveViewer().GetCurve()};
      },
      [](Pollux::GUI::ILightWidget* w) {
        return Objects{&dynamic_cast<Widgets::CGUISurfaceColorMap&>(*w).GetSurfaceViewer().GetSurface()};
      },
  };
  const Pollux::DataModel::ICaptureParam* missingParam = &model.GetMissingParam();
  const Pollux::DataModel::IConstCaptureSurface* missingSurface = &model.GetMissingSurface();
  // The XY graph shows two curves and the grid two axes, hence their two entries; the others show
  // one object.
  const std::vector<Objects> placeholders = {
      {missingParam},   {missingCurve},   {missingCurve, missingCurve}, {missingInfo, missingInfo}, {missingCurve},
      {missingInfo},    {missingInfo},    {missingCurve},               {missingCurve},             {missingSurface},
  };

  for (size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(elements[i]);
    // Proves that the widgets were really bound first; one that had shown its placeholder all
    // along would otherwise pass the final check. Comparing with entry 0 is enough, because the
    // entries within one list are the same: both grid axes are checked against missingInfo.
    for (const void* object : shown[i](widgets[i])) EXPECT_NE(object, placeholders[i][0]);
  }
  // Only the skin is disconnected; the harness stays alive, so the widgets and the model's
  // placeholders can still be read below.
  h->window.skinUI.Disconnect();
  for (size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(elements[i]);
    // Compares whole lists, so for the XY graph both curves must have fallen back, not just the
    // first.
    EXPECT_EQ(shown[i](widgets[i]), placeholders[i]);
  }
}

}  // namespace
