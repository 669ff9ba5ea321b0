// The software renderer: a bitmap surface on a DIB section of 8, 16, 24 or
// 32 bits (one class per format, by its pixel plotter) that draws the eight
// line and point operations itself in the bitmap's memory: float points
// anti-aliased, integer points as hard pixels, always solid and one pixel
// wide whatever the line style. Everything else (rectangle outlines, fills,
// pictures, text, copies) stays native GDI on the same memory context.
//
// Each operation reads the context's origin and clip once (two native calls)
// and writes nothing outside the clip or the bitmap, whatever the context
// reports. On a 32-bit bitmap anti-aliased pixels are premultiplied with
// the last coverage as alpha, hard pixels opaque.
#pragma once

#include "graphics/raster/DIBIterators.h"
#include "graphics/surfaces/BitmapSurface.h"

namespace Pollux {
namespace Graphics {

template <class Iterator>
class TDIBSurface : public CBitmapSurface {
 public:
  // bits, width and height: the memory and size of the DIB section selected
  // in the context.
  TDIBSurface(HDC dc, HGDIOBJ previousBitmap, void* bits, int width, int height);

  void SetColor(const CRGBColor& color) override;
  void DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) override;
  // Both end points are drawn.
  void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
  // Fewer than two points draw nothing.
  void DrawPolyline(const Core::C2DFloatPoint* points, int count) override;
  void DrawPolyline(const Core::C2DPoint* points, int count) override;
  void DrawPoint(const Core::C2DFloatPoint& point) override;
  void DrawPoint(const Core::C2DPoint& point) override;
  void DrawPoints(const Core::C2DFloatPoint* points, int count) override;
  void DrawPoints(const Core::C2DPoint* points, int count) override;
  // The software colour follows the restored pen.
  void RestoreState() override;
  HDC DetachHandle() override;

 private:
  // Reads the origin and the clip (in device pixels, within the bitmap);
  // false when nothing can be drawn.
  bool ReadState();

  void* m_bits;
  int m_width;
  int m_height;
  CRGBColor m_color;
  Core::C2DVector m_origin;
  float m_originX = 0.0f;
  float m_originY = 0.0f;
  Core::C2DRectangle m_clip;
  float m_left = 0.0f;
  float m_right = 0.0f;
  float m_top = 0.0f;
  float m_bottom = 0.0f;
};

extern template class TDIBSurface<CDIB32BGRIterator>;
extern template class TDIBSurface<CDIB24BGRIterator>;
extern template class TDIBSurface<CDIB16BGRIterator>;
extern template class TDIBSurface<CDIB8MonoIterator>;

}  // namespace Graphics
}  // namespace Pollux
