// The pre-parse pass over the widget section: every widget element records
// the ids of the model objects it will be bound to, so that objects made on
// demand (the plug-in's objects, published properties) exist when the parse
// pass binds the widgets.
#include <string>

#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/builder/UIVocabulary.h"

namespace Pollux {
namespace AppEngine {

namespace W = UIWords;

namespace {

// Records one id per prefix, reading the attribute named prefix followed by name. These names have
// to match the ones the Connect methods read in the parse pass, or the object is not requested
// before the widget binds to it. No prefix may be null, since a std::string is built from it.
void ReferenceEach(CSkinModelFactory& factory, const IConstNamedAttributes& attributes,
                   std::initializer_list<const char*> prefixes, const char* name) {
  for (const char* prefix : prefixes) {
    // The joined name is a temporary that lasts until the call returns.
    factory.AddReferencedIdFromAttribute(attributes, (std::string(prefix) + name).c_str());
  }
}

}  // namespace

// Like the other collectors here, returns true whatever the attributes hold, so an element without
// the id is no failure of this pass.
bool CSkinUIElementsHandler::ReferenceStringId(const IConstNamedAttributes& attributes) {
  m_modelFactory.AddReferencedIdFromAttribute(attributes, W::kStringId);
  return true;
}

bool CSkinUIElementsHandler::ReferenceParamId(const IConstNamedAttributes& attributes) {
  m_modelFactory.AddReferencedIdFromAttribute(attributes, W::kParamId);
  return true;
}

// Looks for all three axes whatever the element is; the table also uses it for kXYParamPad.
bool CSkinUIElementsHandler::ReferenceXYZParamIds(const IConstNamedAttributes& attributes) {
  ReferenceEach(m_modelFactory, attributes, {W::kXPrefix, W::kYPrefix, W::kZPrefix}, W::kParamId);
  return true;
}

// Records up to six ids: the x and y parameters through their prefixes, then zoom and offset for
// each axis, whose attribute names are whole words of their own and are not built from a prefix.
bool CSkinUIElementsHandler::ReferenceZoomPadIds(const IConstNamedAttributes& attributes) {
  ReferenceEach(m_modelFactory, attributes, {W::kXPrefix, W::kYPrefix}, W::kParamId);
  for (const char* name : {W::kXZoomParamId, W::kYZoomParamId, W::kXOffsetParamId, W::kYOffsetParamId})
    m_modelFactory.AddReferencedIdFromAttribute(attributes, name);
  return true;
}

// Reads a different attribute from ReferenceParamId: these elements need only a parameter's
// description, which ConnectParamInfo binds, and not its value.
bool CSkinUIElementsHandler::ReferenceParamInfoId(const IConstNamedAttributes& attributes) {
  m_modelFactory.AddReferencedIdFromAttribute(attributes, W::kParamInfoId);
  return true;
}

bool CSkinUIElementsHandler::ReferenceXYZParamInfoIds(const IConstNamedAttributes& attributes) {
  ReferenceEach(m_modelFactory, attributes, {W::kXPrefix, W::kYPrefix, W::kZPrefix}, W::kParamInfoId);
  return true;
}

bool CSkinUIElementsHandler::ReferenceCurveId(const IConstNamedAttributes& attributes) {
  m_modelFactory.AddReferencedIdFromAttribute(attributes, W::kCurveId);
  return true;
}

// Records the x and y curves separately, matching the prefix that ConnectCurve takes.
bool CSkinUIElementsHandler::ReferenceXYCurveIds(const IConstNamedAttributes& attributes) {
  ReferenceEach(m_modelFactory, attributes, {W::kXPrefix, W::kYPrefix}, W::kCurveId);
  return true;
}

bool CSkinUIElementsHandler::ReferenceSurfaceId(const IConstNamedAttributes& attributes) {
  m_modelFactory.AddReferencedIdFromAttribute(attributes, W::kSurfaceId);
  return true;
}

// Records both attributes even when both are present, although ConnectAction then binds only
// "action". The precedence is thus decided in ConnectAction alone.
bool CSkinUIElementsHandler::ReferenceActionIds(const IConstNamedAttributes& attributes) {
  m_modelFactory.AddReferencedIdFromAttribute(attributes, W::kActionId);
  m_modelFactory.AddReferencedIdFromAttribute(attributes, W::kAction);
  return true;
}

namespace {

using H = CSkinUIElementsHandler;
using A = const IConstNamedAttributes&;
using Collector = bool (H::*)(A);

// The collector of each element of the pre-parse vocabulary; VIEW_3D's is
// registered with the 3-D elements.
struct CCollectorEntry {
  const char* name;
  UIStartHandler start;
};

// Turns a member function into a free function that fits the table. The collector is a template
// argument, so each one gets its own instantiation and no state has to be stored:
// &Collect<&H::ReferenceStringId> simply calls handler.ReferenceStringId(attributes).
template <Collector collector>
bool Collect(H& handler, A attributes) {
  return (handler.*collector)(attributes);
}

// Each row pairs an element with the collector for the attributes its widget binds. An element
// that gains a new kind of binding needs a matching collector here, otherwise this pass does not
// record the id and an object made on demand may be missing when the widget is bound.
const CCollectorEntry kCollectors[] = {
    {W::kText, &Collect<&H::ReferenceStringId>},
    {W::kTextField, &Collect<&H::ReferenceStringId>},
    {W::kTextEditBox, &Collect<&H::ReferenceStringId>},
    {W::kTooltip, &Collect<&H::ReferenceStringId>},
    {W::kImageParamButton, &Collect<&H::ReferenceParamId>},
    {W::kImageParamToggleSwitch, &Collect<&H::ReferenceParamId>},
    {W::kInvisibleParamToggleSwitch, &Collect<&H::ReferenceParamId>},
    {W::kImageParamSlider, &Collect<&H::ReferenceParamId>},
    {W::kImageParamMeter, &Collect<&H::ReferenceParamId>},
    {W::kImageParamLinearMeter, &Collect<&H::ReferenceParamId>},
    {W::kImageParamKnob, &Collect<&H::ReferenceParamId>},
    {W::kImageParamMenuButton, &Collect<&H::ReferenceParamId>},
    {W::kInvisibleParamMenuButton, &Collect<&H::ReferenceParamId>},
    {W::kParamText, &Collect<&H::ReferenceParamId>},
    {W::kParamTextEditBox, &Collect<&H::ReferenceParamId>},
    {W::kInvisibleParamButton, &Collect<&H::ReferenceParamId>},
    {W::kParamTextControl, &Collect<&H::ReferenceParamId>},
    {W::kParamTooltip, &Collect<&H::ReferenceParamId>},
    {W::kXYZParamScratchPad, &Collect<&H::ReferenceXYZParamIds>},
    {W::kXYZImageParamJoystick, &Collect<&H::ReferenceXYZParamIds>},
    {W::kXYParamPad, &Collect<&H::ReferenceXYZParamIds>},
    {W::kXYZoomSelectPad, &Collect<&H::ReferenceZoomPadIds>},
    {W::kColorScale, &Collect<&H::ReferenceParamInfoId>},
    {W::kRuler, &Collect<&H::ReferenceParamInfoId>},
    {W::kGrid, &Collect<&H::ReferenceXYZParamInfoIds>},
    {W::kGrid3D, &Collect<&H::ReferenceXYZParamInfoIds>},
    {W::kCurveGraph, &Collect<&H::ReferenceCurveId>},
    {W::kXYCurvesGraph, &Collect<&H::ReferenceXYCurveIds>},
    {W::kCurveGrid, &Collect<&H::ReferenceCurveId>},
    {W::kCurveXScale, &Collect<&H::ReferenceCurveId>},
    {W::kCurveYScale, &Collect<&H::ReferenceCurveId>},
    {W::kSurfaceColormap2DPlot, &Collect<&H::ReferenceSurfaceId>},
    {W::kColorSurface3D, &Collect<&H::ReferenceSurfaceId>},
    {W::kImageActionButton, &Collect<&H::ReferenceActionIds>},
    {W::kInvisibleActionButton, &Collect<&H::ReferenceActionIds>},
    {W::kXYCurves3D, &Collect<&H::ReferenceXYCurveIds>},
};

// Runs during static initialization, before any skin is parsed. The table stands above it in the
// same source file, so it is initialized first.
const bool s_collectorsRegistered = [] {
  bool registered = true;
  for (const CCollectorEntry& entry : kCollectors) {
    // Register stands on the left of && so that it runs for every entry: if the second one fails,
    // the third is still registered and the result stays false.
    registered = CUIElementRegistry::Get().Register({EUIPass::kPreParse, entry.name, entry.start, nullptr}) &&
                 registered;
  }
  return registered;
}();

}  // namespace

}  // namespace AppEngine
}  // namespace Pollux
