// Pixels, lines, rectangles and fills on a DC, in logical coordinates
// through its origin and clip. Plain GDI writes into a 32-bit bitmap leave
// alpha 0 in every pixel they touch.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/LineRaster.h"

#include <algorithm>

using namespace Win32Gdi;

namespace {

// Fills boxes of surface pixels with a colour, within what the DC may reach.
void FillBoxes(DeviceContext& dc, const std::vector<pixman_box32_t>& boxes, COLORREF color) {
  if (boxes.empty() || !dc.Surface()) return;
  Region32 area(boxes.data(), static_cast<int>(boxes.size()));
  area.Intersect(dc.DrawableArea());
  int count = 0;
  const pixman_box32_t* clipped = area.Rectangles(count);
  dc.Surface()->Fill(clipped, count, color);
}

// The box of logical coordinates left..right - 1, top..bottom - 1 in surface
// pixels; empty (x1 == x2) when right <= left or bottom <= top.
pixman_box32_t SurfaceBox(const DeviceContext& dc, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (right <= left || bottom <= top) return pixman_box32_t{0, 0, 0, 0};
  return pixman_box32_t{Clamp32(dc.SurfaceX(left)), Clamp32(dc.SurfaceY(top)), Clamp32(dc.SurfaceX(right)),
                        Clamp32(dc.SurfaceY(bottom))};
}

void FillLogical(DeviceContext& dc, int64_t left, int64_t top, int64_t right, int64_t bottom, COLORREF color) {
  const pixman_box32_t box = SurfaceBox(dc, left, top, right, bottom);
  if (box.x1 < box.x2 && box.y1 < box.y2) FillBoxes(dc, {box}, color);
}

// Draws lines through logical points with the DC's pen: each segment leaves
// out its end pixel, except the last one when includeEnd. The pattern goes
// on from patternPosition.
void DrawLines(DeviceContext& dc, const POINT* points, int count, bool includeEnd, int64_t& patternPosition) {
  const Pen& pen = dc.CurrentPen();
  const Region32& area = dc.DrawableArea();
  if (pen.Style() == PS_NULL || area.IsEmpty()) {
    for (int i = 1; i < count; ++i) {
      const int64_t dx = int64_t{points[i].x} - points[i - 1].x, dy = int64_t{points[i].y} - points[i - 1].y;
      patternPosition += std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    }
    return;
  }
  const pixman_box32_t limits = area.Get()->extents;
  const PenPattern* pattern = PatternOf(pen.Style());
  LinePixels pixels;
  for (int i = 1; i < count; ++i) {
    RasterizeLine(dc.SurfaceX(points[i - 1].x), dc.SurfaceY(points[i - 1].y), dc.SurfaceX(points[i].x),
                  dc.SurfaceY(points[i].y), includeEnd && i == count - 1, limits, pattern, patternPosition, pixels);
  }
  pixels.Finish();
  FillBoxes(dc, pixels.drawn, pen.Color());
  // The gaps of a styled pen take the background colour in opaque mode.
  if (dc.state.backgroundMode == OPAQUE) FillBoxes(dc, pixels.gaps, dc.state.backgroundColor & 0x00FFFFFF);
}

}  // namespace

COLORREF WINAPI SetPixel(HDC handle, int x, int y, COLORREF color) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return CLR_INVALID;
  const int64_t sx = dc->SurfaceX(x), sy = dc->SurfaceY(y);
  if (!dc->DrawableArea().Contains(sx, sy)) return CLR_INVALID;
  Bitmap& surface = *dc->Surface();
  const uint32_t value = surface.Encode(color);
  surface.Write(static_cast<int>(sx), static_cast<int>(sy), value);
  return surface.Decode(value);
}

COLORREF WINAPI GetPixel(HDC handle, int x, int y) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return CLR_INVALID;
  const int64_t sx = dc->SurfaceX(x), sy = dc->SurfaceY(y);
  if (!dc->DrawableArea().Contains(sx, sy)) return CLR_INVALID;
  const Bitmap& surface = *dc->Surface();
  return surface.Decode(surface.Read(static_cast<int>(sx), static_cast<int>(sy)));
}

BOOL WINAPI MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.position;
  dc->state.position = POINT{x, y};
  dc->state.patternPosition = 0;
  return TRUE;
}

BOOL WINAPI LineTo(HDC handle, int x, int y) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return FALSE;
  const POINT points[2] = {dc->state.position, POINT{x, y}};
  DrawLines(*dc, points, 2, false, dc->state.patternPosition);
  dc->state.position = points[1];
  return TRUE;
}

BOOL WINAPI Polyline(HDC handle, const POINT* points, int count) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return FALSE;
  if (!points || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t patternPosition = 0;
  DrawLines(*dc, points, count, false, patternPosition);
  return TRUE;
}

BOOL WINAPI Rectangle(HDC handle, int left, int top, int right, int bottom) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return TRUE;
  const Brush& brush = dc->CurrentBrush();
  if (dc->CurrentPen().Style() == PS_NULL) {
    // Without an outline the filled area is one pixel narrower and lower.
    if (brush.Paints()) FillLogical(*dc, left, top, int64_t{right} - 1, int64_t{bottom} - 1, brush.Color());
    return TRUE;
  }
  if (brush.Paints())
    FillLogical(*dc, int64_t{left} + 1, int64_t{top} + 1, int64_t{right} - 1, int64_t{bottom} - 1, brush.Color());
  // The outline runs clockwise round the pixels left..right - 1,
  // top..bottom - 1 from the top left corner.
  int64_t patternPosition = 0;
  if (right - int64_t{left} == 1 || bottom - int64_t{top} == 1) {
    const POINT line[2] = {POINT{left, top}, POINT{right - 1, bottom - 1}};
    DrawLines(*dc, line, 2, true, patternPosition);
    return TRUE;
  }
  const POINT outline[5] = {POINT{left, top}, POINT{right - 1, top}, POINT{right - 1, bottom - 1},
                            POINT{left, bottom - 1}, POINT{left, top}};
  DrawLines(*dc, outline, 5, false, patternPosition);
  return TRUE;
}

int WINAPI FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  std::shared_ptr<Brush> brush = LookupAs<Brush>(brushHandle, OBJ_BRUSH);
  if (!dc || !brush) return 0;
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (brush->Paints()) FillLogical(*dc, rect->left, rect->top, rect->right, rect->bottom, brush->Color());
  return 1;
}
