#include "graphics/images/ImageGraphics.h"

#include "graphics/bitmaps/CreateDIB.h"
#include "graphics/bitmaps/Image.h"
#include "graphics/bitmaps/NativeBitmaps.h"
#include "graphics/images/ScratchPictures.h"
#include "graphics/surfaces/DrawArea.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace Pollux {
namespace Graphics {

CImageGraphics::CImageGraphics()
    : m_catalog(1), m_fillMode(kFillPlain), m_composition(Core::C2DSize(0, 0), 32), m_dirty(false), m_tile(1) {
  m_catalog.SetAlphaImage(0, nullptr, nullptr, 255);
}

void CImageGraphics::SetImage(const ISharedImage* image, const ISharedBitmap* mask) {
  m_catalog.SetImage(0, image, mask);
  m_opacity = -1;
  m_dirty = true;
  FreeTile();
}

void CImageGraphics::SetAlphaImage(const ISharedImage* image, const ISharedBitmap* mask, int32_t opacity) {
  m_catalog.SetAlphaImage(0, image, mask, opacity);
  m_opacity = opacity;
  m_dirty = true;
  FreeTile();
}

void CImageGraphics::SetFillMode(int32_t mode) {
  if (mode == m_fillMode) return;
  m_fillMode = mode;
  if (mode != kFillStretch) FreeComposition();
  if (mode != kFillRepeat) FreeTile();
  Invalidate();
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* region) {
  // Only what the draw shows: the region within the graphics, cut to the
  // surface's clip, however large the graphics are.
  const Core::C2DRectangle area = GetVisibleArea(surface, region, GetSize());
  if (area.width <= 0 || area.height <= 0) return;
  const Core::C2DPoint origin(area.x, area.y);
  switch (m_fillMode) {
    case kFillRepeat: DrawRepeated(surface, area); break;
    case kFillStretch: {
      const Core::C2DSize areaSize(area.width, area.height);
      if (HoldsComposed(area)) {
        DrawComposition(surface, m_composition, Core::C2DPoint(area.x - m_composedPart.x, area.y - m_composedPart.y),
                        origin, areaSize);
        break;
      }
      // The whole stretch while it may be kept whole and the budget holds
      // it, else the part the draw shows: kept when the budget holds that,
      // else composed for this draw alone in a scratch picture of the
      // budget's pool.
      const Core::C2DSize size = GetSize();
      const bool whole = FitsWholePicture(size) && m_compositionAccount.Hold(size);
      const Core::C2DRectangle part = whole ? Core::C2DRectangle(Core::C2DPoint(0, 0), size) : area;
      const CKeptOrScratchPicture picture(m_compositionAccount, m_composition, Core::C2DSize(part.width, part.height));
      if (!Compose(picture, part, whole)) break;
      DrawComposition(surface, picture.Get(), Core::C2DPoint(area.x - part.x, area.y - part.y), origin, areaSize);
      break;
    }
    default: m_catalog.DrawImagePart(0, surface, area, origin); break;
  }
}

namespace {

// The remainder of value / divisor in 0 to divisor - 1, so that the pattern
// stays anchored at the origin left of and above it too.
int Wrap(int value, int divisor) {
  const int remainder = value % divisor;
  return remainder < 0 ? remainder + divisor : remainder;
}

// Tiles the area with element 0 of the catalogue, a picture of that size,
// anchored at the origin: one blit for each copy the area reaches.
void DrawTiles(const CImageCatalog& catalog, const Core::C2DSize& size, IDrawSurface& surface,
               const Core::C2DRectangle& area) {
  const int firstColumn = Wrap(area.x, size.width), firstRow = Wrap(area.y, size.height);
  const int64_t right = int64_t{area.x} + area.width, bottom = int64_t{area.y} + area.height;
  int sourceY = firstRow;
  for (int64_t y = area.y; y < bottom;) {
    const int rowHeight = static_cast<int>(std::min<int64_t>(size.height - sourceY, bottom - y));
    int sourceX = firstColumn;
    for (int64_t x = area.x; x < right;) {
      const int tileWidth = static_cast<int>(std::min<int64_t>(size.width - sourceX, right - x));
      catalog.DrawImagePart(0, surface, Core::C2DRectangle(sourceX, sourceY, tileWidth, rowHeight),
                            Core::C2DPoint(static_cast<int>(x), static_cast<int>(y)));
      x += tileWidth;
      sourceX = 0;
    }
    y += rowHeight;
    sourceY = 0;
  }
}

// The extent of the grown tile along one axis: whole copies of a picture
// side reaching at least wanted pixels, but no more copies than graphics of
// that extent show (at least one).
int GrownExtent(int side, int wanted, int extent) {
  if (side >= wanted) return side;
  const int64_t copies = (int64_t{wanted} + side - 1) / side;
  const int64_t shown = std::max<int64_t>(1, (int64_t{extent} + side - 1) / side);
  return static_cast<int>(side * std::min(copies, shown));
}

}  // namespace

void CImageGraphics::DrawRepeated(IDrawSurface& surface, const Core::C2DRectangle& area) {
  const Core::C2DSize size = m_catalog.GetImageSize(0);
  if (size.width <= 0 || size.height <= 0 || area.width <= 0 || area.height <= 0) return;
  // Each pixel of the area takes the picture's pixel at its position modulo
  // the picture's size. The grown tile's size is a multiple of it and each
  // of its pixels a copy of that pixel, drawn by the same operation: the
  // same pixels, in far fewer blits.
  if (PrepareTile()) {
    DrawTiles(m_tile, m_tileSize, surface, area);
  } else {
    DrawTiles(m_catalog, size, surface, area);
  }
}

bool CImageGraphics::PrepareTile() {
  const Core::C2DSize size = m_catalog.GetImageSize(0);
  const HBITMAP source = m_catalog.GetImage(0).GetHandle();
  const Core::C2DSize graphicsSize = GetSize();
  if (!m_tileDirty && source == m_tileSource && graphicsSize == m_tileGraphicsSize) return m_tileSize.width > 0;
  FreeTile();
  m_tileSource = source;
  m_tileGraphicsSize = graphicsSize;
  m_tileDirty = false;
  // Copies keep every pixel as it is only between pictures of one format
  // without a colour table.
  const int bitsPerPixel = GetBitmapBitsPerPixel(source);
  if (bitsPerPixel != 32 && bitsPerPixel != 24) return false;
  // Smaller tiles when the budget refuses the larger one.
  for (int side : {kGrownTileSide, kGrownTileSide / 4, kGrownTileSide / 16}) {
    const Core::C2DSize grown(GrownExtent(size.width, side, graphicsSize.width),
                              GrownExtent(size.height, side, graphicsSize.height));
    if (grown == size) return false;
    if (!m_tileAccount.Hold(grown, bitsPerPixel)) continue;
    if (GrowTile(grown, bitsPerPixel)) return true;
    m_tileAccount.Release();
    return false;
  }
  // Refused: tried again at the next draw.
  m_tileDirty = true;
  return false;
}

bool CImageGraphics::GrowTile(const Core::C2DSize& size, int bitsPerPixel) {
  const CImageElement* element = m_catalog.GetElement(0);
  if (!element) return false;
  const Core::C2DSize pictureSize = element->GetImageSize();
  CBitmapAdapter view(CreateDIB(size, bitsPerPixel));
  auto* bits = static_cast<uint8_t*>(view.GetBits());
  bool copied = false;
  if (bits != nullptr) {
    // The picture once at the top-left corner, as a plain copy between
    // pictures of one format leaves it.
    std::unique_ptr<IDrawSurface> surface(view.CreateDrawSurface(nullptr));
    if (surface) {
      surface->DrawImage(element->GetDescribedImage(), Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), pictureSize);
      copied = true;
    }
  }
  if (copied) {
    // Then doubled along the top rows and down the picture (bottom-up rows,
    // padded to 32 bits).
    const size_t rowBytes = (size_t(size.width) * size_t(bitsPerPixel) + 31) / 32 * 4;
    const size_t pixelBytes = size_t(bitsPerPixel) / 8;
    const size_t rowUsed = size_t(size.width) * pixelBytes;
    const auto row = [&](int y) { return bits + size_t(size.height - 1 - y) * rowBytes; };
    for (int y = 0; y < pictureSize.height; ++y) {
      uint8_t* line = row(y);
      for (size_t filled = size_t(pictureSize.width) * pixelBytes; filled < rowUsed;) {
        const size_t count = std::min(filled, rowUsed - filled);
        std::memcpy(line + filled, line, count);
        filled += count;
      }
    }
    for (int y = pictureSize.height; y < size.height; ++y) std::memcpy(row(y), row(y - pictureSize.height), rowUsed);
  }
  // The tile's image holds the bitmap from here on.
  const CSharedImage tile(view.Detach());
  if (!copied) return false;
  if (m_opacity < 0) {
    m_tile.SetImage(0, &tile, nullptr);
  } else {
    m_tile.SetAlphaImage(0, &tile, nullptr, m_opacity);
  }
  m_tileSize = size;
  return true;
}

void CImageGraphics::FreeTile() {
  m_tile.SetImage(0, nullptr, nullptr);
  m_tileSize = Core::C2DSize(0, 0);
  m_tileAccount.Release();
  m_tileDirty = true;
}

bool CImageGraphics::HoldsComposed(const Core::C2DRectangle& area) const {
  return !m_dirty && m_composedSize == GetSize() && m_composition.GetHandle() != nullptr &&
         Core::C2DRectangle::Intersection(m_composedPart, area) == area;
}

bool CImageGraphics::Compose(const CKeptOrScratchPicture& picture, const Core::C2DRectangle& part, bool whole) const {
  CDIBBitmap& target = picture.Get();
  if (!target.GetHandle()) return false;
  const Core::C2DSize size = GetSize();
  if (!whole) {
    ComposeSampled(target, part, size);
  } else {
    std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    if (!surface) return false;  // nothing composed: nothing to draw
    const Core::C2DSize imageSize = m_catalog.GetImageSize(0);
    if (imageSize.width > 0 && imageSize.height > 0) {
      surface->DrawImageScaled(m_catalog.GetImage(0), Core::C2DRectangle(Core::C2DPoint(0, 0), imageSize),
                               Core::C2DRectangle(Core::C2DPoint(0, 0), size));
    } else {
      target.Clear();
    }
  }
  // Only a kept composition outlives the draw.
  if (picture.IsKept()) {
    m_composedPart = part;
    m_composedSize = size;
    m_dirty = false;
  }
  return true;
}

void CImageGraphics::DrawComposition(IDrawSurface& surface, const CBitmap& picture, const Core::C2DPoint& source,
                                     const Core::C2DPoint& origin, const Core::C2DSize& size) const {
  if (m_catalog.HasAlpha(0))
    surface.DrawBitmap(picture, source, origin, size, 255);
  else
    surface.DrawBitmap(picture, source, origin, size);
}

void CImageGraphics::FreeComposition() const {
  m_composition.Resize(Core::C2DSize(0, 0));
  m_compositionAccount.Release();
}

void CImageGraphics::ComposeSampled(CBitmap& target, const Core::C2DRectangle& part,
                                    const Core::C2DSize& extent) const {
  const Core::C2DSize partSize(part.width, part.height);
  auto* pixels = static_cast<uint32_t*>(target.GetBits());
  if (pixels == nullptr) return;
  const Core::C2DSize imageSize = m_catalog.GetImageSize(0);
  const HBITMAP picture = m_catalog.GetImage(0).GetHandle();
  const auto* source = static_cast<const uint32_t*>(GetBitmapBits(picture));
  if (source == nullptr || GetBitmapBitsPerPixel(picture) != 32 || imageSize.width <= 0 || imageSize.height <= 0) {
    ClearPart(target, partSize);
    return;
  }
  // Each pixel of the part takes the picture's pixel under its centre, as a
  // stretched blit picks it.
  SampleStretch(source, imageSize, Core::C2DRectangle(Core::C2DPoint(0, 0), imageSize), extent, part, pixels,
                target.GetSize());
}

bool CImageGraphics::HitTest(const Core::C2DPoint& point) const {
  Core::C2DPoint p = point;
  if (m_fillMode == kFillStretch) {
    // Composed ahead of the first draw only when the whole stretch may be
    // kept: a composition held already, whole or in part, stays as it is,
    // and a stretch the budget refuses is not asked for (the draw asks).
    const Core::C2DSize size = GetSize();
    if (FitsWholePicture(size) && m_composition.GetHandle() == nullptr && m_compositionAccount.Fits(size)) {
      const CKeptOrScratchPicture picture(m_compositionAccount, m_composition, size);
      Compose(picture, Core::C2DRectangle(Core::C2DPoint(0, 0), size), true);
    }
    return true;
  }
  if (m_fillMode == kFillRepeat) {
    const Core::C2DSize size = m_catalog.GetImageSize(0);
    if (size.width <= 0 || size.height <= 0) return false;
    p = Core::C2DPoint(Wrap(point.x, size.width), Wrap(point.y, size.height));
  }
  return m_catalog.HitTest(0, p, 0.2f, Core::C2DPoint(0, 0));
}

}  // namespace Graphics
}  // namespace Pollux
