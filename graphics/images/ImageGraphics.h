// 2-D graphics showing one picture in its area: at its natural size from the
// graphics' origin, repeated as a pattern anchored there, or stretched to the
// size. The picture is element 0 of a one-element catalogue (masks, constant
// opacity, hit tests); the stretched picture is composed once into a 32-bit
// bitmap and rebuilt only after a new picture or a new size. A draw works
// only on the part it shows, and a stretch larger than kLargestWholePicture
// pixels composes only that part (each pixel the picture's pixel under its
// centre), again when a draw shows more than it holds.
//
// The composition is a kept picture, counted through an account made with
// the graphics (PictureBudget.h). A whole composition the budget refuses is
// composed only for the part a draw shows, as a larger stretch is, and kept
// only when that part may be. What is drawn stays the same.
#pragma once

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/images/ImageCatalog.h"
#include "graphics/images/PictureBudget.h"

namespace Pollux {
namespace Graphics {

class CImageGraphics : public C2DGraphicsBase {
 public:
  enum EFillMode { kFillPlain = 0, kFillRepeat = 1, kFillStretch = 2 };

  CImageGraphics();

  // New pictures ask for no redraw: the owner redraws. Leaving the stretch
  // frees the composition.
  void SetImage(const ISharedImage* image, const ISharedBitmap* mask);
  void SetAlphaImage(const ISharedImage* image, const ISharedBitmap* mask, int32_t opacity);
  void SetFillMode(int32_t mode);
  int32_t GetFillMode() const { return m_fillMode; }
  Core::C2DSize GetImageSize() const { return m_catalog.GetImageSize(0); }
  void FitSizeToImage() { SetSize(GetImageSize()); }

  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  // Stretched: every point hits (a whole composition is made when it may be
  // kept). Otherwise the picture's hit test at the point (brought into the
  // pattern when repeated).
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return m_catalog.HasAlpha(0); }

  const CImageCatalog& GetCatalog() const { return m_catalog; }

 private:
  void DrawRepeated(IDrawSurface& surface, const Core::C2DRectangle& area) const;
  // Brings the stretched picture up to the graphics' size and picture, for
  // the area a draw shows: the whole stretch while it may be kept whole and
  // the budget holds it, else that area (nothing when onlyKept). Reports in
  // m_compositionKept whether the composition stays after the draw.
  void Compose(const Core::C2DRectangle& area, bool onlyKept) const;
  // The part m_composedPart of the stretch to m_composedSize, sampled from
  // the picture of that size.
  void ComposeSampled(const Core::C2DSize& imageSize) const;
  void FreeComposition() const;

  CImageCatalog m_catalog;
  int32_t m_fillMode;
  mutable CDIBBitmap m_composition;
  // The part of the stretch the composition holds, and the size stretched to.
  mutable Core::C2DRectangle m_composedPart;
  mutable Core::C2DSize m_composedSize;
  mutable bool m_dirty;
  mutable bool m_compositionKept = false;
  mutable CKeptPictureAccount m_compositionAccount;
};

}  // namespace Graphics
}  // namespace Pollux
