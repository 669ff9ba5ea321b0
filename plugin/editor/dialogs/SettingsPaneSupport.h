// Pieces shared by the pages of the settings dialog and the control setup
// dialog: the names of the response curves, the labels drawn on a light
// widget host, and the wrapper that lets a link switch a control on and off.
#pragma once

#include "datamodel/capture/CaptureKinds.h"
#include "graphics/text/Font.h"

namespace Pollux {
namespace Core {
class IEnable;
}  // namespace Core

namespace GUI {
class CLightWidgetAdapter;
namespace LightWidgets {
class CGraphicsLightWidget;
class CTextLightWidget;
}  // namespace LightWidgets
}  // namespace GUI

namespace Audio {
namespace Plugin {

// The response curves from the fastest to the slowest: name i is the one of
// curve code i.
extern const char* const kResponseCurveNames[];
constexpr int kResponseCurveCount = 13;
// The name list item shows: code item on the input side, the slow end first
// on the output side.
const char* ResponseCurveItemName(int item, bool slowFirst);

// The root of a light widget host painted in the window colour.
GUI::LightWidgets::CGraphicsLightWidget* NewWindowColorRoot();

// A transparent text in the window text colour over the window colour.
void SetUpLabel(GUI::LightWidgets::CTextLightWidget& label, const char* text, const Graphics::IFont* font);
// A new label as above, owned by the host's root.
GUI::LightWidgets::CTextLightWidget* AddOwnedLabel(GUI::CLightWidgetAdapter& host, const char* text,
                                                   const Graphics::IFont& font);

// A boolean parameter over an object's enabled state (0 or 1, default 0).
DataModel::ICaptureParam* NewEnabledStateWrapper(Core::IEnable& object);

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
