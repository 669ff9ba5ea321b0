#include "graphics/images/MaskPictures.h"

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/CreateDIB.h"
#include "graphics/bitmaps/Image.h"
#include "graphics/bitmaps/NativeBitmaps.h"
#include "graphics/surfaces/DrawSurface.h"

#include <cstdint>
#include <memory>

namespace Pollux {
namespace Graphics {

namespace {

// The picture drawn into a new 32-bit bitmap of the size; empty when none
// can be made.
void DrawInto32Bits(const IImage& image, CDIBBitmap& bitmap, bool blend) {
  if (!bitmap.GetHandle()) return;
  std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
  if (!surface) return;
  if (blend)
    surface->DrawImage(image, Core::C2DPoint(0, 0), 255);
  else
    surface->DrawImage(image, Core::C2DPoint(0, 0));
}

size_t PixelCount(const Core::C2DSize& size) {
  return static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
}

}  // namespace

ISharedImage* CreateAlphaMaskedBitmap(const IImage& image, const IImage& mask) {
  const Core::C2DSize size = image.GetSize();
  if (size.width < 1 || size.height < 1 || !mask.GetHandle()) return nullptr;
  CDIBBitmap picture(size, 32), levels(size, 32);
  DrawInto32Bits(image, picture, false);
  DrawInto32Bits(mask, levels, false);
  HBITMAP combined = CreateDIB(size, 32);
  auto* result = combined ? new CSharedImage(combined) : nullptr;
  const auto* source = static_cast<const uint8_t*>(picture.GetBits());
  const auto* brightness = static_cast<const uint8_t*>(levels.GetBits());
  auto* target = static_cast<uint8_t*>(GetBitmapBits(combined));
  if (!source || !brightness || !target) {
    delete result;
    return nullptr;
  }
  for (size_t i = 0, n = PixelCount(size) * 4; i < n; i += 4) {
    const unsigned level = (brightness[i] + 2u * brightness[i + 1] + brightness[i + 2]) >> 2;
    for (int c = 0; c < 3; ++c) target[i + c] = static_cast<uint8_t>(source[i + c] * level / 255);
    target[i + 3] = static_cast<uint8_t>(level);
  }
  return result;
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
  DrawInto32Bits(image, grey, true);
  auto* pixels = static_cast<uint8_t*>(grey.GetBits());
  if (!pixels) return nullptr;
  for (size_t i = 0, n = PixelCount(size) * 4; i < n; i += 4) {
    const uint8_t alpha = pixels[i + 3];
    pixels[i] = pixels[i + 1] = pixels[i + 2] = alpha;
    pixels[i + 3] = 255;
  }
  std::unique_ptr<IImage> greyImage(grey.CreateImage());
  auto* mask = new CDIBBitmap(size, 1);
  DrawImageIntoBitmap(*greyImage, *mask);
  return mask;
}

}  // namespace Graphics
}  // namespace Pollux
