/*
 * Keeps a widget's pictures in numbered slots and turns draw and hit-test requests for a slot into
 * calls on a surface or lookups in a mask. The catalogue owns its elements through raw pointers,
 * and each element owns its own holders of image and mask, so replacing or dropping a slot frees
 * just those holders. Drawing cuts the requested part to the picture and passes the surface a
 * wrapper that remembers size and depth. Cross-fades bypass the elements' own draw methods and
 * give the surface their own opacities.
 */
#include "graphics/images/ImageCatalog.h"

#include "graphics/bitmaps/Image.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace Pollux {
namespace Graphics {

// ---- elements

CImageElement::CImageElement(const ISharedImage* image, const ISharedBitmap* mask)
    : m_image(image ? image->CreateSharedCopy() : new CSharedImage(static_cast<HBITMAP>(nullptr))),
      m_mask(mask ? mask->CreateSharedCopy() : nullptr),
      m_described(*m_image) {}

// The image is never null, since the constructor puts an empty one in its place; the mask may be,
// and delete accepts that.
CImageElement::~CImageElement() {
  delete m_mask;
  delete m_image;
}

const CImageElement::CDescribedImage::SDescription& CImageElement::CDescribedImage::Describe() const {
  const HBITMAP handle = m_image.GetHandle();
  // The description starts with a null handle, size and depth at their defaults, so an image that
  // has held no picture yet is answered without a read. The comparison runs on every call, because
  // the shared image can come to hold another picture.
  if (handle != m_description.handle) {
    m_description.handle = handle;
    m_description.size = m_image.GetSize();
    m_description.bitsPerPixel = m_image.GetBitsPerPixel();
  }
  return m_description;
}

Core::C2DRectangle CImageElement::CutToImage(const Core::C2DRectangle& source) const {
  // For a picture of 100 x 80, a source of 20 x 20 at (90, 70) is cut to 10 x 10 at (90, 70).
  const Core::C2DRectangle bounds(Core::C2DPoint(0, 0), GetImageSize());
  return Core::C2DRectangle::Intersection(source, bounds);
}

void CNormalImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                   const Core::C2DPoint& destination) const {
  // Cutting does not move the destination: a source starting at x = -5 with width 20 becomes x = 0
  // with width 15, and its first column still lands on destination.x.
  const Core::C2DRectangle part = CutToImage(source);
  if (part.width <= 0 || part.height <= 0) return;
  surface.DrawImage(GetDescribedImage(), Core::C2DPoint(part.x, part.y), destination,
                    Core::C2DSize(part.width, part.height));
}

void CNormalImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const {
  const Core::C2DSize size = GetImageSize();
  if (size.width <= 0 || size.height <= 0) return;
  surface.DrawImage(GetDescribedImage(), Core::C2DPoint(0, 0), destination, size);
}

void CAlphaImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                  const Core::C2DPoint& destination) const {
  const Core::C2DRectangle part = CutToImage(source);
  if (part.width <= 0 || part.height <= 0) return;
  surface.DrawImage(GetDescribedImage(), Core::C2DPoint(part.x, part.y), destination,
                    Core::C2DSize(part.width, part.height), static_cast<uint32_t>(m_opacity));
}

void CAlphaImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const {
  const Core::C2DSize size = GetImageSize();
  if (size.width <= 0 || size.height <= 0) return;
  surface.DrawImage(GetDescribedImage(), Core::C2DPoint(0, 0), destination, size, static_cast<uint32_t>(m_opacity));
}

// ---- catalogue

CImageCatalog::CImageCatalog(int count) { Resize(count); }

CImageCatalog::~CImageCatalog() {
  for (int i = 0; i < GetCount(); ++i) delete m_elements[i];
}

void CImageCatalog::Resize(int count) {
  if (count < 0) count = 0;
  const int old = GetCount();
  // Dropped elements are deleted while their slots still exist, as the vector holds plain
  // pointers. Going from 5 slots to 3 deletes elements 3 and 4.
  for (int i = count; i < old; ++i) {
    delete m_elements[i];
    m_elements[i] = nullptr;
  }
  m_elements.SetSize(count, true);
  // New slots must be null: GetElement reports null as an empty slot, and Put and the destructor
  // delete whatever a slot holds.
  for (int i = old; i < count; ++i) m_elements[i] = nullptr;
}

// The index must already be checked with Holds. The new element is complete before the old one is
// deleted, so SetImage and SetAlphaImage may be given the image or mask that the replaced element
// holds.
void CImageCatalog::Put(int index, CImageElement* element) {
  delete m_elements[index];
  m_elements[index] = element;
}

void CImageCatalog::SetImage(int index, const ISharedImage* image, const ISharedBitmap* mask) {
  if (Holds(index)) Put(index, new CNormalImageElement(image, mask));
}

void CImageCatalog::SetAlphaImage(int index, const ISharedImage* image, const ISharedBitmap* mask,
                                  int32_t opacity) {
  if (Holds(index)) Put(index, new CAlphaImageElement(image, mask, opacity));
}

void CImageCatalog::DrawImage(int index, IDrawSurface& surface, const Core::C2DPoint& destination) const {
  if (const CImageElement* element = GetElement(index)) element->Draw(surface, destination);
}

void CImageCatalog::DrawImagePart(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                                  const Core::C2DPoint& destination) const {
  if (const CImageElement* element = GetElement(index)) element->DrawPart(surface, source, destination);
}

namespace {

void DrawWithOpacity(const CImageElement* element, IDrawSurface& surface, const Core::C2DRectangle* source,
                     const Core::C2DPoint& destination, uint32_t opacity) {
  if (!element) return;
  const IImage& image = element->GetDescribedImage();
  const Core::C2DRectangle bounds(Core::C2DPoint(0, 0), image.GetSize());
  // A null source stands for the whole picture.
  const Core::C2DRectangle part = source ? Core::C2DRectangle::Intersection(*source, bounds) : bounds;
  if (part.width <= 0 || part.height <= 0) return;
  surface.DrawImage(image, Core::C2DPoint(part.x, part.y), destination, Core::C2DSize(part.width, part.height),
                    opacity);
}

}  // namespace

void CImageCatalog::DrawBlendedAt(float position, IDrawSurface& surface, const Core::C2DRectangle* source,
                                  const Core::C2DPoint& destination) const {
  // Written so that NaN fails the test too: it would reach a float-to-int
  // conversion otherwise.
  if (!(position >= 0.0f && position < static_cast<float>(GetCount()))) return;
  // The position is not negative here, so truncation gives the index at or below it.
  const int i = static_cast<int>(position);
  const float fraction = position - static_cast<float>(i);
  // Adding 0.5 before floor rounds to the nearest level. Position 2.25 gives 0.75 x 255 + 0.5 =
  // 191.75, so element 2 is drawn at 191 and element 3 over it at 64.
  const int a = static_cast<int>(std::floor((1.0f - fraction) * 255.0f + 0.5f));
  DrawWithOpacity(GetElement(i), surface, source, destination, static_cast<uint32_t>(a));
  // The two opacities add up to 255, so a whole position draws one element at full opacity. Past
  // the last index nothing is laid over: with 4 elements, position 3.5 draws element 3 alone at
  // 128.
  if (i + 1 < GetCount() && 255 - a > 0) {
    DrawWithOpacity(GetElement(i + 1), surface, source, destination, static_cast<uint32_t>(255 - a));
  }
}

void CImageCatalog::DrawBlended(float position, IDrawSurface& surface, const Core::C2DPoint& destination) const {
  DrawBlendedAt(position, surface, nullptr, destination);
}

void CImageCatalog::DrawBlendedPart(float position, IDrawSurface& surface, const Core::C2DRectangle& source,
                                    const Core::C2DPoint& destination) const {
  DrawBlendedAt(position, surface, &source, destination);
}

bool CImageCatalog::HitTest(int index, const Core::C2DPoint& point, float threshold,
                            const Core::C2DPoint& origin) const {
  const CImageElement* element = GetElement(index);
  if (!element) return false;
  // Held within the int range: a point that far away hits nothing anyway.
  const Core::C2DPoint p(Core::Geometry2DDetail::ClampToInt(int64_t{point.x} - origin.x),
                         Core::Geometry2DDetail::ClampToInt(int64_t{point.y} - origin.y));
  const ISharedBitmap* mask = element->GetMask();
  if (!mask) {
    const Core::C2DSize size = element->GetImageSize();
    return p.x >= 0 && p.x < size.width && p.y >= 0 && p.y < size.height;
  }
  // With a mask its own size sets the bounds, and the image's size plays no part.
  const Core::C2DSize size = mask->GetSize();
  if (p.x < 0 || p.x >= size.width || p.y < 0 || p.y >= size.height) return false;
  CRGBColor pixel;  // a mask without pixel access reads black
  std::unique_ptr<IRGBPixelAccess> access(mask->CreatePixelAccess());
  if (access) pixel = access->GetPixel(p);
  // Green counts twice, and the shift divides by the total weight of 4, so white gives 1020 >> 2 =
  // 255. Red 200, green 100, blue 0 gives level 100, a brightness of about 0.392.
  const int level = (pixel.blue + 2 * pixel.green + pixel.red) >> 2;
  const double brightness = level * static_cast<double>(0.003921569f);
  // The comparison is strict: with threshold 0 a black pixel misses, while any level from 1 up
  // hits.
  return brightness > static_cast<double>(threshold);
}

bool CImageCatalog::HasAlpha(int index) const {
  const CImageElement* element = GetElement(index);
  // The answer depends on the kind of element, not on its pixels or mask: an alpha element says
  // true even at opacity 255.
  return element ? element->HasAlpha() : true;
}

Core::C2DSize CImageCatalog::GetImageSize(int index) const {
  const CImageElement* element = GetElement(index);
  return element ? element->GetImageSize() : Core::C2DSize();
}

bool CImageCatalog::IsSameImage(int a, int b) const {
  const CImageElement* first = GetElement(a);
  const CImageElement* second = GetElement(b);
  if (!first || !second) return false;
  // Each element has its own holder, so the native handles are compared rather than the image
  // objects. Two images without a picture both have null handles and do not count as the same.
  const HBITMAP handle = first->GetImage().GetHandle();
  return handle != nullptr && handle == second->GetImage().GetHandle();
}

}  // namespace Graphics
}  // namespace Pollux
