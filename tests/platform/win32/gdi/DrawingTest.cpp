/*
 * Draws into small off-screen canvases through GDI calls and compares the resulting pixels with
 * exact expectations: fills, lines, polylines, outlines, styled pens, clipping and the other
 * colour depths. Drawn() gives "x,y" strings for the pixels that differ from a background value,
 * top row first and left to right, so a list shows where a line went but not the order it was
 * drawn in. Pens are held by a scoped helper declared after the canvas, so they leave the DC
 * before the canvas goes. Right and bottom edges and line ends are exclusive, which is where most
 * expected values come from.
 */
#include "GdiTestSupport.h"

using GdiTest::Canvas;
using Strings = std::vector<std::string>;

namespace {

// Selects a new pen into the DC for the test's lifetime.
class ScopedPen {
 public:
  ScopedPen(HDC dc, int style, COLORREF color) : m_dc(dc), m_pen(CreatePen(style, 1, color)) {
    // The pen that was selected before is kept, because the destructor has to put it back.
    m_old = SelectObject(dc, m_pen);
  }
  ~ScopedPen() {
    // The old pen goes back first: DeleteObject refuses a pen that a DC still holds, and the new
    // pen would then leak.
    SelectObject(m_dc, m_old);
    DeleteObject(m_pen);
  }

 private:
  HDC m_dc;
  HPEN m_pen;
  HGDIOBJ m_old;
};

}  // namespace

TEST(Drawing, FillRectLeavesTheRightAndBottomEdgesAndWritesAlphaZero) {
  Canvas canvas(6, 6);
  // The opaque background makes the alpha byte visible: a fill that kept alpha at 0xFF would fail
  // the comparison below.
  canvas.Clear32(0xFF000000u);  // opaque black
  HBRUSH brush = CreateSolidBrush(RGB(0x10, 0x20, 0x30));
  const RECT rect = {1, 2, 4, 5};
  EXPECT_EQ(FillRect(canvas.dc, &rect, brush), 1);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 2 && y < 5;
      // COLORREF keeps red in its low byte while the 32-bit pixel keeps blue there, so RGB(0x10,
      // 0x20, 0x30) reads back as 0x00102030.
      EXPECT_EQ(canvas.Pixel32(x, y), inside ? 0x00102030u : 0xFF000000u) << x << "," << y;
    }
  }
  // Reversed and empty rectangles fill nothing; the null brush paints nothing.
  const RECT reversed = {4, 2, 1, 5};
  // The call still answers 1: having nothing to fill is not a failure.
  EXPECT_EQ(FillRect(canvas.dc, &reversed, brush), 1);
  const RECT all = {0, 0, 6, 6};
  EXPECT_EQ(FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
  // Still the nine pixels of the first fill, (4 - 1) * (5 - 2); neither later call added any.
  EXPECT_EQ(canvas.Drawn(0xFF000000u).size(), 9u);
  DeleteObject(brush);
}

TEST(Drawing, LinesLeaveOutTheirEndPixelAndMoveTheCurrentPosition) {
  Canvas canvas(8, 8);
  ScopedPen pen(canvas.dc, PS_SOLID, RGB(255, 255, 255));
  MoveToEx(canvas.dc, 0, 0, nullptr);
  EXPECT_TRUE(LineTo(canvas.dc, 3, 0));
  EXPECT_EQ(canvas.Drawn(), Strings({"0,0", "1,0", "2,0"}));
  EXPECT_EQ(canvas.Pixel32(1, 0), 0x00FFFFFFu);  // alpha stays 0
  // The next line starts at the end pixel the last one left out.
  EXPECT_TRUE(LineTo(canvas.dc, 3, 2));
  POINT position{};
  // MoveToEx hands back the position it replaces, which is how the test reads where LineTo ended.
  MoveToEx(canvas.dc, 0, 0, &position);
  EXPECT_EQ(position.x, 3);
  EXPECT_EQ(position.y, 2);
  EXPECT_EQ(canvas.Drawn(), Strings({"0,0", "1,0", "2,0", "3,0", "3,1"}));
}

TEST(Drawing, SlopedLinesStepAlongTheirLongerAxisInEitherDirection) {
  struct Case {
    POINT from, to;
    Strings pixels;
  };
  // Ties step away from the start, so the two directions differ. From (4,2) to (0,0), x = 3 gives
  // y = 1.5, which goes to 1, and x = 1 gives 0.5, which goes to 0. The line to (2,4) is steeper
  // than it is wide, so it takes one pixel per row. A line to its own start draws nothing, as its
  // only pixel is the end pixel.
  const Case cases[] = {
      {{0, 0}, {4, 2}, {"0,0", "1,1", "2,1", "3,2"}},  // the tie at x = 1 steps away from the start
      {{4, 2}, {0, 0}, {"1,0", "2,1", "3,1", "4,2"}}, {{1, 0}, {2, 4}, {"1,0", "1,1", "2,2", "2,3"}},
      {{5, 5}, {2, 2}, {"3,3", "4,4", "5,5"}},        {{2, 2}, {2, 2}, {}},
  };
  for (const Case& c : cases) {
    Canvas canvas(8, 8);
    ScopedPen pen(canvas.dc, PS_SOLID, RGB(255, 255, 255));
    MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
    LineTo(canvas.dc, c.to.x, c.to.y);
    EXPECT_EQ(canvas.Drawn(), c.pixels) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
  }
}

TEST(Drawing, PolylineLeavesOutOnlyTheLastPointAndKeepsThePosition) {
  Canvas canvas(6, 6);
  ScopedPen pen(canvas.dc, PS_SOLID, RGB(255, 255, 255));
  MoveToEx(canvas.dc, 5, 5, nullptr);
  const POINT points[] = {{0, 0}, {2, 0}, {2, 2}};
  EXPECT_TRUE(Polyline(canvas.dc, points, 3));
  // The joint at (2,0) is drawn as the first pixel of the second segment; only (2,2), the end of
  // the whole line, is missing.
  EXPECT_EQ(canvas.Drawn(), Strings({"0,0", "1,0", "2,0", "2,1"}));
  // One point makes no segment, and the call reports failure.
  EXPECT_FALSE(Polyline(canvas.dc, points, 1));
  POINT position{};
  MoveToEx(canvas.dc, 0, 0, &position);
  // Still the position set before the call, not the last point of the polyline.
  EXPECT_EQ(position.x, 5);
}

TEST(Drawing, RectangleOutlinesInsideItsBoundsAndFillsWithTheBrush) {
  Canvas canvas(8, 7);
  ScopedPen pen(canvas.dc, PS_SOLID, RGB(255, 255, 255));
  HGDIOBJ oldBrush = SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(Rectangle(canvas.dc, 2, 2, 6, 5));
  // Right and bottom are exclusive, so the outline of (2,2)-(6,5) runs over columns 2 to 5 and
  // rows 2 to 4.
  EXPECT_EQ(canvas.Drawn(), Strings({"2,2", "3,2", "4,2", "5,2", "2,3", "5,3", "2,4", "3,4", "4,4", "5,4"}));

  // With a brush the inside is filled; with the null pen the fill loses a
  // pixel to the right and below.
  canvas.Clear32(0);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(canvas.dc, red);
  Rectangle(canvas.dc, 6, 5, 2, 2);  // corners in any order
  EXPECT_EQ(canvas.Pixel32(3, 3), 0x00FF0000u);
  EXPECT_EQ(canvas.Pixel32(4, 3), 0x00FF0000u);
  // Column 5 is the right border, so it has the pen's colour and not the brush's.
  EXPECT_EQ(canvas.Pixel32(5, 3), 0x00FFFFFFu);
  canvas.Clear32(0);
  HGDIOBJ oldPen = SelectObject(canvas.dc, GetStockObject(NULL_PEN));
  Rectangle(canvas.dc, 2, 2, 6, 5);
  // Without an outline the fill covers columns 2 to 4 and rows 2 to 3, one less each way than the
  // outlined rectangle.
  EXPECT_EQ(canvas.Drawn(0), Strings({"2,2", "3,2", "4,2", "2,3", "3,3", "4,3"}));
  SelectObject(canvas.dc, oldPen);

  // A rectangle one pixel wide is a line, both ends included.
  canvas.Clear32(0);
  // This also takes the red brush out of the DC, so that it can be deleted at the end.
  SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
  Rectangle(canvas.dc, 1, 1, 2, 4);
  EXPECT_EQ(canvas.Drawn(), Strings({"1,1", "1,2", "1,3"}));
  SelectObject(canvas.dc, oldBrush);
  DeleteObject(red);
}

TEST(Drawing, StyledPensFollowTheirPatternAndFillGapsOnlyWhenOpaque) {
  Canvas canvas(30, 2);
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  {
    ScopedPen pen(canvas.dc, PS_DOT, RGB(255, 255, 255));
    MoveToEx(canvas.dc, 0, 0, nullptr);
    // The background mode has not been touched yet, so this row shows the default, opaque, with
    // gaps in the background colour. The second row is drawn after the switch to TRANSPARENT.
    LineTo(canvas.dc, 12, 0);
    SetBkMode(canvas.dc, TRANSPARENT);
    MoveToEx(canvas.dc, 0, 1, nullptr);
    LineTo(canvas.dc, 12, 1);
  }
  std::string opaque, transparent;
  // Looks one pixel past the 12 that are drawn, to see that the end pixel stays untouched.
  for (int x = 0; x < 13; ++x) {
    const auto code = [](uint32_t pixel) { return pixel == 0x00FFFFFFu ? 'W' : pixel == 0x000000FFu ? 'b' : '.'; };
    opaque += code(canvas.Pixel32(x, 0));
    transparent += code(canvas.Pixel32(x, 1));
  }
  EXPECT_EQ(opaque, "WWWbbbWWWbbb.");
  EXPECT_EQ(transparent, "WWW...WWW....");

  // A dash is 18 on and 6 off, and the pattern goes on across LineTo calls.
  canvas.Clear32(0);
  ScopedPen dash(canvas.dc, PS_DASH, RGB(255, 255, 255));
  MoveToEx(canvas.dc, 0, 0, nullptr);
  LineTo(canvas.dc, 10, 0);
  // The pattern goes on from step 10: 8 more pixels finish the dash at x = 17, the gap takes 18 to
  // 23, and the next dash starts at 24. A restart at x = 10 would keep the dash on until 27. The
  // gaps stay empty because the DC is still TRANSPARENT.
  LineTo(canvas.dc, 30, 0);
  std::string dashes;
  for (int x = 0; x < 30; ++x) dashes += canvas.Pixel32(x, 0) ? 'W' : '.';
  EXPECT_EQ(dashes, std::string(18, 'W') + std::string(6, '.') + std::string(6, 'W'));

  // The null pen draws nothing.
  canvas.Clear32(0);
  SelectObject(canvas.dc, GetStockObject(NULL_PEN));
  MoveToEx(canvas.dc, 0, 0, nullptr);
  LineTo(canvas.dc, 29, 1);
  EXPECT_TRUE(canvas.Drawn().empty());
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
}

TEST(Drawing, EveryWriteStaysInsideTheClipAndTheBitmap) {
  Canvas canvas(10, 10);
  ScopedPen pen(canvas.dc, PS_SOLID, RGB(255, 255, 255));
  IntersectClipRect(canvas.dc, 2, 2, 5, 5);
  MoveToEx(canvas.dc, -100, 3, nullptr);
  LineTo(canvas.dc, 100, 3);
  // The clip covers columns 2 to 4, so x = 5 is the first one outside, and both the write and the
  // read answer CLR_INVALID.
  EXPECT_EQ(SetPixel(canvas.dc, 5, 3, RGB(1, 1, 1)), CLR_INVALID);
  EXPECT_EQ(GetPixel(canvas.dc, 5, 3), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas.dc, 4, 4, RGB(255, 255, 255)), RGB(255, 255, 255));
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
  // The width of this rectangle does not fit a signed 32-bit integer, so it has to be clipped
  // before its size is computed.
  const RECT huge = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  FillRect(canvas.dc, &huge, brush);
  // The 3 by 3 clip area; the line and the single pixel drawn before lie inside it.
  EXPECT_EQ(canvas.Drawn().size(), 9u);
  EXPECT_EQ(canvas.Pixel32(1, 3), 0u);
  EXPECT_EQ(canvas.Pixel32(5, 3), 0u);

  // A line across the whole coordinate range costs only the pixels it crosses.
  SelectClipRgn(canvas.dc, nullptr);
  canvas.Clear32(0);
  MoveToEx(canvas.dc, INT32_MIN, INT32_MIN, nullptr);
  LineTo(canvas.dc, INT32_MAX, INT32_MAX);
  // The diagonal meets the 10 by 10 bitmap at (0,0) to (9,9), one pixel per row.
  EXPECT_EQ(canvas.Drawn().size(), 10u);
  // So does an outline far outside the bitmap.
  HGDIOBJ oldBrush = SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
  Rectangle(canvas.dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_EQ(canvas.Drawn().size(), 10u);
  SelectObject(canvas.dc, oldBrush);
  DeleteObject(brush);
}

TEST(Drawing, OtherDepthsTakeFillsAndLinesInTheirOwnFormat) {
  struct Case {
    int bits;
    COLORREF read;
  };
  // At 16 bits each channel loses its low three bits: 0x56 reads back as 0x50, and the pen's 250
  // as 248. At 8 bits the colour table holds only black and white, so the dark fill becomes black
  // and the light pen white.
  const Case cases[] = {{24, RGB(0x12, 0x34, 0x56)}, {16, RGB(0x10, 0x30, 0x50)}, {8, RGB(0, 0, 0)}};
  const std::vector<RGBQUAD> twoColors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  for (const Case& c : cases) {
    Canvas canvas(5, 4, c.bits, c.bits == 8 ? twoColors : std::vector<RGBQUAD>());
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    const RECT rect = {1, 1, 3, 3};
    FillRect(canvas.dc, &rect, brush);
    ScopedPen pen(canvas.dc, PS_SOLID, RGB(250, 250, 250));
    MoveToEx(canvas.dc, 0, 3, nullptr);
    // Ends one past the last column, so that the pixel at (4,3) is still drawn.
    LineTo(canvas.dc, 5, 3);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), c.read) << c.bits;
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), c.read) << c.bits;
    EXPECT_EQ(GetPixel(canvas.dc, 3, 2), RGB(0, 0, 0)) << c.bits;
    EXPECT_EQ(GetPixel(canvas.dc, 4, 3), c.bits == 8    ? RGB(255, 255, 255)
                                         : c.bits == 16 ? RGB(248, 248, 248)
                                                        : RGB(250, 250, 250))
        << c.bits;
    DeleteObject(brush);
  }
}
