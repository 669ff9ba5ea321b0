// The data-display elements through the real factory. CURVE_GRAPH: the
// scope's path from a curve of the model, and from the scope's output curve
// registered as the plug-in does, to red pixels in the window (kept as
// curve_graph_scope.png and scope_output_curve0.png next to the test
// program), bars from the y default, the defaults, the lookup error of an
// unknown id and the anti_alias property. The other displays: their
// bindings, their looks from the attributes with the defaults, their sizes
// and the properties they publish.
#include "datamodel/capture/CaptureFunction.h"
#include "dsp/scope/ScopeTables.h"
#include "gui/skinwidgets/displays/ColorScale.h"
#include "gui/skinwidgets/displays/CurveGraph.h"
#include "gui/skinwidgets/displays/Grid.h"
#include "gui/skinwidgets/displays/Ruler.h"
#include "gui/skinwidgets/displays/SurfaceColorMap.h"
#include "gui/skinwidgets/displays/XYCurvesGraph.h"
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

namespace Widgets = Pollux::DataModel::GUIWidgets;
using Pollux::Graphics::CRGBColor;

CGUICurveViewer* g_graph = nullptr;
Pollux::DataModel::GUIWidgets::CGUIGrid* g_grid = nullptr;
Pollux::GUI::ILightWidget* g_last = nullptr;
// Keeps the same widget as it is and cast to the two types used most, so g_graph or g_grid is null
// when the element built something else. A later TEST_LAST_GRAPH in the same skin overwrites all
// three.
bool StartLastGraph(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  g_last = handler.GetLastClosedLightWidget();
  g_graph = dynamic_cast<CGUICurveViewer*>(handler.GetLastClosedLightWidget());
  g_grid = dynamic_cast<Pollux::DataModel::GUIWidgets::CGUIGrid*>(handler.GetLastClosedLightWidget());
  return true;
}
const CUIElementRegistration s_lastGraph(EUIPass::kParse, "TEST_LAST_GRAPH", &StartLastGraph);

// Window pixels are compared as 0xAARRGGBB with full alpha, so the skin's '#FF0000' becomes this
// value.
constexpr uint32_t kRed = 0xFFFF0000;

class DataDisplayElementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_graph = nullptr;
    g_last = nullptr;
  }
  // The pointers refer to widgets the harness built, so they are cleared once it is gone.
  void TearDown() override {
    h.reset();
    g_graph = nullptr;
    g_last = nullptr;
  }
  // The widget the element before TEST_LAST_GRAPH placed, as a T.
  template <class T>
  T* Last() const {
    return dynamic_cast<T*>(g_last);
  }
  // Finds the model's own object by its id, so a test can compare its address with the curve a
  // widget is bound to.
  Pollux::DataModel::IConstCaptureCurve* Curve(const char* id) {
    return Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCaptureCurve>(h->Model().GetObjects(), id, false);
  }
  // The same lookup for a description, such as c.y_info, which comes with the curve c.
  const Pollux::DataModel::Objects::IConstParamInfo* Info(const char* id) {
    return Pollux::AppEngine::GetObjectAs<const Pollux::DataModel::Objects::IConstParamInfo>(h->Model().GetObjects(), id,
                                                                                       false);
  }
  // ValueToText hands back an array that the caller must free with delete[], so the text is copied
  // before it is released. A pointer left null counts as empty text.
  static std::string Text(const Pollux::DataModel::Objects::IConstParamInfo& info, double value) {
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
  }
  // A curve c on the Waveform's axes (-1..0 s; -1..1) at y, and the graph.
  bool Load(double y, const std::string& graph, const std::string& more = "") {
    // The y default is also the constant value the curve starts with, so y = 0 puts it halfway up
    // the range. The graph stands directly before the probe, which picks up the widget closed
    // last; anything in more follows it.
    return h->Load("<SKIN><MODEL><CURVE id='c' x_min='-1' x_max='0' x_name='Time' x_unit='s' y_min='-1' y_max='1'"
                   " y_default='" +
                   std::to_string(y) + "'/></MODEL>" + graph + "<TEST_LAST_GRAPH/>" + more + "</SKIN>");
  }
  // Reads the whole window that hosts the graph, so the image can be larger than the widget. A
  // fatal assertion is not possible in a function that returns a value; callers therefore check
  // the size before reading pixels that could lie outside. g_graph must not be null.
  Win32TestDriver::BitmapPixels Snapshot() {
    Win32TestDriver::BitmapPixels pixels;
    EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(g_graph->GetHostWidget()->GetHandle(), pixels));
    return pixels;
  }

  Win32TestDriver::BitmapPixels Snapshot(Pollux::GUI::ILightWidget& widget) {
    Win32TestDriver::BitmapPixels pixels;
    EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(widget.GetHostWidget()->GetHandle(), pixels));
    return pixels;
  }

  // Objects registered with the model before the skin loads, as the plug-in
  // registers its own; they outlive the harness.
  Pollux::DataModel::Objects::CCaptureCurve output;
  Pollux::DataModel::Objects::CCaptureSurface surface;
  // Declared after the curve and the surface because members are destroyed in reverse order: the
  // harness, whose model refers to them, goes first.
  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

// The range -1 to 1 is spread over rows 100 to 0, so the value 0 falls on row (1 - 0) / 2 * 100 =
// 50. An odd height of 101 makes that an exact row, and without anti-aliasing its pixels are pure
// red.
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
  // At 0.5 the bars end at row 25, and the default 0 lies at row 50. Row 30 is inside a bar, while
  // row 60 would be red only if bars rose from the bottom of the graph.
  curve->SetValue(Pollux::Math::CConstantFunction(0.5));
  const Win32TestDriver::BitmapPixels pixels = Snapshot();
  EXPECT_EQ(pixels.At(10, 30), kRed);
  EXPECT_NE(pixels.At(10, 60), kRed);
}

// The unknown curve id makes the load fail, but the graph is built all the same, so its defaults
// and its property can still be checked.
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
  EXPECT_EQ(Text(antiAlias->GetInfo(), 0), "Off");
  EXPECT_EQ(Text(antiAlias->GetInfo(), 1), "On");
  // Writing the published parameter changes the graph itself, not just the stored value.
  antiAlias->SetValue(0);
  EXPECT_FALSE(g_graph->GetCurveGraphics().IsAntiAlias());
}

// An axis without a description draws no lines. Having neither is worth one warning but no
// failure, so Load succeeds in all three cases.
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
    // A fresh harness per case starts with an empty log, so the warnings counted below belong to
    // this case alone.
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

// The origin line has a colour of its own, so it is set to red as well; otherwise the line at 0
// would not be counted.
TEST_F(DataDisplayElementsTest, AGridWithOnlyAYDescriptionDrawsHorizontalLinesOnly) {
  ASSERT_TRUE(Load(0, "<GRID y_param_info_id='c.y_info' y_positions_count='3' width='50' height='41' "
                      "color='#FF0000' origin_color='#FF0000'/>"));
  ASSERT_NE(g_grid, nullptr);
  const Win32TestDriver::BitmapPixels pixels = Snapshot(*g_grid);
  ASSERT_GE(pixels.height, 41);
  int redRows = 0;
  for (int y = 0; y < 41; ++y) {
    // A vertical line would leave a few red pixels in rows that are not red as a whole, so
    // counting per row shows both that horizontal lines span the width and that no vertical ones
    // are drawn.
    int red = 0;
    for (int x = 0; x < 50; ++x) red += pixels.At(x, y) == kRed ? 1 : 0;
    // A row is a whole line or holds no line at all.
    EXPECT_TRUE(red == 0 || red == 50) << y << ": " << red;
    redRows += red == 50 ? 1 : 0;
  }
  // Three positions are asked for; one line more or less is accepted, so the test does not depend
  // on how the outermost lines are rounded to rows.
  EXPECT_GE(redRows, 2);
  EXPECT_LE(redRows, 4);
}

TEST_F(DataDisplayElementsTest, TheScopesOutputCurveIsDrawnAndFollowsItsValue) {
  // The description, the value and the registration come before the skin is loaded, because the
  // graph looks up its curve by id during the load and an id not found is an error.
  output.GetCurveInfo() = *PluginsFilters::GetOscilloscopeCurvesInfo().GetItem(PluginsFilters::kWaveformCurve);
  output.SetValue(Pollux::Math::CConstantFunction(0));
  ASSERT_TRUE(h->Model().AddCurve("dsp.output_curve0", &output, 0x01, 0));
  ASSERT_TRUE(h->Load("<SKIN><CURVE_GRAPH curve_id=\"dsp.output_curve0\" width=\"101\" height=\"101\" "
                      "color=\"#FF0000\" anti_alias=\"false\"/><TEST_LAST_GRAPH/></SKIN>"));
  ASSERT_NE(g_graph, nullptr);
  // The graph refers to the registered object itself, not to a copy, which is why the later
  // SetValue shows in the window.
  EXPECT_EQ(&g_graph->GetCurveViewer().GetCurve(), &output);
  Win32TestDriver::BitmapPixels pixels = Snapshot();
  ASSERT_GE(pixels.height, 101);
  Win32TestDriver::WriteWindowPng(g_graph->GetHostWidget()->GetHandle(), "scope_output_curve0.png");
  for (int x = 0; x <= 100; ++x) EXPECT_EQ(pixels.At(x, 50), kRed) << x;

  // The value 0.5 belongs on row (1 - 0.5) / 2 * 100 = 25. The skin is not loaded again, and the
  // old line on row 50 must be gone.
  output.SetValue(Pollux::Math::CConstantFunction(0.5));
  pixels = Snapshot();
  for (int x = 0; x <= 100; ++x) EXPECT_EQ(pixels.At(x, 25), kRed) << x;
  EXPECT_NE(pixels.At(50, 50), kRed);
}

// Both axes show the same curve c, so the zoom tells the two viewers apart: 'x_curve.x_zoom'
// reaches the X viewer, and the Y viewer stays at 1. The properties are published under the same
// prefix, after the element's id.
TEST_F(DataDisplayElementsTest, AnXYGraphDrawsDotsOf1024PointsUnlessToldAndPublishesItsSettings) {
  ASSERT_TRUE(Load(0, "<XY_CURVES_GRAPH id='xy' x_curve_id='c' y_curve_id='c' width='60' height='40' "
                      "x_curve.x_zoom='2'/>",
                   "<MODEL><PARAM id='a'/><PARAM id='b'/><PARAM id='d'/><PARAM_LINK from='xy.graph_style' to='a'/>"
                   "<PARAM_LINK from='xy.positions_count' to='b'/><PARAM_LINK from='xy.x_curve.x_zoom' to='d'/>"
                   "</MODEL>"));
  auto* graph = Last<Widgets::CXYCurvesViewer>();
  ASSERT_NE(graph, nullptr);
  Widgets::CXYCurvesGraphics& graphics = graph->GetXYCurvesGraphics();
  EXPECT_EQ(graphics.GetGraphStyle(), Widgets::CXYCurvesGraphics::kGraphDots);
  EXPECT_EQ(graphics.GetPositionsCount(), 1024);
  EXPECT_TRUE(graphics.IsAntiAlias());
  EXPECT_EQ(&graph->GetXCurveViewer().GetCurve(), Curve("c"));
  EXPECT_EQ(&graph->GetYCurveViewer().GetCurve(), Curve("c"));
  // The viewers' attributes and properties are behind their prefixes.
  EXPECT_DOUBLE_EQ(graph->GetXCurveViewer().GetXAxis().GetZoom(), 2.0);
  EXPECT_DOUBLE_EQ(graph->GetYCurveViewer().GetXAxis().GetZoom(), 1.0);
  EXPECT_NE(h->Param("xy.x_curve.x_zoom"), nullptr);
  EXPECT_EQ(graph->GetSize(), C2DSize(60, 40));
  EXPECT_FALSE(graph->IsMouseSensitive());

  // The style is a parameter from 0 to 1 in which 0 stands for dots and 1 for the curve. A value
  // written to it reaches the graphics and reads back unchanged.
  Pollux::DataModel::ICaptureParam* style = h->Param("xy.graph_style");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->GetInfo().GetType(), 1);
  EXPECT_DOUBLE_EQ(style->GetInfo().GetMax(), 1.0);
  EXPECT_EQ(Text(style->GetInfo(), 1), "Curve");
  style->SetValue(1);
  EXPECT_EQ(graphics.GetGraphStyle(), Widgets::CXYCurvesGraphics::kGraphCurve);
  EXPECT_DOUBLE_EQ(style->GetValue(), 1.0);
  Pollux::DataModel::ICaptureParam* positions = h->Param("xy.positions_count");
  ASSERT_NE(positions, nullptr);
  EXPECT_DOUBLE_EQ(positions->GetValue(), 1024.0);
  // The positions property works on the same graphics object, so the reference taken above shows
  // the new count.
  positions->SetValue(16);
  EXPECT_EQ(graphics.GetPositionsCount(), 16);
}

// The words are compared with their case: 'Curve' leaves the dots and 'False' leaves anti-aliasing
// on. 'bargraph' is a style of CURVE_GRAPH but not of this element. A word that is not known falls
// back to the default without an error, so Load succeeds in all cases.
TEST_F(DataDisplayElementsTest, XYGraphAttributesSwitchOnlyOnTheirExactWords) {
  struct Case {
    const char* attributes;
    Widgets::CXYCurvesGraphics::EGraphStyle style;
    int positions;
    bool antiAlias;
  };
  for (const Case& c : {Case{"graph_style='curve' positions_count='16'", Widgets::CXYCurvesGraphics::kGraphCurve, 16,
                             true},
                        Case{"graph_style='Curve' anti_alias='false'", Widgets::CXYCurvesGraphics::kGraphDots, 1024,
                             false},
                        Case{"graph_style='bargraph' anti_alias='False'", Widgets::CXYCurvesGraphics::kGraphDots,
                             1024, true}}) {
    SCOPED_TRACE(c.attributes);
    h.reset(new CFactoryHarness);
    ASSERT_TRUE(Load(0, std::string("<XY_CURVES_GRAPH x_curve_id='c' y_curve_id='c' ") + c.attributes + "/>"));
    auto* graph = Last<Widgets::CXYCurvesViewer>();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetXYCurvesGraphics().GetGraphStyle(), c.style);
    EXPECT_EQ(graph->GetXYCurvesGraphics().GetPositionsCount(), c.positions);
    EXPECT_EQ(graph->GetXYCurvesGraphics().IsAntiAlias(), c.antiAlias);
  }
}

// The curve brings the descriptions of both axes, so both sets of lines are shown without further
// attributes. The subdivisions take over the colour of the grid when they have none of their own,
// but the origin line does not and stays black.
TEST_F(DataDisplayElementsTest, ACurveGridFollowsItsCurveWithTheGridsLook) {
  ASSERT_TRUE(Load(0, "<CURVE_GRID id='cg' curve_id='c' width='50' height='40' color='#00FF00' x_subdiv_count='2' "
                      "subdiv_pen_style='dot'/>",
                   "<MODEL><PARAM id='a'/><PARAM_LINK from='cg.x_extra_pixels' to='a'/></MODEL>"));
  auto* grid = Last<Widgets::CGUICurveGridViewer>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(&grid->GetCurveViewer().GetCurve(), Curve("c"));
  const Widgets::CGridGraphics& graphics = grid->GetGridGraphics();
  EXPECT_TRUE(graphics.GetShowXLines());
  EXPECT_TRUE(graphics.GetShowYLines());
  EXPECT_EQ(graphics.GetColor(), CRGBColor(0, 255, 0));
  EXPECT_EQ(graphics.GetSubdivColor(), CRGBColor(0, 255, 0));
  EXPECT_EQ(graphics.GetOriginColor(), CRGBColor(0, 0, 0));
  // 'dot' gives 2, the value of PS_DOT in GDI.
  EXPECT_EQ(graphics.GetSubdivPenStyle(), 2);
  // x_subdiv_count acts on the x axis alone; y keeps its default of no subdivisions.
  EXPECT_EQ(graphics.GetXSubdivCount(), 2);
  EXPECT_EQ(graphics.GetYSubdivCount(), 0);
  EXPECT_EQ(grid->GetSize(), C2DSize(50, 40));
  EXPECT_NE(h->ConstParam("cg.x_extra_pixels"), nullptr);
}

// The ruler reads the margin and the alignment that belong to its direction: h_margin and
// text_h_align when horizontal, v_margin and text_v_align when vertical. The plain margin counts
// where the specific one is not given.
TEST_F(DataDisplayElementsTest, ARulerLabelsItsDescriptionWithTheMarginAndAlignmentOfItsDirection) {
  ASSERT_TRUE(Load(0, "<RULER param_info_id='c.y_info' width='120' margin='3' text_h_align='center' "
                      "color='#0000FF' content='{value} V'/>"));
  auto* ruler = Last<Widgets::CGUIRuler>();
  ASSERT_NE(ruler, nullptr);
  const Widgets::CGUIRulerGraphics& graphics = ruler->GetRulerGraphics();
  EXPECT_EQ(&ruler->GetAxis().GetParamInfo(), Info("c.y_info"));
  EXPECT_FALSE(graphics.IsVertical());
  EXPECT_EQ(graphics.GetMargin(), 3);
  EXPECT_TRUE(graphics.IsCentered());
  EXPECT_EQ(graphics.GetTextColor(), CRGBColor(0, 0, 255));
  EXPECT_STREQ(ruler->GetRulerGraphics().GetLabelText().GetFormatter().GetTextTemplate(), "{value} V");
  // As high as one label.
  const int labelHeight = ruler->GetSize().height;
  EXPECT_GT(labelHeight, 0);
  EXPECT_EQ(ruler->GetSize().width, 120);
  EXPECT_FALSE(ruler->IsMouseSensitive());

  struct Case {
    const char* attributes;
    bool vertical;
    int margin;
    bool centered;
    C2DSize size;
  };
  // With margin 3, h_margin 7 and v_margin 9, the horizontal ruler takes 7 and ignores the
  // vertical alignment, while the vertical one takes 9 and is centred. 'Vertical' with a capital
  // is not recognised, so that ruler stays horizontal with the plain margin 3.
  for (const Case& c :
       {Case{"width='90'", false, 0, false, C2DSize(90, labelHeight)},
        Case{"width='90' margin='3' h_margin='7' v_margin='9' text_v_align='center'", false, 7, false,
             C2DSize(90, labelHeight)},
        Case{"orientation='vertical' margin='3' h_margin='7' v_margin='9' text_v_align='center' width='30' "
             "height='80'",
             true, 9, true, C2DSize(30, 80)},
        Case{"orientation='Vertical' margin='3' width='30' height='80'", false, 3, false, C2DSize(30, 80)}}) {
    SCOPED_TRACE(c.attributes);
    // This destroys the first ruler along with the graphics object referred to above, so the loop
    // reads through the new ruler and not through that reference.
    h.reset(new CFactoryHarness);
    ASSERT_TRUE(Load(0, std::string("<RULER param_info_id='c.y_info' ") + c.attributes + "/>"));
    ruler = Last<Widgets::CGUIRuler>();
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->GetRulerGraphics().IsVertical(), c.vertical);
    EXPECT_EQ(ruler->GetRulerGraphics().GetMargin(), c.margin);
    EXPECT_EQ(ruler->GetRulerGraphics().IsCentered(), c.centered);
    EXPECT_EQ(ruler->GetSize(), c.size);
  }
}

// Both scales get the same attributes, so the difference in the results comes from their direction
// alone.
TEST_F(DataDisplayElementsTest, CurveScalesLabelTheirCurvesAxisWithTheirOwnMarginAndAlignment) {
  ASSERT_TRUE(Load(0, "<CURVE_XSCALE curve_id='c' width='100' height='20' h_margin='4' v_margin='7' "
                      "text_h_align='center' value_format='.3'/><TEST_LAST_GRAPH/>"
                      "<CURVE_YSCALE curve_id='c' width='30' height='90' h_margin='4' v_margin='7' "
                      "text_h_align='center'/>"));
  // TEST_LAST_GRAPH follows each.
  auto* yScale = Last<Widgets::CGUIYCurveRuler>();
  // The skin holds two probes, and the second, added by Load, overwrites what the first one saw.
  // Only the y scale can be checked here; the x scale is loaded by itself further down.
  ASSERT_NE(yScale, nullptr);
  EXPECT_EQ(&yScale->GetCurveViewer().GetCurve(), Curve("c"));
  EXPECT_TRUE(yScale->GetRulerGraphics().IsVertical());
  // A vertical scale uses v_margin, 7 and not 4, and is not centred by text_h_align.
  EXPECT_EQ(yScale->GetRulerGraphics().GetMargin(), 7);
  EXPECT_FALSE(yScale->GetRulerGraphics().IsCentered());
  EXPECT_EQ(yScale->GetSize(), C2DSize(30, 90));

  h.reset(new CFactoryHarness);
  ASSERT_TRUE(Load(0, "<CURVE_XSCALE curve_id='c' width='100' height='20' h_margin='4' v_margin='7' "
                      "text_h_align='center' value_format='.3'/>"));
  auto* xScale = Last<Widgets::CGUIXCurveRuler>();
  ASSERT_NE(xScale, nullptr);
  EXPECT_EQ(&xScale->GetCurveViewer().GetCurve(), Curve("c"));
  EXPECT_FALSE(xScale->GetRulerGraphics().IsVertical());
  // The horizontal scale takes the other choice from the same attributes: h_margin 4, and centred
  // by text_h_align. The element's '.3' becomes the printf format "%.3f".
  EXPECT_EQ(xScale->GetRulerGraphics().GetMargin(), 4);
  EXPECT_TRUE(xScale->GetRulerGraphics().IsCentered());
  EXPECT_STREQ(xScale->GetRulerGraphics().GetLabelText().GetFormatter().GetFormat(), "%.3f");
  EXPECT_EQ(xScale->GetSize(), C2DSize(100, 20));
  EXPECT_FALSE(xScale->IsMouseSensitive());

  h.reset(new CFactoryHarness);
  // text_v_align is the attribute that centres a vertical scale, and without any margin attribute
  // the margin is 0.
  ASSERT_TRUE(Load(0, "<CURVE_YSCALE curve_id='c' text_v_align='center'/>"));
  yScale = Last<Widgets::CGUIYCurveRuler>();
  ASSERT_NE(yScale, nullptr);
  EXPECT_TRUE(yScale->GetRulerGraphics().IsCentered());
  EXPECT_EQ(yScale->GetRulerGraphics().GetMargin(), 0);
}

// A vertical scale has its high end at the top: row 0 is the high colour, blue, and row 49, the
// last one, is the low colour, red. A horizontal scale runs from low at the left to high at the
// right, so column 0 is black and column 49 white.
TEST_F(DataDisplayElementsTest, AColorScaleRunsFromItsLowColourToItsHighColour) {
  ASSERT_TRUE(Load(0, "<COLOR_SCALE param_info_id='c.y_info' width='10' height='50' orientation='vertical' "
                      "low_color='#FF0000' high_color='#0000FF'/>"));
  auto* scale = Last<Widgets::CGUIColorScaleViewer>();
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(&scale->GetAxis().GetParamInfo(), Info("c.y_info"));
  EXPECT_TRUE(scale->GetColorScaleGraphics().IsVertical());
  EXPECT_EQ(scale->GetSize(), C2DSize(10, 50));
  EXPECT_FALSE(scale->IsMouseSensitive());
  // The outermost rows must hold the exact end colours, not a first step of the blend. Column 5
  // lies in the middle of the width of 10.
  const Win32TestDriver::BitmapPixels pixels = Snapshot(*scale);
  ASSERT_GE(pixels.height, 50);
  EXPECT_EQ(pixels.At(5, 0), 0xFF0000FFu);
  EXPECT_EQ(pixels.At(5, 49), kRed);

  // Without colours: black at the low end, white at the high end.
  h.reset(new CFactoryHarness);
  ASSERT_TRUE(Load(0, "<COLOR_SCALE param_info_id='c.y_info' width='50' height='10'/>"));
  scale = Last<Widgets::CGUIColorScaleViewer>();
  ASSERT_NE(scale, nullptr);
  EXPECT_FALSE(scale->GetColorScaleGraphics().IsVertical());
  const Win32TestDriver::BitmapPixels plain = Snapshot(*scale);
  ASSERT_GE(plain.width, 50);
  EXPECT_EQ(plain.At(0, 5), 0xFF000000u);
  EXPECT_EQ(plain.At(49, 5), 0xFFFFFFFFu);
}

TEST_F(DataDisplayElementsTest, ASurfaceColourMapTakesItsColoursRateAndAntiAliasing) {
  // The surface must be in the model before the load, since the element looks it up by id. The
  // widget then refers to this very object, as the address comparison shows.
  ASSERT_TRUE(h->Model().AddConstSurface("surf", &surface, 0x01, 0));
  ASSERT_TRUE(Load(0, "<SURFACE_COLORMAP_2DPLOT id='m' surface_id='surf' width='30' height='20'/>",
                   "<MODEL><PARAM id='a'/><PARAM_LINK from='m.y_extra_pixels' to='a'/></MODEL>"));
  auto* map = Last<Widgets::CGUISurfaceColorMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(&map->GetSurfaceViewer().GetSurface(), &surface);
  const Widgets::CGUISurfaceColorMapDrawer& drawer = map->GetColorMapDrawer();
  EXPECT_EQ(drawer.GetLowColor(), CRGBColor(0, 0, 0));
  EXPECT_EQ(drawer.GetHighColor(), CRGBColor(255, 255, 255));
  EXPECT_FLOAT_EQ(drawer.GetSampleRate(), 1.0f);
  EXPECT_TRUE(drawer.IsAntiAlias());
  EXPECT_EQ(map->GetSize(), C2DSize(30, 20));
  EXPECT_NE(h->ConstParam("m.y_extra_pixels"), nullptr);

  // The first map and its drawer are gone after this line, so map has to be fetched again before
  // it is used.
  h.reset(new CFactoryHarness);
  // The failed lookup fails the link.
  EXPECT_FALSE(Load(0, "<SURFACE_COLORMAP_2DPLOT surface_id='nothing' low_color='#FF0000' high_color='#00FF00' "
                      "sample_rate='0.5' anti_alias='false' z_zoom='3'/>"));
  map = Last<Widgets::CGUISurfaceColorMap>();
  ASSERT_NE(map, nullptr);
  // The attributes are applied although the surface was not found, so the colours, rate and zoom
  // below can be checked on a map that has no data.
  EXPECT_TRUE(h->Logged("nothing: Unknown identifier (object does not exist)."));
  // GetSurface returns a reference, so an unknown id ends on the model's placeholder surface and
  // not on a null pointer.
  EXPECT_EQ(&map->GetSurfaceViewer().GetSurface(), &h->Model().GetMissingSurface());
  EXPECT_EQ(map->GetColorMapDrawer().GetLowColor(), CRGBColor(255, 0, 0));
  EXPECT_EQ(map->GetColorMapDrawer().GetHighColor(), CRGBColor(0, 255, 0));
  EXPECT_FLOAT_EQ(map->GetColorMapDrawer().GetSampleRate(), 0.5f);
  EXPECT_FALSE(map->GetColorMapDrawer().IsAntiAlias());
  EXPECT_DOUBLE_EQ(map->GetSurfaceViewer().GetZAxis().GetZoom(), 3.0);
}

}  // namespace
