/*
 * Draws existing pictures into 32-bit bitmaps and then rewrites the pixel bytes directly, four to
 * a pixel with alpha last. One path turns a mask picture's brightness into premultiplied alpha;
 * the other turns a picture's own alpha into opaque grey, which is then drawn into a 1-bit bitmap.
 * The 32-bit bitmaps that pictures are drawn into live only for the call.
 */
#include "graphics/images/MaskPictures.h"

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/Image.h"
#include "graphics/surfaces/DrawSurface.h"

#include <cstdint>
#include <memory>

namespace Pollux {
namespace Graphics {

namespace {

// The picture blended with the opacity into a 32-bit bitmap; nothing when
// the bitmap is empty.
void DrawInto32Bits(const IImage& image, CDIBBitmap& bitmap, uint32_t opacity) {
  if (!bitmap.GetHandle()) return;
  std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
  if (surface) surface->DrawImage(image, Core::C2DPoint(0, 0), opacity);
}

size_t PixelCount(const Core::C2DSize& size) {
  return static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
}

}  // namespace

ISharedBitmap* MergeAlphaMask(const IBitmap& colour, const IBitmap& mask) {
  const Core::C2DSize size = colour.GetSize();
  // Equal size and depth let one byte index address the same pixel in all three bitmaps in the
  // loop below.
  if (colour.GetBitsPerPixel() != 32 || mask.GetBitsPerPixel() != 32 || mask.GetSize() != size) return nullptr;
  const auto* source = static_cast<const uint8_t*>(colour.GetBits());
  const auto* brightness = static_cast<const uint8_t*>(mask.GetBits());
  if (!source || !brightness) return nullptr;
  auto merged = std::make_unique<CDIBBitmap>(size, 32);
  auto* target = static_cast<uint8_t*>(merged->GetBits());
  if (!target) return nullptr;
  for (size_t i = 0, n = PixelCount(size) * 4; i < n; i += 4) {
    // The weights add up to 4, so white gives (255 + 510 + 255) >> 2 = 255 and level fits a byte;
    // a colour byte of 200 at level 128 becomes 200 * 128 / 255 = 100.
    const unsigned level = (brightness[i] + 2u * brightness[i + 1] + brightness[i + 2]) >> 2;
    for (int c = 0; c < 3; ++c) target[i + c] = static_cast<uint8_t>(source[i + c] * level / 255);
    target[i + 3] = static_cast<uint8_t>(level);
  }
  return merged.release();
}

ISharedImage* CreateAlphaMaskedBitmap(const IImage& image, const IImage& mask, uint32_t opacity) {
  const Core::C2DSize size = image.GetSize();
  if (size.width < 1 || size.height < 1 || !mask.GetHandle()) return nullptr;
  CDIBBitmap picture(size, 32), levels(size, 32);
  DrawInto32Bits(image, picture, opacity);
  DrawInto32Bits(mask, levels, opacity);
  std::unique_ptr<ISharedBitmap> merged(MergeAlphaMask(picture, levels));
  if (!merged) return nullptr;
  std::unique_ptr<IImage> result(merged->CreateImage());
  auto* shared = dynamic_cast<ISharedImage*>(result.get());
  // Ownership leaves result only when the cast succeeds; otherwise result deletes the image and
  // the caller gets null.
  if (shared) result.release();
  return shared;
}

void DrawImageIntoBitmap(const IImage& image, IBitmap& bitmap) {
  std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
  if (surface) surface->DrawImage(image, Core::C2DPoint(0, 0));
}

ISharedBitmap* CreateMaskFromAlpha(const IImage& image) {
  const Core::C2DSize size = image.GetSize();
  if (size.width < 1 || size.height < 1) return nullptr;
  CDIBBitmap grey(size, 32);
  grey.Clear();
  DrawInto32Bits(image, grey, 255);
  auto* pixels = static_cast<uint8_t*>(grey.GetBits());
  if (!pixels) return nullptr;
  for (size_t i = 0, n = PixelCount(size) * 4; i < n; i += 4) {
    const uint8_t alpha = pixels[i + 3];
    pixels[i] = pixels[i + 1] = pixels[i + 2] = alpha;
    // With alpha at 255 the grey is opaque, so a transparent pixel is drawn as black instead of
    // being left out.
    pixels[i + 3] = 255;
  }
  std::unique_ptr<IImage> greyImage(grey.CreateImage());
  auto* mask = new CDIBBitmap(size, 1);
  DrawImageIntoBitmap(*greyImage, *mask);
  return mask;
}

}  // namespace Graphics
}  // namespace Pollux
