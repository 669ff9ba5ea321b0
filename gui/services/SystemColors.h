// The system colours the toolkit paints with.
#pragma once

#include "graphics/color/RGBColor.h"

namespace Pollux {
namespace GUI {

// 0: the window text colour (COLOR_WINDOWTEXT); 1 and 2: the window
// background (COLOR_WINDOW); any other kind black.
Graphics::CRGBColor GetSystemColor(int kind);

}  // namespace GUI
}  // namespace Pollux
