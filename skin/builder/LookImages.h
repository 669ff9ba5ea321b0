// The pictures of a widget's looks: one image attribute per look, named by
// a base ("image", "thumb_image" ...) and the look's suffix ("", "_disabled",
// "_hover", "_focus", "_pushed"), each loaded into a target's image set at
// the look's index.
#pragma once

#include <initializer_list>
#include <string>

#include "gui/skinwidgets/pushable/PushableWidgetState.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIVocabulary.h"

namespace Pollux {
namespace AppEngine {

// A look's attribute suffix and the index its picture is stored at.
struct CLookImage {
  const char* suffix;
  int index;
};

// The five looks of a pushable state.
inline const std::initializer_list<CLookImage> kPushableLooks = {
    {"", DataModel::GUIWidgets::PushableWidget::kStateNormal},
    {UIWords::kDisabledSuffix, DataModel::GUIWidgets::PushableWidget::kStateDisabled},
    {UIWords::kHoverSuffix, DataModel::GUIWidgets::PushableWidget::kStateMouseOver},
    {UIWords::kFocusSuffix, DataModel::GUIWidgets::PushableWidget::kStateFocused},
    {UIWords::kPushedSuffix, DataModel::GUIWidgets::PushableWidget::kStatePushed}};

// The pictures of base + each look's suffix, with their masks, into the
// target at each look's index (LoadElementImage); a missing attribute
// leaves its look alone, and so does a picture that cannot be loaded
// (logged by the loader). False when a named picture could not be loaded.
template <class Target>
bool LoadLookImages(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes,
                    const std::string& base, std::initializer_list<CLookImage> looks, Target& target) {
  bool result = true;
  for (const CLookImage& look : looks) {
    const std::string name = base + look.suffix;
    if (attributes.GetAttribute(name.c_str()) == nullptr) continue;
    result = handler.LoadElementImage(target, attributes, name.c_str(), look.index) && result;
  }
  return result;
}

}  // namespace AppEngine
}  // namespace Pollux
