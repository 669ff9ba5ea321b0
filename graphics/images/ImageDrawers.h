// Graphics showing pictures out of a catalogue: one whole picture of
// several (the states of a switch or button), and one frame of a film strip
// (a picture holding all frames of a knob or meter one below the other or
// side by side). Hit tests use threshold 0.2 on the pictures' masks.
#pragma once

#include "graphics/drawers/Graphics2D.h"
#include "graphics/images/ImageCatalog.h"

namespace Pollux {
namespace Graphics {

// The area to draw: the region's bounds, else the whole size.
Core::C2DRectangle GetDrawArea(const I2DSize& graphics, const ISimple2DRegion* region);

// The largest width and the largest height over the catalogue's pictures
// (each taken separately), grown from start.
Core::C2DSize GetMaxImageSize(const CImageCatalog& catalog, Core::C2DSize start = Core::C2DSize());

class CMultiImageDrawer : public C2DGraphicsBase {
 public:
  CDynamicImageCatalog& GetCatalog() { return m_catalog; }
  const CDynamicImageCatalog& GetCatalog() const { return m_catalog; }

  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return m_catalog.HasAlpha(m_index); }

  void SetIndex(int32_t index);
  int32_t GetIndex() const { return m_index; }
  Core::C2DSize GetMaxImageSize() const { return Graphics::GetMaxImageSize(m_catalog); }
  void FitSizeToImages() { SetSize(GetMaxImageSize()); }

 private:
  CDynamicImageCatalog m_catalog;
  int32_t m_index = 0;
};

class CMultiFilmStripDrawer : public C2DGraphicsBase {
 public:
  CDynamicImageCatalog& GetCatalog() { return m_catalog; }
  const CDynamicImageCatalog& GetCatalog() const { return m_catalog; }

  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return m_catalog.HasAlpha(m_imageIndex); }

  // Frames per picture (below 1 counts as 1) and their orientation; set by
  // the owner without a redraw.
  void SetFramesCount(int32_t count) { m_framesCount = count; }
  int32_t GetFramesCount() const { return m_framesCount; }
  void SetVertical(bool vertical) { m_vertical = vertical ? 1 : 0; }
  bool IsVertical() const { return m_vertical != 0; }

  // Redraws only when the new picture is another native bitmap.
  void SetImageIndex(int32_t index);
  int32_t GetImageIndex() const { return m_imageIndex; }
  void SetFrame(int32_t frame);
  int32_t GetFrame() const { return m_frame; }
  // The frame and the picture together, with one redraw at the most (the
  // frame changed, or the picture is another native bitmap), so that a
  // listener of the redraw may destroy whatever holds the drawer.
  void Show(int32_t frame, int32_t index);
  // The largest picture, cut to one frame.
  void FitSizeToImages();

  // Where the current frame lies in its picture.
  Core::C2DVector GetFrameOffset() const;

 private:
  int32_t FramesCount() const { return m_framesCount < 1 ? 1 : m_framesCount; }

  CDynamicImageCatalog m_catalog;
  int32_t m_framesCount = 1;
  int32_t m_vertical = 1;
  int32_t m_imageIndex = 0;
  int32_t m_frame = 0;
};

}  // namespace Graphics
}  // namespace Pollux
