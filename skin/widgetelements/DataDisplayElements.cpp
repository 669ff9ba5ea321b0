// The data-display elements: CURVE_GRAPH and GRID so far.
#include "gui/skinwidgets/displays/CurveGraph.h"
#include "gui/skinwidgets/displays/Grid.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/widgetelements/ElementRules.h"

namespace Pollux {
namespace AppEngine {

namespace {

namespace W = UIWords;
using DataModel::GUIWidgets::CCurveGraphics;
using DataModel::GUIWidgets::CGUICurveViewer;
using DataModel::GUIWidgets::CGUIGrid;
using DataModel::GUIWidgets::CGridGraphics;

// The explicit size convention: width and height as given (0 for a missing
// one), each fitted to the content when absent.
bool PlaceExplicitSize(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                       const IConstNamedAttributes& attributes, bool interactive) {
  const int width = GetIntAttribute(attributes, W::kWidth, -1);
  const int height = GetIntAttribute(attributes, W::kHeight, -1);
  const bool hasWidth = attributes.GetAttribute(W::kWidth) != nullptr;
  const bool hasHeight = attributes.GetAttribute(W::kHeight) != nullptr;
  const Core::C2DSize size(hasWidth && width > 0 ? width : 0, hasHeight && height > 0 ? height : 0);
  return handler.PlaceWidget(widget, attributes, interactive, size, !hasWidth, !hasHeight, true);
}

bool StartCurveGraphElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* graph = new CGUICurveViewer(handler.GetSkinModel().GetMissingCurve());
  handler.ConnectCurve(graph->GetCurveViewer(), attributes, nullptr);
  bool result = handler.ApplyCurveViewerAttributes(graph->GetCurveViewer(), attributes, nullptr);

  CCurveGraphics& graphics = graph->GetCurveGraphics();
  graphics.SetColor(GetColorAttribute(attributes, W::kColor, handler.GetCurrentTextColor()));
  graphics.SetPenStyle(CSkinUIElementsHandler::ReadPenStyle(attributes, W::kPenStyle));
  graphics.SetBarGraph(AttributeEquals(attributes, W::kGraphStyle, W::kBarGraph));
  graphics.SetAntiAlias(!AttributeEquals(attributes, W::kAntiAlias, W::kFalse));
  graphics.SetSampleRate(static_cast<float>(GetDoubleAttribute(attributes, W::kSampleRate, 1.0)));

  result = handler.PublishExtraPixels(graphics, attributes) && result;
  result = PublishElementProperty(handler, attributes, kAntiAliasProperty, graphics, &CCurveGraphics::IsAntiAlias,
                                  &CCurveGraphics::SetAntiAlias) &&
           result;
  result = PlaceExplicitSize(handler, graph, attributes, false) && result;
  return result;
}

// The line colours, pen styles and subdivisions of a grid.
void ApplyGridAttributes(CSkinUIElementsHandler& handler, CGridGraphics& graphics,
                         const IConstNamedAttributes& attributes) {
  const Graphics::CRGBColor textColor = handler.GetCurrentTextColor();
  graphics.SetOriginColor(GetColorAttribute(attributes, W::kOriginColor, textColor));
  graphics.SetOriginPenStyle(CSkinUIElementsHandler::ReadPenStyle(attributes, W::kOriginPenStyle));
  const Graphics::CRGBColor color = GetColorAttribute(attributes, W::kColor, textColor);
  graphics.SetColor(color);
  graphics.SetPenStyle(CSkinUIElementsHandler::ReadPenStyle(attributes, W::kPenStyle));
  graphics.SetSubdivColor(GetColorAttribute(attributes, W::kSubdivColor, color));
  graphics.SetSubdivPenStyle(CSkinUIElementsHandler::ReadPenStyle(attributes, W::kSubdivPenStyle));
  graphics.SetXSubdivCount(GetIntAttribute(attributes, W::kXSubdivCount, 0));
  graphics.SetYSubdivCount(GetIntAttribute(attributes, W::kYSubdivCount, 0));
}

bool StartGridElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  const auto& missing = handler.GetSkinModel().GetMissingParam().GetParamInfo();
  auto* grid = new CGUIGrid(missing, missing);
  const int bound = FindBoundAxes(handler, attributes, W::kParamInfoId, 2,
                                  ", not connected to any parameter information (x or y)");
  bool result = true;
  DataModel::Controls::CParamViewerConfig* axes[] = {&grid->GetXAxis(), &grid->GetYAxis()};
  for (int axis = 0; axis < 2; ++axis) {
    if ((bound & (1 << axis)) == 0) continue;
    handler.ConnectParamInfo(*axes[axis], attributes, kAxisPrefixes[axis]);
    result = handler.ApplyViewerConfigAttributes(axes[axis], attributes, kAxisPrefixes[axis]) && result;
  }
  CGridGraphics& graphics = grid->GetGridGraphics();
  // An axis without description draws none of its lines.
  graphics.SetShowXLines((bound & 1) != 0);
  graphics.SetShowYLines((bound & 2) != 0);
  ApplyGridAttributes(handler, graphics, attributes);
  result = handler.PublishExtraPixels(graphics, attributes) && result;
  result = PlaceExplicitSize(handler, grid, attributes, false) && result;
  return result;
}

const CUIElementRegistration s_grid(EUIPass::kParse, W::kGrid, &StartGridElement, &EndWidgetElement);
const CUIElementRegistration s_curveGraph(EUIPass::kParse, W::kCurveGraph, &StartCurveGraphElement,
                                          &EndWidgetElement);

}  // namespace

}  // namespace AppEngine
}  // namespace Pollux
