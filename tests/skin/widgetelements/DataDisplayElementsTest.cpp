// CURVE_GRAPH through the real factory: the scope's path from a curve of
// the model to red pixels in the window (kept as curve_graph_scope.png next
// to the test program), bars from the y default, the defaults, the lookup
// error of an unknown id and the anti_alias property.
#include "gui/skinwidgets/displays/CurveGraph.h"
#include "gui/skinwidgets/displays/Grid.h"
#include "math/functions/ConstantFunction.h"
#include "skin/builder/UIElementRegistry.h"
#include "testdriver/Gdi.h"
#include "testdriver/User.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

#include <string>

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::Core::C2DSize;
using Pollux::DataModel::GUIWidgets::CGUICurveViewer;

CGUICurveViewer* g_graph = nullptr;
Pollux::DataModel::GUIWidgets::CGUIGrid* g_grid = nullptr;
bool StartLastGraph(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  g_graph = dynamic_cast<CGUICurveViewer*>(handler.GetLastClosedLightWidget());
  g_grid = dynamic_cast<Pollux::DataModel::GUIWidgets::CGUIGrid*>(handler.GetLastClosedLightWidget());
  return true;
}
const CUIElementRegistration s_lastGraph(EUIPass::kParse, "TEST_LAST_GRAPH", &StartLastGraph);

constexpr uint32_t kRed = 0xFFFF0000;

class DataDisplayElementsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_graph = nullptr; }
  void TearDown() override {
    h.reset();
    g_graph = nullptr;
  }
  // A curve c on the Waveform's axes (-1..0 s; -1..1) at y, and the graph.
  bool Load(double y, const std::string& graph, const std::string& more = "") {
    return h->Load("<SKIN><MODEL><CURVE id='c' x_min='-1' x_max='0' x_name='Time' x_unit='s' y_min='-1' y_max='1'"
                   " y_default='" +
                   std::to_string(y) + "'/></MODEL>" + graph + "<TEST_LAST_GRAPH/>" + more + "</SKIN>");
  }
  Win32TestDriver::BitmapPixels Snapshot() {
    Win32TestDriver::BitmapPixels pixels;
    EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(g_graph->GetHostWidget()->GetHandle(), pixels));
    return pixels;
  }

  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

TEST_F(DataDisplayElementsTest, ACurveOfTheModelIsDrawnInTheWindow) {
  ASSERT_TRUE(Load(0, "<CURVE_GRAPH curve_id='c' width='101' height='101' color='#FF0000' anti_alias='false'/>"));
  ASSERT_NE(g_graph, nullptr);
  EXPECT_EQ(g_graph->GetSize(), C2DSize(101, 101));
  EXPECT_FALSE(g_graph->IsMouseSensitive());
  const Win32TestDriver::BitmapPixels pixels = Snapshot();
  ASSERT_GE(pixels.width, 101);
  ASSERT_GE(pixels.height, 101);
  Win32TestDriver::WriteWindowPng(g_graph->GetHostWidget()->GetHandle(), "curve_graph_scope.png");
  for (int x = 0; x <= 100; ++x) EXPECT_EQ(pixels.At(x, 50), kRed) << x;
  EXPECT_NE(pixels.At(50, 20), kRed);
}

TEST_F(DataDisplayElementsTest, BarsRiseFromTheDefaultPosition) {
  ASSERT_TRUE(Load(0, "<CURVE_GRAPH curve_id='c' width='101' height='101' color='#FF0000' anti_alias='false'"
                      " graph_style='bargraph'/>"));
  ASSERT_NE(g_graph, nullptr);
  // The curve's value changes after the link; its default stays 0.
  auto* curve = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::ICaptureCurve>(h->Model().GetObjects(), "c", false);
  ASSERT_NE(curve, nullptr);
  curve->SetValue(Pollux::Math::CConstantFunction(0.5));
  const Win32TestDriver::BitmapPixels pixels = Snapshot();
  EXPECT_EQ(pixels.At(10, 30), kRed);
  EXPECT_NE(pixels.At(10, 60), kRed);
}

TEST_F(DataDisplayElementsTest, DefaultsUnknownIdsAndTheAntiAliasProperty) {
  EXPECT_FALSE(Load(0, "<CURVE_GRAPH id='g' curve_id='nope'/>",
                    "<MODEL><PARAM id='a'/><PARAM_LINK from='g.anti_alias' to='a'/></MODEL>"));
  ASSERT_NE(g_graph, nullptr);
  EXPECT_TRUE(h->Logged("nope: Unknown identifier (object does not exist)."));
  EXPECT_TRUE(g_graph->GetCurveGraphics().IsAntiAlias());
  EXPECT_FALSE(g_graph->GetCurveGraphics().IsBarGraph());
  Pollux::DataModel::ICaptureParam* antiAlias = h->Param("g.anti_alias");
  ASSERT_NE(antiAlias, nullptr);
  EXPECT_EQ(antiAlias->GetInfo().GetType(), 0);
  EXPECT_DOUBLE_EQ(antiAlias->GetInfo().GetMax(), 1.0);
  antiAlias->SetValue(0);
  EXPECT_FALSE(g_graph->GetCurveGraphics().IsAntiAlias());
}

TEST_F(DataDisplayElementsTest, AGridDrawsTheLinesOfItsBoundAxesAndWarnsWithoutAny) {
  struct Case {
    const char* ids;
    bool xLines;
    bool yLines;
    int warnings;
  };
  for (const Case& c : {Case{"", false, false, 1}, Case{"y_param_info_id='c.y_info'", false, true, 0},
                        Case{"x_param_info_id='c.x_info' y_param_info_id='c.y_info'", true, true, 0}}) {
    SCOPED_TRACE(c.ids);
    h.reset(new CFactoryHarness);
    ASSERT_TRUE(Load(0, std::string("<GRID width='50' height='40' ") + c.ids + "/>"));
    ASSERT_NE(g_grid, nullptr);
    EXPECT_EQ(g_grid->GetGridGraphics().GetShowXLines(), c.xLines);
    EXPECT_EQ(g_grid->GetGridGraphics().GetShowYLines(), c.yLines);
    EXPECT_EQ(h->Count("GRID, not connected to any parameter information (x or y)"), c.warnings);
    EXPECT_EQ(g_grid->GetSize(), C2DSize(50, 40));
  }
  // The bound axis follows its description.
  EXPECT_DOUBLE_EQ(g_grid->GetYAxis().GetParamInfo().GetMin(), -1.0);
}

}  // namespace
