/*
 * Keeps the start and end handlers of skin elements, one entry per name and pass, and tells in
 * which order a parser is to take them. Registrations made by namespace-scope objects reach
 * Register through the single registry that Get returns; Register asks Find first, so a second
 * entry for the same name and pass is turned away. GetInstallOrder merges the fixed word lists
 * with whatever else was registered, so the order of static initialisation does not matter for
 * listed names.
 */
#include "skin/builder/UIElementRegistry.h"

#include <cstring>

#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIVocabulary.h"

namespace Pollux {
namespace AppEngine {

namespace W = UIWords;

namespace {

bool SameName(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool IsReserved(const char* name) {
  return SameName(name, W::kSkin) || SameName(name, W::kImageActivateButton) || SameName(name, W::kScene3D);
}

// Compares the texts, not the pointers: the same word may have different addresses in different
// source files.
bool InList(const std::vector<const char*>& names, const char* name) {
  for (const char* entry : names) {
    if (SameName(entry, name)) return true;
  }
  return false;
}

}  // namespace

bool EndWidgetElement(CSkinUIElementsHandler& handler) { return handler.EndWidgetElement(); }

// The static local is built at the first call, so a registration from another source file's static
// initialisation finds it ready whichever file comes first.
CUIElementRegistry& CUIElementRegistry::Get() {
  static CUIElementRegistry registry;
  return registry;
}

bool CUIElementRegistry::Register(const CUIElementHandlers& handlers) {
  // The null test has to come first, because IsReserved hands the name to strcmp.
  if (handlers.name == nullptr || IsReserved(handlers.name) || Find(handlers.pass, handlers.name) != nullptr)
    return false;
  // Only the name's pointer is kept, so the text must outlive the registry. The vector may move
  // its entries here, which ends the pointers that Find and GetInstallOrder gave out earlier.
  m_handlers.push_back(handlers);
  return true;
}

const CUIElementHandlers* CUIElementRegistry::Find(EUIPass pass, const char* name) const {
  if (name == nullptr) return nullptr;
  for (const CUIElementHandlers& handlers : m_handlers) {
    if (handlers.pass == pass && SameName(handlers.name, name)) return &handlers;
  }
  return nullptr;
}

std::vector<const CUIElementHandlers*> CUIElementRegistry::GetInstallOrder(EUIPass pass) const {
  std::vector<const CUIElementHandlers*> order;
  const std::vector<const char*>& vocabulary = GetVocabulary(pass);
  for (const char* name : vocabulary) {
    if (const CUIElementHandlers* handlers = Find(pass, name)) order.push_back(handlers);
  }
  for (const CUIElementHandlers& handlers : m_handlers) {
    if (handlers.pass == pass && !InList(vocabulary, handlers.name)) order.push_back(&handlers);
  }
  return order;
}

const std::vector<const char*>& CUIElementRegistry::GetVocabulary(EUIPass pass) {
  static const std::vector<const char*> parse = {
      W::kLoadFont, W::kColumn, W::kRow, W::kCell, W::kLayerStack, W::kTable, W::kTableRow, W::kImageGroupBox,
      W::kText, W::kTextField, W::kTextEditBox, W::kImage, W::kImageParamButton, W::kImageParamToggleSwitch,
      W::kInvisibleParamToggleSwitch, W::kImageParamSlider, W::kImageParamMeter, W::kImageParamLinearMeter,
      W::kImageParamKnob, W::kImageParamMenuButton, W::kInvisibleParamMenuButton, W::kXYZParamScratchPad,
      W::kXYZImageParamJoystick, W::kXYParamPad, W::kXYZoomSelectPad, W::kParamText, W::kParamTextEditBox,
      W::kInvisibleParamButton, W::kParamTextControl, W::kParamTooltip, W::kTooltip, W::kRuler, W::kColorScale,
      W::kGrid, W::kCurveGraph, W::kXYCurvesGraph, W::kCurveGrid, W::kCurveXScale, W::kCurveYScale,
      W::kSurfaceColormap2DPlot, W::kImageActionButton, W::kInvisibleActionButton, W::kView3D, W::kXYCurves3D,
      W::kColorSurface3D, W::kGrid3D, W::kCollection, W::kForEach};
  // Holds the parse list's words except layout, font loading, IMAGE, IMAGE_GROUP_BOX, COLLECTION
  // and FOREACH, in an order of its own.
  static const std::vector<const char*> preParse = {
      W::kText, W::kTextField, W::kTextEditBox, W::kTooltip, W::kImageParamButton, W::kImageParamToggleSwitch,
      W::kInvisibleParamToggleSwitch, W::kImageParamSlider, W::kImageParamMeter, W::kImageParamLinearMeter,
      W::kImageParamKnob, W::kImageParamMenuButton, W::kInvisibleParamMenuButton, W::kParamText,
      W::kParamTextEditBox, W::kInvisibleParamButton, W::kParamTextControl, W::kParamTooltip,
      W::kXYZParamScratchPad, W::kXYZImageParamJoystick, W::kXYParamPad, W::kXYZoomSelectPad, W::kColorScale,
      W::kRuler, W::kGrid, W::kGrid3D, W::kCurveGraph, W::kXYCurvesGraph, W::kCurveGrid, W::kCurveXScale,
      W::kCurveYScale, W::kSurfaceColormap2DPlot, W::kColorSurface3D, W::kImageActionButton,
      W::kInvisibleActionButton, W::kXYCurves3D, W::kView3D};
  return pass == EUIPass::kParse ? parse : preParse;
}

}  // namespace AppEngine
}  // namespace Pollux
