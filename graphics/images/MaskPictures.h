// Pictures made from pictures for the graphic resources cache: an image
// whose opacity comes from a mask picture's brightness, and 1-bit hit-test
// masks drawn from a picture or from its alpha channel.
#pragma once

#include "graphics/bitmaps/BitmapInterfaces.h"

#include <cstdint>

namespace Pollux {
namespace Graphics {

// A new 32-bit bitmap of the colour bitmap's size: pixel i has the alpha
// a = (blue + 2 green + red) / 4 of mask pixel i and the colour pixel's three
// colour bytes scaled by a / 255, so that the mask's brightness becomes the
// premultiplied opacity. Null unless both are 32-bit bitmaps of one size
// with pixel memory. The caller owns the result.
ISharedBitmap* MergeAlphaMask(const IBitmap& colour, const IBitmap& mask);

// The image and the mask each drawn at (0, 0) with the opacity (0 to 255)
// into a new 32-bit bitmap of the image's size, merged by MergeAlphaMask,
// as a new image. Null when either picture is empty or a bitmap cannot be
// made. The caller owns the result.
ISharedImage* CreateAlphaMaskedBitmap(const IImage& image, const IImage& mask, uint32_t opacity);

// Draws the image at (0, 0) into the bitmap, through a surface on it.
void DrawImageIntoBitmap(const IImage& image, IBitmap& bitmap);

// A 1-bit bitmap of the image's size drawn from an opaque grey picture whose
// levels are the image's alpha; null for an empty image.
ISharedBitmap* CreateMaskFromAlpha(const IImage& image);

}  // namespace Graphics
}  // namespace Pollux
