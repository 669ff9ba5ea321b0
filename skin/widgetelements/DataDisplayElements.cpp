// The data-display elements: the curve graphs (CURVE_GRAPH,
// XY_CURVES_GRAPH), the grids (GRID, CURVE_GRID), the graduations (RULER,
// CURVE_XSCALE, CURVE_YSCALE), the colour legend (COLOR_SCALE) and the
// surface colour map (SURFACE_COLORMAP_2DPLOT). None takes mouse input; all
// but RULER take the explicit size.
#include "gui/skinwidgets/displays/ColorScale.h"
#include "gui/skinwidgets/displays/CurveGraph.h"
#include "gui/skinwidgets/displays/Grid.h"
#include "gui/skinwidgets/displays/Ruler.h"
#include "gui/skinwidgets/displays/SurfaceColorMap.h"
#include "gui/skinwidgets/displays/XYCurvesGraph.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/widgetelements/ElementRules.h"

namespace Pollux {
namespace AppEngine {

namespace {

namespace W = UIWords;
using DataModel::GUIWidgets::CColorScaleGraphics;
using DataModel::GUIWidgets::CCurveGraphics;
using DataModel::GUIWidgets::CGUIColorScaleViewer;
using DataModel::GUIWidgets::CGUICurveGridViewer;
using DataModel::GUIWidgets::CGUICurveViewer;
using DataModel::GUIWidgets::CGUIGrid;
using DataModel::GUIWidgets::CGUIRuler;
using DataModel::GUIWidgets::CGUIRulerGraphics;
using DataModel::GUIWidgets::CGUISurfaceColorMap;
using DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using DataModel::GUIWidgets::CGUIXCurveRuler;
using DataModel::GUIWidgets::CGUIYCurveRuler;
using DataModel::GUIWidgets::CGridGraphics;
using DataModel::GUIWidgets::CXYCurvesGraphics;
using DataModel::GUIWidgets::CXYCurvesViewer;

// Gives the graphics the explicit size, keeping the current width (height)
// when width (height) is absent or negative.
void TakeExplicitSize(Graphics::C2DGraphicsBase& graphics, const IConstNamedAttributes& attributes) {
  // With a current size of 100 by 20, a width of 50 and no height give 50 by 20. The default of -1
  // stands for an absent value, so a given 0 is a real size and is kept.
  const Core::C2DSize current = graphics.GetSize();
  const int width = GetIntAttribute(attributes, W::kWidth, -1);
  const int height = GetIntAttribute(attributes, W::kHeight, -1);
  graphics.SetSize(Core::C2DSize(width >= 0 ? width : current.width, height >= 0 ? height : current.height));
}

// The low and high colours of a gradient display (black and white unless
// given).
template <class Drawer>
void ApplyGradientColors(Drawer& drawer, const IConstNamedAttributes& attributes) {
  // Written as a template because the colour scale's graphics and the surface map's drawer are
  // separate classes; all it needs from them is these two setters. Each colour falls back on its
  // own, so giving only the high colour keeps black at the low end.
  drawer.SetLowColor(GetColorAttribute(attributes, W::kLowColor, Graphics::CRGBColor(0, 0, 0)));
  drawer.SetHighColor(GetColorAttribute(attributes, W::kHighColor, Graphics::CRGBColor(255, 255, 255)));
}

// The labels of a graduation: their number format, their colour (the
// current text colour unless given), their font (the current one), the
// margin at both ends and whether they centre on their positions.
bool ApplyLabelAttributes(CSkinUIElementsHandler& handler, CGUIRulerGraphics& graphics,
                          const IConstNamedAttributes& attributes, int margin, bool centered) {
  // Only reading the number format can fail here. The other settings are made regardless, so the
  // labels keep their colour, margin and font even when false is returned.
  const bool result = handler.GetModelFactory().ReadValueFormatAttributes(graphics.GetLabelText().GetFormatter(),
                                                                         attributes);
  // The current colour and, below, the current font are those in force after the caller's
  // PushTextStyle, so that call has to come first in each start function.
  graphics.SetTextColor(GetColorAttribute(attributes, W::kColor, handler.GetCurrentTextColor()));
  graphics.SetMargin(margin);
  graphics.SetCentered(centered);
  graphics.SetFont(handler.GetCurrentFont());
  return result;
}

bool StartCurveGraphElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  // The viewer is built on the placeholder curve and then connected, so it has a curve to refer to
  // even before the skin's own is found.
  auto* graph = new CGUICurveViewer(handler.GetSkinModel().GetMissingCurve());
  handler.ConnectCurve(graph->GetCurveViewer(), attributes, nullptr);
  // From here on result collects failures without stopping: every later step still runs, and the
  // element is built and placed as far as possible.
  bool result = handler.ApplyCurveViewerAttributes(graph->GetCurveViewer(), attributes, nullptr);

  CCurveGraphics& graphics = graph->GetCurveGraphics();
  graphics.SetColor(GetColorAttribute(attributes, W::kColor, handler.GetCurrentTextColor()));
  graphics.SetPenStyle(CSkinUIElementsHandler::ReadPenStyle(attributes, W::kPenStyle));
  // Bars are drawn only for this exact value; an absent or unknown style gives the ordinary curve.
  graphics.SetBarGraph(AttributeEquals(attributes, W::kGraphStyle, W::kBarGraph));
  // Smoothing is on by default, and only the value for false turns it off; any other text leaves
  // it on.
  graphics.SetAntiAlias(!AttributeEquals(attributes, W::kAntiAlias, W::kFalse));
  graphics.SetSampleRate(static_cast<float>(GetDoubleAttribute(attributes, W::kSampleRate, 1.0)));

  // The call stands to the left of the &&, so it runs even when result is already false. Written
  // the other way round, one early failure would leave the remaining properties unpublished.
  result = handler.PublishExtraPixels(graphics, attributes) && result;
  // The property is bound to the graphics object's own getter and setter, after the attribute has
  // set its starting value.
  result = PublishElementProperty(handler, attributes, kAntiAliasProperty, graphics, &CCurveGraphics::IsAntiAlias,
                                  &CCurveGraphics::SetAntiAlias) &&
           result;
  // Placed last, when the graphics are fully set up. The false says that the widget takes no mouse
  // input.
  result = PlaceExplicitSize(handler, graph, attributes, false) && result;
  return result;
}

// The line colours, pen styles and subdivisions of a grid.
void ApplyGridAttributes(CSkinUIElementsHandler& handler, CGridGraphics& graphics,
                         const IConstNamedAttributes& attributes) {
  // The colours fall back in two steps: the origin and the main lines take the text colour, the
  // subdivisions take the main line colour. With only the main colour given as red, the
  // subdivisions are red too, while the origin keeps the text colour.
  const Graphics::CRGBColor textColor = handler.GetCurrentTextColor();
  graphics.SetOriginColor(GetColorAttribute(attributes, W::kOriginColor, textColor));
  graphics.SetOriginPenStyle(CSkinUIElementsHandler::ReadPenStyle(attributes, W::kOriginPenStyle));
  const Graphics::CRGBColor color = GetColorAttribute(attributes, W::kColor, textColor);
  graphics.SetColor(color);
  graphics.SetPenStyle(CSkinUIElementsHandler::ReadPenStyle(attributes, W::kPenStyle));
  graphics.SetSubdivColor(GetColorAttribute(attributes, W::kSubdivColor, color));
  graphics.SetSubdivPenStyle(CSkinUIElementsHandler::ReadPenStyle(attributes, W::kSubdivPenStyle));
  // The two directions are independent and each is 0 unless given, so a skin can subdivide one
  // axis alone.
  graphics.SetXSubdivCount(GetIntAttribute(attributes, W::kXSubdivCount, 0));
  graphics.SetYSubdivCount(GetIntAttribute(attributes, W::kYSubdivCount, 0));
}

// The widget of XY_CURVES_GRAPH: the graph style as the number the skin's
// ".graph_style" property reads and writes (0 dots, 1 curve).
class CXYCurvesGraphWidget : public CXYCurvesViewer {
 public:
  using CXYCurvesViewer::CXYCurvesViewer;
  int GetGraphStyleNumber() { return GetXYCurvesGraphics().GetGraphStyle(); }
  // Any number other than the curve's is taken as dots: 1 gives the curve, while 0, 2 and -1 all
  // give dots. A skin can thus write any number to the property without the graphics receiving a
  // style outside the two.
  void SetGraphStyleNumber(int style) {
    GetXYCurvesGraphics().SetGraphStyle(style == CXYCurvesGraphics::kGraphCurve ? CXYCurvesGraphics::kGraphCurve
                                                                                : CXYCurvesGraphics::kGraphDots);
  }
};

bool StartXYCurvesGraphElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto& missing = handler.GetSkinModel().GetMissingCurve();
  // Both axes start on the same placeholder curve. The derived widget is created, not its base,
  // because the graph style property below needs its numeric getter and setter.
  auto* graph = new CXYCurvesGraphWidget(missing, missing);
  // Connecting a curve and applying its viewer attributes use different prefix constants, kXPrefix
  // here and kXCurvePrefix below, and likewise for y. Keep each constant with its own call.
  handler.ConnectCurve(graph->GetXCurveViewer(), attributes, W::kXPrefix);
  handler.ConnectCurve(graph->GetYCurveViewer(), attributes, W::kYPrefix);
  bool result = handler.ApplyCurveViewerAttributes(graph->GetXCurveViewer(), attributes, W::kXCurvePrefix);
  result = handler.ApplyCurveViewerAttributes(graph->GetYCurveViewer(), attributes, W::kYCurvePrefix) && result;

  CXYCurvesGraphics& graphics = graph->GetXYCurvesGraphics();
  graphics.SetColor(GetColorAttribute(attributes, W::kColor, handler.GetCurrentTextColor()));
  graphics.SetPenStyle(CSkinUIElementsHandler::ReadPenStyle(attributes, W::kPenStyle));
  // Dots are the default here, so a skin has to ask for the joined curve explicitly.
  graphics.SetGraphStyle(AttributeEquals(attributes, W::kGraphStyle, W::kCurve) ? CXYCurvesGraphics::kGraphCurve
                                                                                : CXYCurvesGraphics::kGraphDots);
  graphics.SetAntiAlias(!AttributeEquals(attributes, W::kAntiAlias, W::kFalse));
  // 1024 positions are used unless the skin gives a count; the count is also published below, so
  // it can change after parsing.
  graphics.SetPositionsCount(GetIntAttribute(attributes, W::kPositionsCount, 1024));

  result = handler.PublishExtraPixels(graphics, attributes) && result;
  result = PublishElementProperty(handler, attributes, kAntiAliasProperty, graphics, &CXYCurvesGraphics::IsAntiAlias,
                                  &CXYCurvesGraphics::SetAntiAlias) &&
           result;
  // Bound to the widget and not to the graphics like its neighbours, because the numeric accessors
  // are members of the widget class.
  result = PublishElementProperty(handler, attributes, kGraphStyleProperty, *graph,
                                  &CXYCurvesGraphWidget::GetGraphStyleNumber,
                                  &CXYCurvesGraphWidget::SetGraphStyleNumber) &&
           result;
  result = PublishElementProperty(handler, attributes, kPositionsCountProperty, graphics,
                                  &CXYCurvesGraphics::GetPositionsCount, &CXYCurvesGraphics::SetPositionsCount) &&
           result;
  result = PlaceExplicitSize(handler, graph, attributes, false) && result;
  return result;
}

bool StartGridElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  const auto& missing = handler.GetSkinModel().GetMissingParam().GetParamInfo();
  // One placeholder description serves both axes until a real one is connected to either.
  auto* grid = new CGUIGrid(missing, missing);
  // The result is a bit mask with bit 0 for x and bit 1 for y. A grid with only a y description
  // gets 2, so the loop below connects axis 1 and skips axis 0. With 0 the grid is still built and
  // placed, but shows no lines.
  const int bound = FindBoundAxes(handler, attributes, W::kParamInfoId, 2,
                                  ", not connected to any parameter information (x or y)");
  bool result = true;
  // The order has to match the bits of the mask and the entries of kAxisPrefixes: x at index 0, y
  // at index 1.
  DataModel::Controls::CParamViewerConfig* axes[] = {&grid->GetXAxis(), &grid->GetYAxis()};
  // Both mappings take their attributes and publish their properties; an
  // axis without description keeps the placeholder's.
  for (int axis = 0; axis < 2; ++axis) {
    if ((bound & (1 << axis)) != 0) handler.ConnectParamInfo(*axes[axis], attributes, kAxisPrefixes[axis]);
    result = handler.ApplyViewerConfigAttributes(axes[axis], attributes, kAxisPrefixes[axis]) && result;
  }
  CGridGraphics& graphics = grid->GetGridGraphics();
  // An axis without description draws none of its lines.
  graphics.SetShowXLines((bound & 1) != 0);
  // Each axis is tested on its own bit, so a mask of 1 shows the x lines and hides the y lines.
  graphics.SetShowYLines((bound & 2) != 0);
  ApplyGridAttributes(handler, graphics, attributes);
  result = handler.PublishExtraPixels(graphics, attributes) && result;
  result = PlaceExplicitSize(handler, grid, attributes, false) && result;
  return result;
}

bool StartCurveGridElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  // A single curve viewer serves the whole grid, so there is no search for bound axes as in the
  // plain grid, and the visibility of the lines is left as the graphics have it.
  auto* grid = new CGUICurveGridViewer(handler.GetSkinModel().GetMissingCurve());
  handler.ConnectCurve(grid->GetCurveViewer(), attributes, nullptr);
  bool result = handler.ApplyCurveViewerAttributes(grid->GetCurveViewer(), attributes, nullptr);
  CGridGraphics& graphics = grid->GetGridGraphics();
  // Uses the same colour fallbacks as the plain grid, so both kinds look alike when given the same
  // attributes.
  ApplyGridAttributes(handler, graphics, attributes);
  result = handler.PublishExtraPixels(graphics, attributes) && result;
  result = PlaceExplicitSize(handler, grid, attributes, false) && result;
  return result;
}

// The ruler is as high as one label unless height is given; its width is
// the given one, else the layout's.
bool StartRulerElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* ruler = new CGUIRuler(handler.GetSkinModel().GetMissingParam().GetParamInfo());
  // A ruler has one axis, so its attributes are read without a prefix.
  handler.ConnectParamInfo(ruler->GetAxis(), attributes, nullptr);
  bool result = handler.ApplyViewerConfigAttributes(&ruler->GetAxis(), attributes, nullptr);

  CGUIRulerGraphics& graphics = ruler->GetRulerGraphics();
  // Horizontal unless the vertical value is given. The choice also decides which margin and
  // alignment attributes are read below.
  const bool vertical = AttributeEquals(attributes, W::kOrientation, W::kVertical);
  graphics.SetVertical(vertical);
  const int margin = GetIntAttribute(attributes, W::kMargin, 0);
  // The margin for the ruler's direction wins over the general one. With a general margin of 4, a
  // vertical ruler that also has a vertical margin of 7 uses 7, but one that has only a horizontal
  // margin of 7 stays at 4.
  const int ownMargin = GetIntAttribute(attributes, vertical ? W::kVMargin : W::kHMargin, margin);
  const bool centered = AttributeEquals(attributes, vertical ? W::kTextVAlign : W::kTextHAlign, W::kCenter);
  result = ApplyLabelAttributes(handler, graphics, attributes, ownMargin, centered) && result;
  // Has to follow ApplyLabelAttributes, which sets the font being measured, and precede
  // TakeExplicitSize, so that a given height wins. If the text needs 14, a height of 20 gives 20
  // and no height leaves 14.
  graphics.FitHeightToText();
  TakeExplicitSize(graphics, attributes);

  // The presence of the attribute, not its value, decides whether the layout supplies the width.
  const bool hasWidth = attributes.GetAttribute(W::kWidth) != nullptr;
  // PlaceWidget is called directly because the ruler passes on the height fitted to its text and
  // may leave its width to the layout, unlike the other elements here, which go through
  // PlaceExplicitSize.
  result = handler.PlaceWidget(ruler, attributes, false, graphics.GetSize(), !hasWidth, false, true) && result;
  return result;
}

bool StartColorScaleElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* scale = new CGUIColorScaleViewer(handler.GetSkinModel().GetMissingParam().GetParamInfo());
  handler.ConnectParamInfo(scale->GetAxis(), attributes, nullptr);
  bool result = handler.ApplyViewerConfigAttributes(&scale->GetAxis(), attributes, nullptr);
  CColorScaleGraphics& graphics = scale->GetColorScaleGraphics();
  // The gradient runs between these two colours. The scale has no labels, so neither the text
  // colour nor the font is used.
  ApplyGradientColors(graphics, attributes);
  graphics.SetVertical(AttributeEquals(attributes, W::kOrientation, W::kVertical));
  // This sizes the graphics themselves; the widget is placed separately by the next call, which
  // reads the attributes again.
  TakeExplicitSize(graphics, attributes);
  result = PlaceExplicitSize(handler, scale, attributes, false) && result;
  return result;
}

// CURVE_XSCALE and CURVE_YSCALE: the labels of a curve's x or y axis, with
// the margin and alignment attributes of their direction.
template <class Scale>
bool StartCurveScaleElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes,
                            const char* marginName, const char* alignName) {
  handler.PushTextStyle(attributes);
  // Scale has to be constructible from a curve and offer GetCurveViewer and GetRulerGraphics. The
  // direction is not set in this function, so it has to come from the class chosen by the caller.
  auto* scale = new Scale(handler.GetSkinModel().GetMissingCurve());
  handler.ConnectCurve(scale->GetCurveViewer(), attributes, nullptr);
  bool result = handler.ApplyCurveViewerAttributes(scale->GetCurveViewer(), attributes, nullptr);
  CGUIRulerGraphics& graphics = scale->GetRulerGraphics();
  // Only the margin of the scale's own direction is read, with 0 when absent; unlike the ruler,
  // there is no general margin to fall back on.
  result = ApplyLabelAttributes(handler, graphics, attributes, GetIntAttribute(attributes, marginName, 0),
                                AttributeEquals(attributes, alignName, W::kCenter)) &&
           result;
  // The height is not fitted to the text first, so without a height attribute the graphics keep
  // the one they were built with.
  TakeExplicitSize(graphics, attributes);
  result = PlaceExplicitSize(handler, scale, attributes, false) && result;
  return result;
}

bool StartCurveXScaleElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  // The class and the two attribute names have to agree in direction: the x scale runs
  // horizontally, so it takes the horizontal margin and alignment.
  return StartCurveScaleElement<CGUIXCurveRuler>(handler, attributes, W::kHMargin, W::kTextHAlign);
}

bool StartCurveYScaleElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  // The vertical counterpart of the x scale; the class, margin and alignment change together.
  return StartCurveScaleElement<CGUIYCurveRuler>(handler, attributes, W::kVMargin, W::kTextVAlign);
}

bool StartSurfaceColormapElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* map = new CGUISurfaceColorMap(handler.GetSkinModel().GetMissingSurface());
  // Connected before the drawer is set up, in the same order as the curve elements. A map shows
  // one surface, so no prefix is passed.
  handler.ConnectSurface(map->GetSurfaceViewer(), attributes);
  bool result = handler.ApplySurfaceViewerAttributes(map->GetSurfaceViewer(), attributes, nullptr);
  CGUISurfaceColorMapDrawer& drawer = map->GetColorMapDrawer();
  ApplyGradientColors(drawer, attributes);
  // Read as in the curve graph, on unless false, but not published as a property here, so this
  // function sets it from the skin only once.
  drawer.SetAntiAlias(!AttributeEquals(attributes, W::kAntiAlias, W::kFalse));
  drawer.SetSampleRate(static_cast<float>(GetDoubleAttribute(attributes, W::kSampleRate, 1.0)));
  result = handler.PublishExtraPixels(drawer, attributes) && result;
  result = PlaceExplicitSize(handler, map, attributes, false) && result;
  return result;
}

// Built during static initialisation, these constants enter each element name with its start
// function. All share EndWidgetElement, so a new display element needs only a start function and
// one more line here.
const CUIElementRegistration s_grid(EUIPass::kParse, W::kGrid, &StartGridElement, &EndWidgetElement);
const CUIElementRegistration s_curveGraph(EUIPass::kParse, W::kCurveGraph, &StartCurveGraphElement,
                                          &EndWidgetElement);
const CUIElementRegistration s_xyCurvesGraph(EUIPass::kParse, W::kXYCurvesGraph, &StartXYCurvesGraphElement,
                                             &EndWidgetElement);
const CUIElementRegistration s_curveGrid(EUIPass::kParse, W::kCurveGrid, &StartCurveGridElement, &EndWidgetElement);
const CUIElementRegistration s_ruler(EUIPass::kParse, W::kRuler, &StartRulerElement, &EndWidgetElement);
const CUIElementRegistration s_colorScale(EUIPass::kParse, W::kColorScale, &StartColorScaleElement,
                                          &EndWidgetElement);
// The two curve scales are registered through their small wrappers, because the shared template
// function takes two extra arguments and does not fit the start function's signature.
const CUIElementRegistration s_curveXScale(EUIPass::kParse, W::kCurveXScale, &StartCurveXScaleElement,
                                           &EndWidgetElement);
const CUIElementRegistration s_curveYScale(EUIPass::kParse, W::kCurveYScale, &StartCurveYScaleElement,
                                           &EndWidgetElement);
const CUIElementRegistration s_surfaceColormap(EUIPass::kParse, W::kSurfaceColormap2DPlot,
                                               &StartSurfaceColormapElement, &EndWidgetElement);

}  // namespace

}  // namespace AppEngine
}  // namespace Pollux
