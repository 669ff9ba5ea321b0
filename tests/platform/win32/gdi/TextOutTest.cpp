#include "GdiTestSupport.h"

#include <set>
#include <thread>

using GdiTest::Canvas;
using GdiTest::DrawnBox;
using GdiTest::Extent;
using GdiTest::MakeLogFont;
using GdiTest::ScopedFont;

namespace {

constexpr uint32_t kOpaqueBlue = 0xFF102080u;

void ExpectBox(const RECT& box, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(box.left, left);
  EXPECT_EQ(box.top, top);
  EXPECT_EQ(box.right, right);
  EXPECT_EQ(box.bottom, bottom);
}

// Draws white text, transparent, on an opaque picture and answers the
// distinct pixel values.
std::set<uint32_t> DrawnValues(BYTE quality) {
  Canvas canvas(80, 24);
  canvas.Clear32(kOpaqueBlue);
  LOGFONTA font = MakeLogFont("Arial", -14);
  font.lfQuality = quality;
  ScopedFont selected(canvas.dc, font);
  SetTextColor(canvas.dc, RGB(255, 255, 255));
  SetBkMode(canvas.dc, TRANSPARENT);
  TextOutA(canvas.dc, 2, 2, "Wave 12.5 ms", 12);
  std::set<uint32_t> values;
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) values.insert(canvas.Pixel32(x, y));
  return values;
}

}  // namespace

TEST(TextOut, PutsTheCellsTopLeftCornerAtThePoint) {
  Canvas canvas(120, 40);
  canvas.Clear32(kOpaqueBlue);
  ScopedFont font(canvas.dc, MakeLogFont("Segoe UI", -12));
  const SIZE cell = Extent(canvas.dc, "Gain 3 dB");
  // OPAQUE (a new DC's mode) fills exactly the cell with the background.
  SetBkColor(canvas.dc, RGB(0, 255, 0));
  EXPECT_TRUE(TextOutA(canvas.dc, 7, 5, "Gain 3 dB", 9));
  ExpectBox(DrawnBox(canvas, kOpaqueBlue), 7, 5, 7 + cell.cx, 5 + cell.cy);
  EXPECT_EQ(canvas.Pixel32(7, 5), 0x0000FF00u);

  // TRANSPARENT draws glyphs only, inside the cell; the viewport origin
  // moves the point.
  canvas.Clear32(kOpaqueBlue);
  SetBkMode(canvas.dc, TRANSPARENT);
  SetViewportOrgEx(canvas.dc, 10, 10, nullptr);
  EXPECT_TRUE(TextOutA(canvas.dc, -3, -5, "Gain 3 dB", 9));
  const RECT glyphs = DrawnBox(canvas, kOpaqueBlue);
  EXPECT_GE(glyphs.left, 7);
  EXPECT_GT(glyphs.top, 5);  // the ascent holds room above the capitals
  EXPECT_LE(glyphs.right, 7 + cell.cx);
  EXPECT_LE(glyphs.bottom, 5 + cell.cy);
  EXPECT_GT(glyphs.right - glyphs.left, cell.cx / 2);
}

TEST(TextOut, LeavesAlphaZeroOnTouchedPixelsAndKeepsTheRest) {
  // Antialiased text: the colour blended with coverage (many levels, full
  // white where covered), alpha 0 wherever the text touched.
  const std::set<uint32_t> values = DrawnValues(ANTIALIASED_QUALITY);
  EXPECT_TRUE(values.count(kOpaqueBlue));
  EXPECT_TRUE(values.count(0x00FFFFFFu));
  EXPECT_GT(values.size(), 5u);
  for (uint32_t value : values) {
    if (value != kOpaqueBlue) {
      EXPECT_EQ(value >> 24, 0u) << std::hex << value;
    }
  }
  // Quality 0 and ClearType draw grey levels too.
  EXPECT_GT(DrawnValues(DEFAULT_QUALITY).size(), 5u);
  EXPECT_EQ(DrawnValues(CLEARTYPE_QUALITY), values);
}

TEST(TextOut, NonAntialiasedQualityDrawsTwoLevels) {
  const std::set<uint32_t> values = DrawnValues(NONANTIALIASED_QUALITY);
  EXPECT_EQ(values, (std::set<uint32_t>{kOpaqueBlue, 0x00FFFFFFu}));
}

TEST(TextOut, ClipsToTheDCsClip) {
  Canvas canvas(100, 30);
  canvas.Clear32(kOpaqueBlue);
  ScopedFont font(canvas.dc, MakeLogFont("Arial", -20));
  IntersectClipRect(canvas.dc, 10, 0, 30, 30);
  TextOutA(canvas.dc, 0, 2, "WWWWWWW", 7);
  const RECT box = DrawnBox(canvas, kOpaqueBlue);
  ExpectBox(box, 10, 2, 30, box.bottom);
}

TEST(TextOut, UnderlineAndStrikeOutCrossTheWholeText) {
  // The rows drawn across the whole width of the text.
  const auto fullRows = [](bool underline, bool strikeOut) {
    Canvas canvas(100, 30);
    LOGFONTA logFont = MakeLogFont("Arial", -20);
    logFont.lfUnderline = underline;
    logFont.lfStrikeOut = strikeOut;
    ScopedFont font(canvas.dc, logFont);
    SetTextColor(canvas.dc, RGB(255, 255, 255));
    SetBkMode(canvas.dc, TRANSPARENT);
    const SIZE cell = Extent(canvas.dc, "a i o");
    TextOutA(canvas.dc, 1, 1, "a i o", 5);
    std::vector<int> rows;
    for (int y = 0; y < canvas.height; ++y) {
      bool full = true;
      for (int x = 1; x < 1 + cell.cx; ++x) full = full && canvas.Pixel32(x, y) == 0x00FFFFFFu;
      if (full) rows.push_back(y);
    }
    return rows;
  };
  EXPECT_TRUE(fullRows(false, false).empty());
  const std::vector<int> underline = fullRows(true, false), strikeOut = fullRows(false, true);
  ASSERT_FALSE(underline.empty());
  ASSERT_FALSE(strikeOut.empty());
  EXPECT_LT(strikeOut.back(), underline.front());  // the strike-out runs higher
  EXPECT_GT(underline.front(), 1 + 14);            // below the base line of a 20 px em
}

TEST(TextOut, RotatedTextTurnsAboutTheReferencePointAndMeasuresLevel) {
  const SIZE level = [] {
    Canvas canvas(4, 4);
    ScopedFont font(canvas.dc, MakeLogFont("Arial", -16));
    return Extent(canvas.dc, "Level 1");
  }();
  struct Case {
    LONG escapement;
    RECT expected;  // the opaque cell's box, drawn at (60, 60)
  };
  const Case cases[] = {
      {900, {60, 60 - level.cx, 60 + level.cy, 60}},    // up from the point, the cell to its right
      {1800, {60 - level.cx, 60 - level.cy, 60, 60}},   // upside down, to the left
      {-900, {60 - level.cy, 60, 60, 60 + level.cx}},   // down from the point
      {3600 + 900, {60, 60 - level.cx, 60 + level.cy, 60}},
  };
  for (const Case& c : cases) {
    Canvas canvas(120, 120);
    canvas.Clear32(kOpaqueBlue);
    LOGFONTA logFont = MakeLogFont("Arial", -16);
    logFont.lfEscapement = c.escapement;
    ScopedFont font(canvas.dc, logFont);
    EXPECT_EQ(Extent(canvas.dc, "Level 1").cx, level.cx);
    EXPECT_EQ(Extent(canvas.dc, "Level 1").cy, level.cy);
    TextOutA(canvas.dc, 60, 60, "Level 1", 7);
    const RECT box = DrawnBox(canvas, kOpaqueBlue);
    ExpectBox(box, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
  }
  // 45 degrees: the cell turns up and to the right of the point.
  Canvas canvas(120, 120);
  canvas.Clear32(kOpaqueBlue);
  LOGFONTA logFont = MakeLogFont("Arial", -16);
  logFont.lfEscapement = 450;
  ScopedFont font(canvas.dc, logFont);
  SetBkMode(canvas.dc, TRANSPARENT);
  TextOutA(canvas.dc, 20, 100, "Level 1", 7);
  const RECT box = DrawnBox(canvas, kOpaqueBlue);
  EXPECT_GE(box.left, 20);
  EXPECT_LT(box.bottom, 100 + level.cy);
  EXPECT_LT(box.top, 100 - level.cx / 2);
}

TEST(TextOut, DrawsIntoEveryBitmapFormat) {
  for (int bits : {1, 8, 16, 24}) {
    Canvas canvas(60, 20, bits, bits <= 8 ? std::vector<RGBQUAD>{{0, 0, 0, 0}, {255, 255, 255, 0}} : std::vector<RGBQUAD>{});
    ScopedFont font(canvas.dc, MakeLogFont("Arial", -14));
    SetTextColor(canvas.dc, RGB(255, 255, 255));
    SetBkMode(canvas.dc, TRANSPARENT);
    EXPECT_TRUE(TextOutA(canvas.dc, 2, 2, "Hi", 2));
    int drawn = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 60; ++x) drawn += GetPixel(canvas.dc, x, y) != RGB(0, 0, 0);
    EXPECT_GT(drawn, 5) << bits;
    EXPECT_EQ(GetPixel(canvas.dc, 40, 10), RGB(0, 0, 0)) << bits;  // past the text
  }
}

// Antialiased text blends its colour into 32-bit pixels exactly as into
// 24-bit ones (which pixman composes), over a background that differs from
// pixel to pixel, through a clip of two boxes; and leaves alpha 0 on every
// pixel it changed.
TEST(TextOut, BlendsInto32BitPixelsAsInto24BitOnes) {
  const int width = 150, height = 40;
  Canvas deep(width, height, 32), flat(width, height, 24);
  for (Canvas* canvas : {&deep, &flat}) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) SetPixel(canvas->dc, x, y, RGB((x * 7) & 255, (y * 13 + x) & 255, (x * y) & 255));
    HRGN two = CreateRectRgn(0, 0, 61, height);
    HRGN right = CreateRectRgn(70, 5, width, height);
    CombineRgn(two, two, right, RGN_OR);
    SelectClipRgn(canvas->dc, two);
    DeleteObject(right);
    DeleteObject(two);
  }
  std::vector<COLORREF> before(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) before[size_t(y) * width + x] = GetPixel(deep.dc, x, y);
  for (Canvas* canvas : {&deep, &flat}) {
    ScopedFont font(canvas->dc, MakeLogFont("Segoe UI", -15));
    SetTextColor(canvas->dc, RGB(200, 60, 30));
    SetBkMode(canvas->dc, TRANSPARENT);
    EXPECT_TRUE(TextOutA(canvas->dc, 1, 3, "Wave 12.5 ms | Feedback -3 dB", 29));
    EXPECT_TRUE(TextOutA(canvas->dc, 3, 20, "Ratio 4:1 Width 80 %", 20));
  }
  int changed = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF colour = GetPixel(deep.dc, x, y);
      ASSERT_EQ(colour, GetPixel(flat.dc, x, y)) << x << "," << y;
      if (colour != before[size_t(y) * width + x]) {
        ++changed;
        EXPECT_EQ(deep.Pixel32(x, y) >> 24, 0u) << x << "," << y;
      }
    }
  }
  EXPECT_GT(changed, 300);
}

// Colours taken in turn, and a third replacing one of them, blend into
// 32-bit pixels as each does into 24-bit ones (which pixman composes), the
// pixels past a row's last run of sixteen included.
TEST(TextOut, ColoursTakenInTurnBlendAsEachAlone) {
  const int width = 120, height = 20;
  const COLORREF colours[] = {RGB(240, 240, 240), RGB(255, 255, 255), RGB(240, 240, 240), RGB(255, 255, 255),
                              RGB(30, 90, 200),   RGB(240, 240, 240), RGB(30, 90, 200),   RGB(255, 255, 255)};
  const auto background = [](int x, int y) { return RGB((x * 5) & 255, (y * 11) & 255, (x + y) & 255); };
  for (size_t turn = 0; turn < sizeof colours / sizeof colours[0]; ++turn) {
    Canvas deep(width, height, 32), flat(width, height, 24);
    for (Canvas* canvas : {&deep, &flat}) {
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(canvas->dc, x, y, background(x, y));
      ScopedFont font(canvas->dc, MakeLogFont("Segoe UI", -12));
      SetTextColor(canvas->dc, colours[turn]);
      SetBkMode(canvas->dc, TRANSPARENT);
      EXPECT_TRUE(TextOutA(canvas->dc, 1, 2, "Feedback 12.50 %", 16));
    }
    int changed = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const COLORREF colour = GetPixel(deep.dc, x, y);
        ASSERT_EQ(colour, GetPixel(flat.dc, x, y)) << "turn " << turn << " at " << x << "," << y;
        if (colour != background(x, y)) ++changed;
      }
    }
    EXPECT_GT(changed, 100) << turn;
  }
}

TEST(TextOut, BadArgumentsFail) {
  Canvas canvas(10, 10);
  EXPECT_FALSE(TextOutA(nullptr, 0, 0, "a", 1));
  EXPECT_FALSE(TextOutA(canvas.dc, 0, 0, "a", -1));
  EXPECT_FALSE(TextOutA(canvas.dc, 0, 0, nullptr, 1));
  EXPECT_TRUE(TextOutA(canvas.dc, 0, 0, nullptr, 0));
  SIZE size{};
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, "a", 1, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32A(reinterpret_cast<HDC>(canvas.bitmap), "a", 1, &size));
}

TEST(TextOut, ThreadsDrawAtOnceAsTheyDrawAlone) {
  const auto draw = [](std::vector<std::string>* drawn, int round) {
    for (int i = 0; i < 20; ++i) {
      Canvas canvas(90, 24);
      // A size of each round's own, so that threads realise fonts and
      // render glyphs at the same time.
      ScopedFont font(canvas.dc, MakeLogFont(round % 2 ? "Georgia" : "Consolas", -(10 + round)));
      SetTextColor(canvas.dc, RGB(255, 255, 255));
      TextOutA(canvas.dc, 1, 1, "Threads 0123456789", 18);
      if (i == 0) *drawn = canvas.Drawn();
    }
  };
  std::vector<std::string> together[4], alone[4];
  std::vector<std::thread> threads;
  for (int round = 0; round < 4; ++round) threads.emplace_back(draw, &together[round], round);
  for (std::thread& thread : threads) thread.join();
  for (int round = 0; round < 4; ++round) {
    draw(&alone[round], round);
    EXPECT_EQ(together[round], alone[round]) << round;
    EXPECT_FALSE(alone[round].empty());
  }
}
