/*
 * Draws lines and points straight into a bitmap's memory through the pixel plotter given as
 * template argument. Each drawing call first has ReadState fetch the context's origin and clip
 * into members, then makes a plotter with the current colour and hands it device coordinates and
 * the clip's edges. The software colour is kept beside the GDI pen's, so SetColor and RestoreState
 * have to keep the two in step. Once DetachHandle has cleared the bits pointer, these calls draw
 * nothing.
 */
#include "graphics/surfaces/DIBSurface.h"

#include "graphics/raster/AntiAliasedDrawing.h"
#include "graphics/raster/BresenhamLine.h"

namespace Pollux {
namespace Graphics {

namespace {

// The sum is made in 64 bits and then clamped, so a coordinate near the end of the int range
// cannot wrap round to the other side of the bitmap.
int Shifted(int value, int offset) { return Core::Geometry2DDetail::ClampToInt(int64_t{value} + offset); }

}  // namespace

template <class Iterator>
TDIBSurface<Iterator>::TDIBSurface(HDC dc, HGDIOBJ previousBitmap, void* bits, int width, int height)
    : CBitmapSurface(dc, previousBitmap), m_bits(bits), m_width(width), m_height(height) {}

template <class Iterator>
bool TDIBSurface<Iterator>::ReadState() {
  if (m_bits == nullptr) return false;
  m_origin = GetOrigin();
  m_originX = static_cast<float>(m_origin.dx);
  m_originY = static_cast<float>(m_origin.dy);
  m_clip = GetClipRectangle();
  // The clip comes in logical coordinates; adding the origin gives bitmap pixels. With the origin
  // at (5, 3), a clip starting at (-5, -3) starts at pixel (0, 0).
  m_clip += m_origin;
  // Whatever the context reports, nothing is written outside the bitmap.
  Core::C2DRectangle::IntersectInPlace(m_clip, Core::C2DRectangle(0, 0, m_width, m_height));
  if (m_clip.width <= 0 || m_clip.height <= 0) return false;
  m_left = static_cast<float>(m_clip.x);
  // Right and bottom are the last pixels inside, not the edges past them: x 10 and width 20 give
  // 10 to 29.
  m_right = static_cast<float>(m_clip.x + m_clip.width - 1);
  m_top = static_cast<float>(m_clip.y);
  m_bottom = static_cast<float>(m_clip.y + m_clip.height - 1);
  return true;
}

template <class Iterator>
void TDIBSurface<Iterator>::SetColor(const CRGBColor& color) {
  // The base call colours the pen and the text, which GDI still draws; the copy below serves the
  // plotters.
  CBitmapSurface::SetColor(color);
  m_color = color;
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) {
  if (!ReadState()) return;
  Iterator plotter(m_bits, m_width, m_height, m_color);
  DrawAntiAliasedLine(plotter, from.x + m_originX, from.y + m_originY, to.x + m_originX, to.y + m_originY, m_left,
                      m_right, m_top, m_bottom);
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) {
  if (!ReadState()) return;
  Iterator plotter(m_bits, m_width, m_height, m_color);
  DrawBresenhamLine(plotter, Shifted(from.x, m_origin.dx), Shifted(from.y, m_origin.dy), Shifted(to.x, m_origin.dx),
                    Shifted(to.y, m_origin.dy), m_clip.x, m_clip.x + m_clip.width - 1, m_clip.y,
                    m_clip.y + m_clip.height - 1);
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawPolyline(const Core::C2DFloatPoint* points, int count) {
  if (points == nullptr || count < 2 || !ReadState()) return;
  Iterator plotter(m_bits, m_width, m_height, m_color);
  TAntiAliasedLines<Iterator> lines(plotter, m_left, m_right, m_top, m_bottom);
  // A segment runs from the point before to this one, so count points give count - 1 segments.
  for (int i = 1; i < count; ++i) {
    lines.Draw(points[i - 1].x + m_originX, points[i - 1].y + m_originY, points[i].x + m_originX,
               points[i].y + m_originY);
  }
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawPolyline(const Core::C2DPoint* points, int count) {
  if (points == nullptr || count < 2 || !ReadState()) return;
  Iterator plotter(m_bits, m_width, m_height, m_color);
  const int right = m_clip.x + m_clip.width - 1, bottom = m_clip.y + m_clip.height - 1;
  for (int i = 1; i < count; ++i) {
    DrawBresenhamLine(plotter, Shifted(points[i - 1].x, m_origin.dx), Shifted(points[i - 1].y, m_origin.dy),
                      Shifted(points[i].x, m_origin.dx), Shifted(points[i].y, m_origin.dy), m_clip.x, right, m_clip.y,
                      bottom);
  }
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawPoint(const Core::C2DFloatPoint& point) {
  // A single point takes the array path, and with it the null, state and clip handling there.
  DrawPoints(&point, 1);
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawPoint(const Core::C2DPoint& point) {
  DrawPoints(&point, 1);
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawPoints(const Core::C2DFloatPoint* points, int count) {
  if (points == nullptr || count < 1 || !ReadState()) return;
  Iterator plotter(m_bits, m_width, m_height, m_color);
  for (int i = 0; i < count; ++i) {
    DrawAntiAliasedPoint(plotter, points[i].x + m_originX, points[i].y + m_originY, m_left, m_right, m_top, m_bottom);
  }
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawPoints(const Core::C2DPoint* points, int count) {
  if (points == nullptr || count < 1 || !ReadState()) return;
  Iterator plotter(m_bits, m_width, m_height, m_color);
  for (int i = 0; i < count; ++i) {
    const Core::C2DPoint device(Shifted(points[i].x, m_origin.dx), Shifted(points[i].y, m_origin.dy));
    // The plotter gets only pixels inside m_clip, which ReadState has already cut to the bitmap.
    if (Core::C2DRectangle::Contains(device, m_clip)) plotter.Put(device.x, device.y);
  }
}

template <class Iterator>
void TDIBSurface<Iterator>::RestoreState() {
  // The pen must be restored first, as GetColor reads the colour from it.
  CBitmapSurface::RestoreState();
  m_color = CDrawSurface::GetColor();
}

template <class Iterator>
HDC TDIBSurface<Iterator>::DetachHandle() {
  // The bitmap's memory belongs with the context given away, so the pointer is dropped before the
  // handle leaves.
  m_bits = nullptr;
  return CBitmapSurface::DetachHandle();
}

// The member definitions are visible only here, so a further pixel format needs its line here and
// an extern one in the header.
template class TDIBSurface<CDIB32BGRIterator>;
template class TDIBSurface<CDIB24BGRIterator>;
template class TDIBSurface<CDIB16BGRIterator>;
template class TDIBSurface<CDIB8MonoIterator>;

}  // namespace Graphics
}  // namespace Pollux
