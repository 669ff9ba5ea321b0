#pragma once

// Rules the widget elements share: which axes of a multi-axis element are
// bound, and the properties the element handlers publish themselves (the
// knob and data-display elements here, the button and pad elements later).

#include <string>

#include "core/objects/NamedAttributes.h"
#include "skin/builder/PropertyPublication.h"
#include "skin/builder/SkinUIElementsHandler.h"

namespace Pollux {
namespace AppEngine {

// The axis prefixes, x first.
constexpr const char* kAxisPrefixes[] = {"x_", "y_", "z_"};

// The axes among the first axesCount (x, y, z) whose id attribute (the
// axis prefix + baseName, "param_id" or "param_info_id") is present, as
// bits 1 (x), 2 (y), 4 (z). When none is, logs the current element's name
// followed by missingTail as a warning (for example ", not connected to any
// parameter (x or y)"); the element still builds its widget on its
// placeholders.
int FindBoundAxes(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, const char* baseName,
                  int axesCount, const char* missingTail);

// A property an element handler publishes itself: the element's id followed
// by the suffix (which starts with '.'), named after the whole id unless a
// name is given, from 0 to maximum, with labels for its values or else the
// default number text ("%.2f").
struct CElementProperty {
  const char* suffix;
  const char* name;  // null: the whole id
  int type;          // 0 boolean, 1 integer
  double maximum;
  const char* labels;  // null: the number with two decimals
};

constexpr CElementProperty kLoopProperty{".loop", "Loop", 0, 1, "false;true"};
constexpr CElementProperty kAntiAliasProperty{".anti_alias", nullptr, 0, 1, "Off;On"};
constexpr CElementProperty kGraphStyleProperty{".graph_style", nullptr, 1, 1, "Dots;Curve"};
constexpr CElementProperty kPositionsCountProperty{".positions_count", nullptr, 1, 2147483647.0, nullptr};

// The description of such a property with the current value as default.
DataModel::Objects::CParamInfo MakeElementPropertyInfo(const CElementProperty& property, const std::string& id,
                                                       double current);

// Publishes a writable element property over an owner's getter and setter,
// when the element has an id the skin refers to (true at once otherwise);
// the registration's answer. Writes are limited to 0..maximum.
template <class Owner, class Getter, class Setter>
bool PublishElementProperty(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes,
                            const CElementProperty& property, Owner& owner, Getter getter, Setter setter,
                            Core::IEventProvider* changed = nullptr) {
  const std::string id = CSkinUIElementsHandler::PropertyId(attributes, property.suffix);
  return handler.PublishParam(id, [&] {
    return MakeLimitedCaptureValueWrapper(&owner,
                                          MakeElementPropertyInfo(property, id, static_cast<double>((owner.*getter)())),
                                          getter, setter, changed);
  });
}

// The explicit size convention: width and height as given (0 for a missing
// one), each fitted to the content when absent; the widget is placed in the
// current cell at that size.
bool PlaceExplicitSize(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                       const IConstNamedAttributes& attributes, bool interactive);

}  // namespace AppEngine
}  // namespace Pollux
