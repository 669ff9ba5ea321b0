// Pictures made from pictures for the graphic resources cache: an image
// whose opacity comes from a mask picture's brightness, and 1-bit hit-test
// masks drawn from a picture or from its alpha channel.
#pragma once

#include "graphics/bitmaps/BitmapInterfaces.h"

namespace Pollux {
namespace Graphics {

// A premultiplied 32-bit image of the image's size: each pixel's alpha is
// the mask's level (blue + 2 green + red) / 4 at that place, and its colour
// bytes the image's scaled by level / 255. Null when either picture is empty
// or the bitmap cannot be made. The caller owns the result.
ISharedImage* CreateAlphaMaskedBitmap(const IImage& image, const IImage& mask);

// Draws the image at (0, 0) into the bitmap, through a surface on it.
void DrawImageIntoBitmap(const IImage& image, IBitmap& bitmap);

// A 1-bit bitmap of the image's size drawn from an opaque grey picture whose
// levels are the image's alpha; null for an empty image.
ISharedBitmap* CreateMaskFromAlpha(const IImage& image);

}  // namespace Graphics
}  // namespace Pollux
