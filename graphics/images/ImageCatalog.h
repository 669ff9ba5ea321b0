// Image catalogues: the indexed pictures of one widget (frames, states),
// each drawn opaque or with a constant opacity and each answering a
// pixel-exact hit test through an optional mask bitmap. Elements hold shared
// copies of their image and mask, so the native pictures live as long as
// anyone holds them.
#pragma once

#include "core/containers/DynamicVector.h"
#include "core/geometry/Rectangle2D.h"
#include "graphics/bitmaps/BitmapInterfaces.h"
#include "graphics/surfaces/DrawSurface.h"

#include <cstdint>

namespace Pollux {
namespace Graphics {

class CImageElement {
 public:
  // Shared copies of the image (an empty image when null) and of the mask.
  CImageElement(const ISharedImage* image, const ISharedBitmap* mask);
  CImageElement(const CImageElement&) = delete;
  CImageElement& operator=(const CImageElement&) = delete;
  virtual ~CImageElement();

  // The part of the picture under source (cut to the picture's bounds),
  // its top-left corner at destination.
  virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                        const Core::C2DPoint& destination) const = 0;
  virtual void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const = 0;
  virtual bool HasAlpha() const = 0;

  const ISharedImage& GetImage() const { return *m_image; }
  ISharedImage& GetImage() { return *m_image; }
  const ISharedBitmap* GetMask() const { return m_mask; }
  // The image's size, read from the native picture once for each picture
  // the image holds.
  Core::C2DSize GetImageSize() const { return m_described.GetSize(); }
  // The image as the surfaces are handed it: its size and depth read once
  // for each picture it holds.
  const IImage& GetDescribedImage() const { return m_described; }

 protected:
  // source cut to (0, 0, image size); empty when nothing is left.
  Core::C2DRectangle CutToImage(const Core::C2DRectangle& source) const;

 private:
  // The shared image with the description of its current native picture
  // kept: a native bitmap never changes size or depth, so it is read again
  // only when the image holds another (or none).
  class CDescribedImage : public IImage {
   public:
    explicit CDescribedImage(const ISharedImage& image) : m_image(image) {}
    HBITMAP GetHandle() const override { return m_image.GetHandle(); }
    HBITMAP GetHandle() override { return m_image.GetHandle(); }
    Core::C2DSize GetSize() const override { return Describe().size; }
    int GetBitsPerPixel() const override { return Describe().bitsPerPixel; }

   private:
    struct SDescription {
      HBITMAP handle = nullptr;
      Core::C2DSize size;
      int bitsPerPixel = 0;
    };
    const SDescription& Describe() const;

    const ISharedImage& m_image;
    mutable SDescription m_description;
  };

  ISharedImage* m_image;
  ISharedBitmap* m_mask;
  CDescribedImage m_described;
};

class CNormalImageElement : public CImageElement {
 public:
  CNormalImageElement(const ISharedImage* image, const ISharedBitmap* mask) : CImageElement(image, mask) {}
  void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                const Core::C2DPoint& destination) const override;
  void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const override;
  bool HasAlpha() const override { return false; }
};

class CAlphaImageElement : public CImageElement {
 public:
  CAlphaImageElement(const ISharedImage* image, const ISharedBitmap* mask, int32_t opacity)
      : CImageElement(image, mask), m_opacity(opacity) {}
  void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                const Core::C2DPoint& destination) const override;
  void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const override;
  bool HasAlpha() const override { return true; }
  int32_t GetOpacity() const { return m_opacity; }

 private:
  int32_t m_opacity;
};

// Indices outside 0 to count - 1 are ignored; a slot may be empty. Empty
// slots and bad indices draw nothing, hit nothing and count as transparent.
class CImageCatalog {
 public:
  explicit CImageCatalog(int count = 0);
  CImageCatalog(const CImageCatalog&) = delete;
  CImageCatalog& operator=(const CImageCatalog&) = delete;
  virtual ~CImageCatalog();

  int GetCount() const { return m_elements.GetSize(); }
  const CImageElement* GetElement(int index) const { return Holds(index) ? m_elements[index] : nullptr; }

  // Replace the element at the index by a new one holding shared copies.
  void SetImage(int index, const ISharedImage* image, const ISharedBitmap* mask);
  void SetAlphaImage(int index, const ISharedImage* image, const ISharedBitmap* mask, int32_t opacity);

  void DrawImage(int index, IDrawSurface& surface, const Core::C2DPoint& destination) const;
  void DrawImagePart(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                     const Core::C2DPoint& destination) const;
  // A cross-fade at a fractional index: element i = trunc(position) with
  // opacity round((1 - fraction) x 255), element i + 1 over it with the rest.
  // The elements' own opacities are not applied. A position that is NaN,
  // negative or not below the count draws nothing.
  void DrawBlended(float position, IDrawSurface& surface, const Core::C2DPoint& destination) const;
  void DrawBlendedPart(float position, IDrawSurface& surface, const Core::C2DRectangle& source,
                       const Core::C2DPoint& destination) const;

  // With a mask: the mask's brightness at point - origin above threshold
  // (points outside the mask miss); without: point - origin inside the image.
  bool HitTest(int index, const Core::C2DPoint& point, float threshold, const Core::C2DPoint& origin) const;
  bool HasAlpha(int index) const;
  // 0 x 0 for a bad index or an empty slot.
  Core::C2DSize GetImageSize(int index) const;
  // The element's image; the index must hold an element.
  const ISharedImage& GetImage(int index) const { return m_elements[index]->GetImage(); }
  // Both indices hold images with one native bitmap.
  bool IsSameImage(int a, int b) const;

 protected:
  void Resize(int count);

 private:
  bool Holds(int index) const { return index >= 0 && index < GetCount(); }
  void Put(int index, CImageElement* element);
  void DrawBlendedAt(float position, IDrawSurface& surface, const Core::C2DRectangle* source,
                     const Core::C2DPoint& destination) const;

  Core::TDynamicVector<CImageElement*> m_elements;
};

class CDynamicImageCatalog : public CImageCatalog {
 public:
  explicit CDynamicImageCatalog(int count = 0) : CImageCatalog(count) {}
  // Elements at n and above go; new slots are empty. Negative counts as 0.
  void SetCount(int count) { Resize(count); }
};

}  // namespace Graphics
}  // namespace Pollux
