#pragma once

// What the tooltip elements apply to a tooltip (TooltipElements.cpp).

#include "core/objects/NamedAttributes.h"
#include "graphics/color/RGBColor.h"
#include "graphics/text/FontDescription.h"

namespace Pollux {
namespace GUI {
namespace Widgets {
class CTooltipBase;
}  // namespace Widgets
}  // namespace GUI

namespace AppEngine {

class CSkinUIElementsHandler;

// The settings the tooltip control keeps only once its window exists.
struct CTooltipSettings {
  Graphics::CRGBColor background;
  Graphics::CRGBColor text;
  int delay = -1;     // initial and reshow delay in ms; -1 the control's default
  int showTime = -1;  // in ms; -1 the control's default
};

// The font of a plain tooltip control, read once per handler from a
// temporary control (the default font when it has none); tooltips start
// from it, not from the handler's text style.
const Graphics::IFontDescription& GetDefaultTooltipFont(CSkinUIElementsHandler& handler);

// show_on_click ("true") and the font attributes on a copy of the default
// tooltip font go to the tooltip at once; background_color and text_color
// (default the system's tooltip colours), delay_ms and show_time_ms (default
// -1) are answered for its window.
CTooltipSettings ApplyTooltipAttributes(CSkinUIElementsHandler& handler, GUI::Widgets::CTooltipBase& tooltip,
                                        const Containers::IConstNamedAttributes& attributes);

}  // namespace AppEngine
}  // namespace Pollux
