/*
 * Draws one-pixel lines, points and outlines on a device context along two paths. Integer
 * operations go to GDI and use whatever pen the context has selected; float operations plot pixels
 * in m_color within the clip box and use no native pen. SetColor and SetStyle compare with the pen
 * really selected and call Recreate only on a difference. SavePen and RestorePen keep a stack of
 * handles beside the context's own saved states, so a handle still on the stack must outlive later
 * colour changes.
 */
#include "graphics/surfaces/Pen.h"

#include "graphics/raster/AntiAliasedDrawing.h"
#include "graphics/raster/DCPixelIterator.h"

#include <vector>

namespace Pollux {
namespace Graphics {

namespace {

int32_t StyleOf(UINT penStyle) {
  const int32_t style = static_cast<int32_t>(penStyle & PS_STYLE_MASK);
  // Styles outside dash to dash-dot-dot, PS_NULL and PS_INSIDEFRAME among them, read as 0, solid.
  return style >= PS_DASH && style <= PS_DASHDOTDOT ? style : 0;
}

// The colour and style of the pen selected in the context; black and solid
// without one.
void ReadSelectedPen(HDC dc, CRGBColor& color, int32_t& style) {
  LOGPEN pen{};
  HGDIOBJ selected = dc ? GetCurrentObject(dc, OBJ_PEN) : nullptr;
  if (!selected || GetObjectA(selected, sizeof pen, &pen) != static_cast<int>(sizeof pen)) {
    color = CRGBColor();
    style = 0;
    return;
  }
  color = CRGBColor(GetRValue(pen.lopnColor), GetGValue(pen.lopnColor), GetBValue(pen.lopnColor));
  style = StyleOf(pen.lopnStyle);
}

int ClampToInt(int64_t value) { return Core::Geometry2DDetail::ClampToInt(value); }

// The anti-aliased drawing box: the context's clip box with right and bottom
// inclusive, in logical coordinates; false when nothing can be drawn.
bool ClipBox(HDC dc, float& left, float& right, float& top, float& bottom) {
  RECT box{};
  const int type = GetClipBox(dc, &box);
  if (type == ERROR || type == NULLREGION || box.right <= box.left || box.bottom <= box.top) return false;
  left = static_cast<float>(box.left);
  // GDI's right edge is exclusive: a box from 0 to 100 gives 0 to 99 here.
  right = static_cast<float>(int64_t{box.right} - 1);
  top = static_cast<float>(box.top);
  bottom = static_cast<float>(int64_t{box.bottom} - 1);
  return true;
}

}  // namespace

CPen::CPen(HDC dc) : m_dc(dc), m_originalPen(dc ? GetCurrentObject(dc, OBJ_PEN) : nullptr) {
  ReadSelectedPen(dc, m_color, m_style);
}

CPen::~CPen() {
  while (!m_saved.empty()) RestorePen();
  // Emptying the stack leaves the oldest saved pen in m_pen; this call, now on an empty stack,
  // deletes it.
  if (m_pen) RestorePen();
}

void CPen::SetColor(const CRGBColor& color) {
  CRGBColor selected;
  int32_t style = 0;
  // Asks the context rather than m_color, since RestoreDC or other code may have selected a
  // different pen.
  ReadSelectedPen(m_dc, selected, style);
  m_color = color;
  if (selected != color) Recreate();
}

void CPen::SetStyle(int32_t style) {
  if (style < 0 || style > PS_DASHDOTDOT) style = 0;
  CRGBColor color;
  int32_t selected = 0;
  ReadSelectedPen(m_dc, color, selected);
  m_style = style;
  if (selected != style) Recreate();
}

CRGBColor CPen::GetColor() const {
  CRGBColor color;
  int32_t style = 0;
  ReadSelectedPen(m_dc, color, style);
  return color;
}

// The same handle may be pushed several times when nothing changes between saves.
void CPen::SavePen() { m_saved.push_back(m_pen); }

void CPen::RestorePen() {
  if (m_saved.empty()) {
    if (m_pen) DeletePen(m_pen);
    m_pen = nullptr;
  } else {
    HPEN saved = m_saved.back();
    m_saved.pop_back();
    // If the pen did not change since the save, both handles are equal and it must live on as the
    // current pen.
    if (saved != m_pen && m_pen) DeletePen(m_pen);
    m_pen = saved;
  }
  // The anti-aliased drawing and later comparisons follow the restored pen.
  ReadSelectedPen(m_dc, m_color, m_style);
}

void CPen::Recreate() {
  // Width 1 matters: GDI draws the dashed styles of such pens only up to that width.
  const LOGPEN description = {static_cast<UINT>(m_style), POINT{1, 0},
                              RGB(m_color.red, m_color.green, m_color.blue)};
  HPEN pen = CreatePenIndirect(&description);
  if (!pen) return;
  // Selecting the new pen first takes the previous one out of the context, so that it can be
  // deleted.
  SelectObject(m_dc, pen);
  HPEN previous = m_pen;
  m_pen = pen;
  // A saved state still refers to the pen on top of the stack.
  if (previous && (m_saved.empty() || m_saved.back() != previous)) DeletePen(previous);
}

void CPen::DeletePen(HPEN pen) {
  if (m_dc && GetCurrentObject(m_dc, OBJ_PEN) == pen) {
    // Falls back to the stock black pen, so the pen is deselected even without a usable original.
    if (!m_originalPen || !SelectObject(m_dc, m_originalPen)) SelectObject(m_dc, GetStockObject(BLACK_PEN));
  }
  DeleteObject(pen);
}

void CPen::DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) {
  float left, right, top, bottom;
  if (!ClipBox(m_dc, left, right, top, bottom)) return;
  CDCPixelIterator plotter(m_dc, m_color);
  DrawAntiAliasedLine(plotter, from.x, from.y, to.x, to.y, left, right, top, bottom);
}

void CPen::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) {
  MoveToEx(m_dc, from.x, from.y, nullptr);
  LineTo(m_dc, to.x, to.y);
}

void CPen::DrawPolyline(const Core::C2DFloatPoint* points, int count) {
  float left, right, top, bottom;
  if (!points || count < 2 || !ClipBox(m_dc, left, right, top, bottom)) return;
  CDCPixelIterator plotter(m_dc, m_color);
  TAntiAliasedLines<CDCPixelIterator> lines(plotter, left, right, top, bottom);
  for (int i = 1; i < count; ++i) lines.Draw(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void CPen::DrawPolyline(const Core::C2DPoint* points, int count) {
  if (!points || count < 2) return;
  // Copied field by field, so the point type need not match POINT's layout.
  std::vector<POINT> native(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) native[i] = POINT{points[i].x, points[i].y};
  Polyline(m_dc, native.data(), count);
}

void CPen::DrawPoint(const Core::C2DFloatPoint& point) { DrawPoints(&point, 1); }

void CPen::DrawPoint(const Core::C2DPoint& point) {
  // A one-pixel line down from the point colours exactly the point.
  if (point.y == INT32_MAX) return;
  // LineTo leaves out its end: for (5, 7) the line runs to (5, 8) and sets only (5, 7). At
  // INT32_MAX the y + 1 would overflow, hence the return above.
  MoveToEx(m_dc, point.x, point.y, nullptr);
  LineTo(m_dc, point.x, point.y + 1);
}

void CPen::DrawPoints(const Core::C2DFloatPoint* points, int count) {
  float left, right, top, bottom;
  if (!points || count < 1 || !ClipBox(m_dc, left, right, top, bottom)) return;
  CDCPixelIterator plotter(m_dc, m_color);
  for (int i = 0; i < count; ++i) DrawAntiAliasedPoint(plotter, points[i].x, points[i].y, left, right, top, bottom);
}

void CPen::DrawPoints(const Core::C2DPoint* points, int count) {
  if (!points) return;
  for (int i = 0; i < count; ++i) DrawPoint(points[i]);
}

void CPen::DrawRectangle(const Core::C2DRectangle& rectangle) {
  // Rectangle also fills with the selected brush; the null brush leaves the inside untouched.
  HGDIOBJ previous = SelectObject(m_dc, GetStockObject(NULL_BRUSH));
  // Right and bottom are exclusive: x 10 and width 5 pass 15, and the outline's last column is 14.
  // The sums are made in 64 bits and clamped, so a huge rectangle cannot wrap round.
  Rectangle(m_dc, rectangle.x, rectangle.y, ClampToInt(int64_t{rectangle.x} + rectangle.width),
            ClampToInt(int64_t{rectangle.y} + rectangle.height));
  if (previous) SelectObject(m_dc, previous);
}

}  // namespace Graphics
}  // namespace Pollux
