// A bar (slider, level meter) composed of an empty and a filled picture of
// the drawer's size: each piece shows the same rectangle of one of the two
// pictures at the same place. Fixed caps at the start (left or bottom) and
// the end (right or top) are not part of the fill length; the start cap is
// filled above position 0, the end cap only at 1.
#pragma once

#include "graphics/drawers/Graphics2D.h"
#include "graphics/images/ImageCatalog.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase {
 public:
  // One piece of the bar and whether the filled picture shows there.
  struct SPiece {
    Core::C2DRectangle area;
    bool filled;
  };

  // The catalogues in their roles: the first is the empty one unless
  // swapped.
  Graphics::CDynamicImageCatalog& GetFilledCatalog() { return m_swapped ? m_first : m_second; }
  const Graphics::CDynamicImageCatalog& GetFilledCatalog() const { return m_swapped ? m_first : m_second; }
  Graphics::CDynamicImageCatalog& GetEmptyCatalog() { return m_swapped ? m_second : m_first; }
  const Graphics::CDynamicImageCatalog& GetEmptyCatalog() const { return m_swapped ? m_second : m_first; }
  Graphics::CDynamicImageCatalog& GetFirstCatalog() { return m_first; }
  Graphics::CDynamicImageCatalog& GetSecondCatalog() { return m_second; }

  void SetHorizontal(bool horizontal);
  void SetStartMargin(int32_t margin);
  void SetEndMargin(int32_t margin);
  // The filled fraction; NaN counts as 0, others are kept within 0 to 1.
  void SetPosition(float position);
  void SetImageIndex(int32_t index);
  void SetSwapped(bool swapped);
  bool IsHorizontal() const { return m_horizontal; }
  int32_t GetStartMargin() const { return m_startMargin; }
  int32_t GetEndMargin() const { return m_endMargin; }
  float GetPosition() const { return m_position; }
  int32_t GetImageIndex() const { return m_imageIndex; }
  bool IsSwapped() const { return m_swapped; }

  // The four pieces in drawing order: horizontal start cap, filled, empty,
  // end cap; vertical end cap (top), empty, filled, start cap (bottom).
  void GetPieces(SPiece (&pieces)[4]) const;

  // The whole bar, whatever the region.
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  // The hit test of the picture whose piece lies under the point.
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override {
    return m_first.HasAlpha(m_imageIndex) || m_second.HasAlpha(m_imageIndex);
  }

  Core::C2DSize GetMaxImageSize() const;
  void FitSizeToImages() { SetSize(GetMaxImageSize()); }

 private:
  const Graphics::CImageCatalog& CatalogOf(const SPiece& piece) const {
    return piece.filled ? GetFilledCatalog() : GetEmptyCatalog();
  }

  Graphics::CDynamicImageCatalog m_first;
  Graphics::CDynamicImageCatalog m_second;
  float m_position = 0.0f;
  int32_t m_imageIndex = 0;
  bool m_swapped = false;
  bool m_horizontal = false;
  int32_t m_startMargin = 0;
  int32_t m_endMargin = 0;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
