// The process's default font: a shared font with the description of the
// system's default GUI font, the starting font of text drawers and widgets.
// Users normally Clone it.
#pragma once

#include "graphics/text/Font.h"

namespace Pollux {
namespace Graphics {

// Made at the first call, with its native font fetched from the process's
// font cache; the cache is made first, so it outlives the default font.
IFont& GetDefaultFont();
// The same object as a description.
IFontDescription& GetDefaultFontDescription();

}  // namespace Graphics
}  // namespace Pollux
