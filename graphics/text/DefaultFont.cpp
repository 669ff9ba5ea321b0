#include "graphics/text/DefaultFont.h"

#include "graphics/text/SharedFont.h"

namespace Pollux {
namespace Graphics {

namespace {

CFontDescription DefaultGuiFontDescription() {
  CFontDescription description;
  ReadNativeFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), description);
  return description;
}

CSharedFont& DefaultSharedFont() {
  // The cache is made before the font (while its arguments are evaluated),
  // so it is destroyed after it: no share goes back to a cache that is gone.
  static CSharedFont font(GetFontManager(), DefaultGuiFontDescription());
  static const HFONT fetched = font.GetHandle();
  (void)fetched;
  return font;
}

}  // namespace

IFont& GetDefaultFont() { return DefaultSharedFont(); }

IFontDescription& GetDefaultFontDescription() { return DefaultSharedFont(); }

}  // namespace Graphics
}  // namespace Pollux
