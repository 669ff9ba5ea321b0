// 2-D graphics showing one picture in its area: at its natural size from the
// graphics' origin, repeated as a pattern anchored there, or stretched to the
// size. The picture is element 0 of a one-element catalogue (masks, constant
// opacity, hit tests); the stretched picture is composed once into a 32-bit
// bitmap and rebuilt only after a new picture or a new size. A draw works
// only on the part it shows, and a stretch larger than kLargestWholePicture
// pixels composes only that part (each pixel the picture's pixel under its
// centre), again when a draw shows more than it holds.
//
// A small repeated picture is first grown, once for each picture, into a
// tile of whole copies of itself, as many as reach kGrownTileSide pixels a
// side or the graphics' size when that is less, drawn as the picture is (its
// kind and opacity), so that a draw makes a few blits whatever the
// picture's size.
//
// The composition and the grown tile are kept pictures, counted through
// accounts made with the graphics (PictureBudget.h). A whole composition
// the budget refuses is composed only for the part a draw shows, as a
// larger stretch is, and kept only when that part may be, else composed in
// a scratch picture leased for the draw (ScratchPictures.h); a tile the
// budget refuses is grown smaller, or the picture itself is repeated. A new
// picture frees the grown tile. What is drawn stays the same.
#pragma once

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/images/ImageCatalog.h"
#include "graphics/images/PictureBudget.h"

namespace Pollux {
namespace Graphics {

class CKeptOrScratchPicture;

class CImageGraphics : public C2DGraphicsBase {
 public:
  enum EFillMode { kFillPlain = 0, kFillRepeat = 1, kFillStretch = 2 };

  // The side a repeated picture smaller than it is grown to reach.
  static constexpr int kGrownTileSide = 256;

  CImageGraphics();

  // New pictures ask for no redraw: the owner redraws. A new fill mode frees
  // the kept picture of the mode left.
  void SetImage(const ISharedImage* image, const ISharedBitmap* mask);
  void SetAlphaImage(const ISharedImage* image, const ISharedBitmap* mask, int32_t opacity);
  void SetFillMode(int32_t mode);
  int32_t GetFillMode() const { return m_fillMode; }
  Core::C2DSize GetImageSize() const { return m_catalog.GetImageSize(0); }
  void FitSizeToImage() { SetSize(GetImageSize()); }

  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  // Stretched: every point hits (a whole composition is made when none is
  // held and the budget would keep it; a held one is left alone). Otherwise
  // the picture's hit test at the point (brought into the pattern when
  // repeated).
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return m_catalog.HasAlpha(0); }

  const CImageCatalog& GetCatalog() const { return m_catalog; }
  // The size of the grown tile repeats draw with; 0 x 0 while they draw the
  // picture itself (tests).
  Core::C2DSize GetGrownTileSize() const { return m_tileSize; }

 private:
  void DrawRepeated(IDrawSurface& surface, const Core::C2DRectangle& area);
  // Brings the grown tile up to the picture and the graphics' size; false
  // when repeats draw the picture itself.
  bool PrepareTile();
  // A tile of that size grown from the picture, as element 0 of m_tile;
  // false when it could not be made.
  bool GrowTile(const Core::C2DSize& size, int bitsPerPixel);
  void FreeTile();
  // The kept composition is of the graphics' size and picture and holds
  // the area.
  bool HoldsComposed(const Core::C2DRectangle& area) const;
  // Composes the part of the stretch (the whole of it when whole) into the
  // top-left pixels of the picture, which becomes the kept composition when
  // it is kept; false when the picture, or a surface to compose it with,
  // could not be made.
  bool Compose(const CKeptOrScratchPicture& picture, const Core::C2DRectangle& part, bool whole) const;
  // The part of the stretch to extent, sampled from the picture into the
  // top-left pixels of target.
  void ComposeSampled(CBitmap& target, const Core::C2DRectangle& part, const Core::C2DSize& extent) const;
  // The picture's size pixels from source, at origin, as the picture is
  // drawn (blended when it has alpha).
  void DrawComposition(IDrawSurface& surface, const CBitmap& picture, const Core::C2DPoint& source,
                       const Core::C2DPoint& origin, const Core::C2DSize& size) const;
  void FreeComposition() const;

  CImageCatalog m_catalog;
  // The constant opacity of an alpha picture (the empty one made first
  // included); -1 for a plain one.
  int32_t m_opacity = 255;
  int32_t m_fillMode;
  mutable CDIBBitmap m_composition;
  // The part of the stretch the composition holds, and the size stretched to.
  mutable Core::C2DRectangle m_composedPart;
  mutable Core::C2DSize m_composedSize;
  mutable bool m_dirty;
  mutable CKeptPictureAccount m_compositionAccount;
  // The grown tile: whole copies of the picture, of its depth, drawn with
  // its kind and opacity; grown from m_tileSource for graphics of
  // m_tileGraphicsSize.
  CImageCatalog m_tile;
  Core::C2DSize m_tileSize;
  HBITMAP m_tileSource = nullptr;
  Core::C2DSize m_tileGraphicsSize;
  bool m_tileDirty = true;
  CKeptPictureAccount m_tileAccount;
};

}  // namespace Graphics
}  // namespace Pollux
